// The zone list, login, register, binding, role, role-name, delete-role and
// system pages, driven through the real UI manager with a pinned clock and a
// seeded random source.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "PageTap.h"
#include "interface/Interface.h"
#include "interface/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "platform/CCRandom.h"
#include "scene/Player.h"
#include "support/user_default/CCUserDefault.h"
#include "vxInput/vxInput.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxUIManager.h"

namespace {

using Manager = vx::ui::Manager;

// One queued plain command.
struct Frame {
    int cmd, param;
    std::string bytes;
};

std::vector<Frame> SentFrames()
{
    std::vector<Frame> frames;
    int at = 0;
    while (at + 4 <= vx::net::g_curSendSize) {
        uint32_t len = 0;
        std::memcpy(&len, vx::net::g_sendBuffer + at, 4);
        const char* p = reinterpret_cast<const char*>(vx::net::g_sendBuffer + at + 4);
        frames.push_back({static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]), std::string(p, len)});
        at += 4 + static_cast<int>(len);
    }
    return frames;
}

int32_t I32(const std::string& s, size_t off)
{
    int32_t v = 0;
    std::memcpy(&v, s.data() + off, 4);
    return v;
}

// The group text goes into strLabel, which is what the zone list gathers its named groups by.
versionupdate::tagGameServerInfo Zone(uint32_t id, const char* name, const char* group, uint32_t state)
{
    versionupdate::tagGameServerInfo z;
    z.dwZoneID = id;
    z.strName = name;
    z.strLabel = group;
    z.dwStatus = state;
    return z;
}

class LoginPagesTest : public GameTest {
protected:
    // The server lists, the version page and the stored settings are reached through global
    // accessors and outlive a fixture, so each test starts by emptying them. The fixed seed makes
    // random draws repeat from run to run.
    void SetUp() override
    {
        GameTest::SetUp();
        cc::random::Seed(7);
        versionupdate::GetServerListInfo().clear();
        versionupdate::GetRecommendServerListInfo().clear();
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(0);
        // Stored settings steer the pages under test: a recentZoneNum left above 0 would add a
        // recent group, and an old lastzoneid would decide the login zone.
        for (const char* key : {"recentZoneNum", "recentZoneID1", "recentZoneID2", "recentZoneID3", "lastzoneid",
                                "showplayernum", "isplaybackmusic", "isplaysoundeffect", "lastloginroleid"}) {
            setIntegerForKey(key, 0);
        }
    }
    void TearDown() override
    {
        versionupdate::GetServerListInfo().clear();
        versionupdate::GetRecommendServerListInfo().clear();
        GameTest::TearDown();
    }
    // Reads the newest prompt at the back of the list without removing it, or gives an empty
    // string if there is none. An older notice therefore still answers until a new one arrives or
    // the list is cleared.
    std::string LastNotice()
    {
        CPromptPage* band = m_pInterface->GetPromptPage();
        return band->m_listPrompt.empty() ? std::string() : band->m_listPrompt.back().strText;
    }
    static std::string Text(int id)
    {
        const char* p = vx::language::GetStringByID(id);
        // A std::string must not be built from a null pointer, so an id without a text becomes an
        // empty string.
        return p ? p : "";
    }
    vx::ui::EditBox* Edit(vx::ui::Dialog* page, unsigned int id)
    {
        // The cast gives null if the control exists but is not an edit box.
        return dynamic_cast<vx::ui::EditBox*>(page->GetControl(id));
    }
    // A press at one point and a release at another (dragging in between).
    void Drag(float x0, float y0, float x1, float y1)
    {
        PressAt(x0, y0);
        Tick(16);
        const int steps = 4;
        // Four equal steps with a frame after each make the page see a movement, not a jump: 160
        // units become four steps of 40. The release follows one 16 ms frame after the last step,
        // quick enough to start a fling.
        for (int i = 1; i <= steps; ++i) {
            DragTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
            Tick(16);
        }
        ReleaseAt(x1, y1);
        Tick(16);
    }
};

// ---- Zone list ----

TEST_F(LoginPagesTest, ZoneGroupsRecentRecommendedAndNamedInByteOrder)
{
    auto& zones = versionupdate::GetServerListInfo();
    // The b-group zone comes first on purpose, so finding a-group ahead of it later proves sorting
    // and not insertion order.
    zones = {Zone(1, "one", "b-group", 1), Zone(2, "two", "a-group", 2), Zone(3, "three", "b-group", 0)};
    versionupdate::GetRecommendServerListInfo() = {zones[1]};
    // Three slots are to be read: 3, 3 and 99. Zone 3 is in the list and counts twice, while 99
    // matches no zone and is dropped.
    setIntegerForKey("recentZoneNum", 3);
    setIntegerForKey("recentZoneID1", 3);
    setIntegerForKey("recentZoneID2", 3);
    setIntegerForKey("recentZoneID3", 99);  // vanished
    CGameServerListPage* page = m_pInterface->GetGameServerListPage();
    page->Open();
    const auto& groups = page->GetGroups();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].name, Text(180610));
    ASSERT_EQ(groups[0].zones.size(), 2u) << "an id listed twice gives two entries, a vanished one none";
    EXPECT_EQ(groups[0].zones[1].dwZoneID, 3u);
    EXPECT_EQ(groups[1].name, Text(180611));
    EXPECT_EQ(groups[2].name, "a-group");
    EXPECT_EQ(groups[3].name, "b-group");
    EXPECT_EQ(groups[3].zones.size(), 2u);
    EXPECT_EQ(page->GetSelectedGroup(), 0);

    // The id slots still hold 3, 3 and 99; the count of 0 alone removes the recent group.
    setIntegerForKey("recentZoneNum", 0);
    page->Open();
    EXPECT_EQ(page->GetGroups().size(), 3u) << "no recent group";
    EXPECT_EQ(page->GetSelectedGroup(), 0) << "the recommended group is selected";
    // With the recent and recommended groups both gone, only a-group and b-group remain and the
    // selection falls to -1.
    versionupdate::GetRecommendServerListInfo().clear();
    page->Open();
    EXPECT_EQ(page->GetSelectedGroup(), -1) << "named groups never select themselves";
}

TEST_F(LoginPagesTest, ZoneTapGoesToTheLandingPageAndADragNeverSelects)
{
    auto& zones = versionupdate::GetServerListInfo();
    for (uint32_t i = 1; i <= 30; ++i) {
        zones.push_back(Zone(i, ("zone" + std::to_string(i)).c_str(), "g", i % 4));
    }
    // The recommended group receives all 30 zones. SetUp left no recent zones, so this group is
    // the one selected on opening and its rows show zone1 first.
    versionupdate::GetRecommendServerListInfo() = zones;
    CGameServerListPage* page = m_pInterface->GetGameServerListPage();
    CMoorLandPage* landing = m_pInterface->GetMoorLandPage();
    // A known start value makes a wrongly accepted selection visible below.
    landing->SetCurInfo(0, "");
    page->Open();
    Tick(16);
    vx::ui::Window* row = page->GetControl(3005);
    float x = 0, y = 0;
    WindowCentre(*row, &x, &y);

    // A release that moved more than 30 units never selects, even back on the row.
    PressAt(x, y);
    Tick(16);
    DragTo(x, y + 40);
    Tick(16);
    // The finger has now been 40 units off to both sides of the press. The release comes back to
    // the row's height but 35 units sideways, and the page must still be open afterwards.
    DragTo(x, y - 40);
    Tick(16);
    ReleaseAt(x + 35, y);
    Tick(16);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(landing->m_nZoneID, 0);

    // Dragging up scrolls the zones and a quick release flings on.
    Drag(x, y - 100, x, y + 60);
    // Drag already ran one frame after the release. No finger is down during the next two frames,
    // so further movement can only come from the fling.
    const float after = page->GetZoneOffset();
    EXPECT_GT(after, 0.0f);
    Tick(16);
    Tick(16);
    EXPECT_GT(page->GetZoneOffset(), after) << "the fling goes on after the release";

    // Reopening also matters for the tap below: at offset 0 the row holds zone 1 again, while a
    // scrolled list would put another zone under the same point.
    page->Open();
    EXPECT_EQ(page->GetZoneOffset(), 0.0f) << "reopening resets the zone list";
    Tick(16);
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x, y);
    Tick(16);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(landing->m_nZoneID, 1);
    EXPECT_EQ(landing->m_strZoneName, "zone1");
    EXPECT_EQ(Manager::GetInstance()->GetPopUpDialog(), landing);

    // A tap outside the page returns to the landing page without a change.
    landing->SetCurInfo(5, "five");
    page->Open();
    Tick(16);
    PressAt(5, 5);
    Tick(16);
    ReleaseAt(5, 5);
    Tick(16);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(landing->m_nZoneID, 5);
}

// ---- Login page ----

TEST_F(LoginPagesTest, LoginZoneChoice)
{
    CLoginPage* page = m_pInterface->GetLoginPage();
    auto& zones = versionupdate::GetServerListInfo();
    // One row holds the zone list, the stored last zone id, the zone that should be chosen and the
    // string id of the caption.
    struct Case {
        std::vector<versionupdate::tagGameServerInfo> list;
        int last;
        int zone;
        int caption;
    };
    // A stored id that is in the list wins, with caption 180002. With 77 unknown or 0 stored, zone
    // 9 is picked and the caption is 180003. An empty list gives zone 0, even though 3 is stored.
    const Case cases[] = {
        {{Zone(4, "a", "g", 1), Zone(9, "b", "g", 2)}, 9, 9, 180002},
        {{Zone(4, "a", "g", 2), Zone(9, "b", "g", 1)}, 77, 9, 180003},
        {{Zone(4, "a", "g", 0), Zone(9, "b", "g", 2)}, 0, 9, 180003},
        {{}, 3, 0, 180007},
    };
    for (const Case& c : cases) {
        // ChooseZone reads the list and the stored id afresh, so one page object serves all rows
        // without being reopened.
        zones = c.list;
        setIntegerForKey("lastzoneid", c.last);
        page->ChooseZone();
        EXPECT_EQ(page->GetZoneID(), c.zone) << "last " << c.last;
        EXPECT_EQ(page->GetZoneCaption(), c.caption);
        EXPECT_EQ(page->GetControl(3001)->GetWindowText(), Text(c.caption));
    }
}

TEST_F(LoginPagesTest, LoginPlaceholdersMaskAndRefusal)
{
    CLoginPage* page = m_pInterface->GetLoginPage();
    page->BeginPopup();
    Tick(16);
    vx::ui::EditBox* account = Edit(page, 2000);
    vx::ui::EditBox* password = Edit(page, 2001);
    EXPECT_EQ(std::string(account->GetEditTextUTF8()), Text(180005)) << "placeholder";
    EXPECT_FALSE(password->IsPassword()) << "the placeholder is shown unmasked";
    // The text colour tells the two kinds of content apart: this value for a placeholder,
    // 0xfff3ce9f once a real account is set.
    EXPECT_EQ(account->GetTextColor(), 0xff6d5650u);

    // A placeholder left in a box: notice 180018 and nothing leaves.
    vx::net::g_curSendSize = 0;
    // Both boxes still hold their placeholders, so the press ends at the input check and the page
    // never starts waiting.
    TapPage(9, 6000);
    EXPECT_EQ(LastNotice().find(Text(180018)) != std::string::npos, true) << LastNotice();
    EXPECT_FALSE(page->IsWaiting());

    page->SetName("tester");
    page->SetPWD("secret");
    Tick(16);
    EXPECT_TRUE(password->IsPassword()) << "real password text is masked";
    EXPECT_EQ(account->GetTextColor(), 0xfff3ce9fu);
    EXPECT_EQ(page->GetName(), "tester");

    // No login server answers: the page waits until cancel.
    versionupdate::SetLoginServerOverride("127.0.0.1", 1);
    TapPage(9, 6000);
    EXPECT_TRUE(page->IsWaiting());
    // While the page waits, the login button 6000 gives way to the cancel button 6004.
    EXPECT_FALSE(page->GetControl(6000)->IsVisible());
    EXPECT_TRUE(page->GetControl(6004)->IsVisible());
    TapPage(9, 6004);
    EXPECT_FALSE(page->IsWaiting());
    EXPECT_FALSE(page->IsVisible());
    EXPECT_TRUE(m_pInterface->GetGameServerListPage()->IsVisible());
    // The override is not part of what TearDown resets, so it is taken back here; otherwise later
    // tests would inherit the dead address.
    versionupdate::SetLoginServerOverride("", 0);
}

TEST_F(LoginPagesTest, LoginNoticeScrollsAndFlings)
{
    CLoginPage* page = m_pInterface->GetLoginPage();
    std::string text;
    // The last line gets no line break, so the notice has exactly 20 lines, the number used in the
    // limit below.
    for (int i = 0; i < 20; ++i) {
        text += "line " + std::to_string(i) + (i < 19 ? "\r\n" : "");
    }
    page->SetLoginNotice("", text);
    page->BeginPopup();
    Tick(16);
    vx::ui::Window* area = page->GetControl(4000);
    float x = 0, y = 0;
    WindowCentre(*area, &x, &y);
    // A tap does not scroll.
    PressAt(x, y);
    Tick(16);
    // The finger moves 10 units sideways and not at all in height, so the offset has to stay 0.
    ReleaseAt(x + 10, y);
    Tick(16);
    EXPECT_EQ(page->GetNoticeOffset(), 0.0f);
    Drag(x, y - 60, x, y + 60);
    const float dragged = page->GetNoticeOffset();
    EXPECT_GT(dragged, 0.0f);
    Tick(16);
    EXPECT_GT(page->GetNoticeOffset(), dragged) << "fling";
    // 100 frames of 16 ms give the fling 1.6 seconds to run on, so the limit is checked well after
    // the release.
    for (int i = 0; i < 100; ++i) {
        Tick(16);
    }
    vx::ui::Window* line = page->GetControl(4001);
    const float lineH = line->m_rect.bottom - line->m_rect.top;
    // The offset may not pass the lines that do not fit. If 8 lines were visible, that would be 12
    // line heights.
    EXPECT_LE(page->GetNoticeOffset(), (20 - page->GetVisibleLines()) * lineH);

    // The notice is still scrolled from the steps above, so this also shows that a new text brings
    // the offset back to 0.
    page->SetLoginNotice("", "short");
    Tick(16);
    EXPECT_EQ(page->GetNoticeOffset(), 0.0f) << "a short notice never scrolls";
    EXPECT_FALSE(page->GetControl(2002)->IsVisible());
}

// ---- Register page ----

TEST_F(LoginPagesTest, RegisterChecksAndResult)
{
    CRegisterPage* page = m_pInterface->GetRegisterPage();
    page->BeginPopup();
    Tick(16);
    vx::ui::EditBox* account = Edit(page, 2000);
    vx::ui::EditBox* password = Edit(page, 2002);
    // The hint follows the first box that still needs input: 5000 for the account, 5001 for the
    // password, 5002 once both are filled.
    EXPECT_EQ(page->GetHintID(), 5000u);
    // Zeroed once here, so the check further down covers every refused press in between.
    vx::net::g_curSendSize = 0;
    TapPage(11, 1001);
    EXPECT_NE(LastNotice().find(Text(40)), std::string::npos) << "placeholder in the account box";

    // InsertText adds to what the box holds, so the placeholder has to be cleared first.
    account->Clear();
    account->InsertText("player");
    Tick(16);
    EXPECT_EQ(page->GetHintID(), 5001u) << "the hint moves to the password box";
    TapPage(11, 1001);
    EXPECT_NE(LastNotice().find(Text(41)), std::string::npos);

    // 64 bytes do not fit the command's field: refused, not cut.
    password->Clear();
    password->InsertText(std::string(64, 'p').c_str());
    Tick(16);
    EXPECT_EQ(page->GetHintID(), 5002u);
    // The previous press already left text 41 as the newest notice. Emptying the list makes the
    // next check prove a fresh one.
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    TapPage(11, 1001);
    EXPECT_NE(LastNotice().find(Text(41)), std::string::npos);
    account->Clear();
    // The password is still too long as well, yet text 40 is expected: the account is checked
    // first.
    account->InsertText(std::string(64, 'a').c_str());
    TapPage(11, 1001);
    EXPECT_NE(LastNotice().find(Text(40)), std::string::npos);
    EXPECT_EQ(vx::net::g_curSendSize, 0);

    // Success keeps the reply's account, not the box text.
    CRegisterPage::OnRegAccountResult(1, "fromreply", "pw");
    // The account box still holds 64 letters, so this value can only have come from the reply.
    EXPECT_EQ(m_pManager->m_strAccount, "fromreply");
    EXPECT_EQ(versionupdate::CVersionUpdatePage::GetInstance()->GetState(), 7);
    EXPECT_NE(LastNotice().find(Text(180023)), std::string::npos);
    // The password from the reply must not end up in the stored settings under this key.
    EXPECT_EQ(cc::CCUserDefault::sharedUserDefault()->getStringForKey("passward"), "");
    CRegisterPage::OnRegAccountResult(0, "x", "y");
    EXPECT_NE(LastNotice().find(Text(180045)), std::string::npos);
}

// ---- Binding and visitor pages ----

TEST_F(LoginPagesTest, BindingBoxesAreCutAndTwoTouchesOpenBothPages)
{
    CBindNewAccountPage* bind = m_pInterface->GetBindNewAccount();
    bind->Open();
    Tick(16);
    Edit(bind, 2000)->InsertText("abcdefghijklmnop");  // 16 characters
    Edit(bind, 2001)->InsertText(std::string(26, 'x').c_str());
    // Called directly instead of through a frame; the checks below see the boxes as this one call
    // leaves them.
    bind->HandleInput();
    // The account keeps 15 of its 16 characters, losing the p, and the password 25 of 26.
    EXPECT_EQ(bind->GetAccount(), "abcdefghijklmno");
    EXPECT_EQ(bind->GetPassword(), std::string(25, 'x'));
    EXPECT_TRUE(Edit(bind, 2001)->IsPassword());

    CVisitorIDPage* visitor = m_pInterface->GetVisitorPage();
    visitor->Open();
    Tick(16);
    // The literal is split because a hex escape takes every hex digit after it: without the break
    // the letters abcdef would be read as part of \x80.
    Edit(visitor, 2001)->InsertText("\xe4\xb8\x80" "abcdefghijklmnop");  // 17 characters, one of them 3 bytes
    visitor->HandleInput();
    // The limit counts characters, not bytes: one 3-byte character and 14 letters make 15
    // characters in 17 bytes.
    EXPECT_EQ(visitor->GetAccount(), "\xe4\xb8\x80" "abcdefghijklmn");

    // Both pages are hidden first, so finding them visible at the end can only be due to the two
    // touches.
    bind->ShowWindow(false);
    visitor->ShowWindow(false);
    CAccountBindingPage* choices = m_pInterface->GetAccountNumberBindingPage();
    choices->Open();
    // Two fingers down in one frame: one on 3000, one on 3003.
    auto centre = [&](unsigned int id) {
        const RECTF& rc = choices->GetControl(id)->m_rect;
        return cc::CCPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    };
    vx::input::tagTouchesPointInfo points[2];
    points[0].id = 1;
    points[0].pos = centre(3000);
    points[0].ended = false;
    points[1].id = 2;
    points[1].pos = centre(3003);
    points[1].ended = false;
    // Both fingers arrive in one call under different ids, so the single HandleInput that follows
    // finds the two of them down together.
    vx::input::Manager::GetInstance()->RefleshTouchPoint(points, 2);
    choices->HandleInput();
    // Both touches are ended in the input manager too, so no finger stays down for a later test.
    points[0].ended = points[1].ended = true;
    vx::input::Manager::GetInstance()->RefleshTouchPoint(points, 2);
    EXPECT_FALSE(choices->IsVisible());
    EXPECT_TRUE(bind->IsVisible());
    EXPECT_TRUE(visitor->IsVisible());
}

}  // namespace
