// The zone list, login, register, binding, role, role-name, delete-role and
// system pages, driven through the real UI manager with a pinned clock and a
// seeded random source.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "GameTestSupport.h"
#include "PageTap.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/framework/Interface.h"
#include "LuaInterface/ToLuaScript.h"
#include "interface/login/VersionUpdatePage.h"
#include "data/zConfigDB.h"
#include "net/ClientConnect.h"
#include "platform/CCRandom.h"
#include "platform/linux/CCEGLView.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "support/user_default/CCUserDefault.h"
#include "vxInput/vxInput.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/framework/SystemPage.h"
#include "interface/login/AccountBindingPage.h"
#include "interface/login/BindNewAccountPage.h"
#include "interface/login/DeleteRolePage.h"
#include "interface/login/GameServerListPage.h"
#include "interface/login/LoginEditBoxPage.h"
#include "interface/login/LoginPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/login/RegisterPage.h"
#include "interface/login/VisitorIDPage.h"
#include "interface/social/ChatPage.h"
#include "interface/social/MailListPage.h"

namespace {

using Manager = vx::ui::Manager;

// One queued plain command.
struct SentCmd {
    // The first two body bytes, widened through unsigned char so that a value such as 202 or 247
    // compares as a positive number.
    int cmd, param;
    // The whole body, with the two bytes above still in front, so offsets into it count from the
    // command byte.
    std::string bytes;
};

// Decodes the outgoing buffer in place: each frame is a 4-byte length followed by that many body
// bytes. Nothing is consumed, so a test sets g_curSendSize to 0 before the action it watches, or
// older frames are counted too. It sees what is still queued; once a frame has passed the commands
// on, PeerFrames is the one to use.
std::vector<SentCmd> SentFrames()
{
    std::vector<SentCmd> frames;
    int at = 0;
    // Stops when no full length prefix is left, so an empty buffer gives an empty list. A 14-byte
    // body takes 18 bytes in all, which puts the next prefix at 18.
    while (at + 4 <= vx::net::g_curSendSize) {
        // Copied rather than read through a pointer cast, because a prefix may start at an address
        // that is not aligned for an integer.
        uint32_t len = 0;
        std::memcpy(&len, vx::net::g_sendBuffer + at, 4);
        const char* p = reinterpret_cast<const char*>(vx::net::g_sendBuffer + at + 4);
        frames.push_back({static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]), std::string(p, len)});
        at += 4 + static_cast<int>(len);
    }
    return frames;
}

// Reads four bytes in the machine's own byte order. The caller must make sure that off + 4 lies
// within the string, since nothing here checks it.
int32_t I32(const std::string& s, size_t off)
{
    int32_t v = 0;
    std::memcpy(&v, s.data() + off, 4);
    return v;
}

// Sets these four fields and no others; a test that comes to depend on another one has to fill it
// in itself.
versionupdate::tagGameServerInfo Zone(uint32_t id, const char* name, const char* group, uint32_t state)
{
    versionupdate::tagGameServerInfo z;
    z.dwZoneID = id;
    z.strName = name;
    z.strLabel = group;
    z.dwStatus = state;
    return z;
}

// Gives each test the same starting point. The zone lists, the update page's state and the stored
// keys are reached through global accessors rather than through the fixture, so they are reset
// here instead of being left to whatever ran before.
class LoginPagesTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // A fixed seed makes each run draw the same numbers; tests that need a particular draw
        // seed again themselves.
        cc::random::Seed(7);
        versionupdate::GetServerListInfo().clear();
        versionupdate::GetRecommendServerListInfo().clear();
        // Starting from 0 gives meaning to the later checks for state 7 after registering and
        // after logging out.
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(0);
        // Zero stands for "nothing stored yet". The system page test relies on it to see the
        // first-start values 15, 1 and 1 being written.
        for (const char* key : {"recentZoneNum", "recentZoneID1", "recentZoneID2", "recentZoneID3", "lastzoneid",
                                "showplayernum", "isplaybackmusic", "isplaysoundeffect", "lastloginroleid"}) {
            setIntegerForKey(key, 0);
        }
    }
    void TearDown() override
    {
        // The lists are emptied while the base fixture is still up, the reverse of the order in
        // SetUp.
        versionupdate::GetServerListInfo().clear();
        versionupdate::GetRecommendServerListInfo().clear();
        GameTest::TearDown();
    }
    // Gives the newest notice, or an empty string if there is none. Notices stay in the list, so a
    // test that expects the same text twice running must clear the list in between, or the old
    // notice satisfies the second check.
    std::string LastNotice()
    {
        CPromptPage* band = m_pInterface->GetPromptPage();
        return band->m_listPrompt.empty() ? std::string() : band->m_listPrompt.back().strText;
    }
    static std::string Text(int id)
    {
        // A std::string must not be built from a null pointer, so an ID without a text becomes an
        // empty string.
        const char* p = vx::language::GetStringByID(id);
        return p ? p : "";
    }
    // The cast gives null for a control of another kind, and callers use the result directly, so
    // id must name an edit box.
    vx::ui::EditBox* Edit(vx::ui::Dialog* page, unsigned int id)
    {
        return dynamic_cast<vx::ui::EditBox*>(page->GetControl(id));
    }
    // Commands the peer received.
    std::vector<SentCmd> PeerFrames(size_t n)
    {
        // Unlike SentFrames this takes the bytes off the peer's side, so a frame can be read once.
        // Anything short ends the loop early and the result holds fewer than n frames; callers
        // therefore assert the size before indexing.
        std::vector<SentCmd> frames;
        for (size_t i = 0; i < n; ++i) {
            const std::string head = m_pPeer->recv(4);
            if (head.size() != 4) {
                break;
            }
            uint32_t len = 0;
            std::memcpy(&len, head.data(), 4);
            const std::string body = m_pPeer->recv(len);
            // The next step reads body[0] and body[1], so a body under two bytes ends the loop
            // just as a truncated one does.
            if (body.size() != len || len < 2) {
                break;
            }
            frames.push_back({static_cast<unsigned char>(body[0]), static_cast<unsigned char>(body[1]), body});
        }
        return frames;
    }
    // A press at one point and a release at another (dragging in between).
    void Drag(float x0, float y0, float x1, float y1)
    {
        // The press gets a frame of its own, so the page has registered it before the first
        // movement arrives.
        PressAt(x0, y0);
        Tick(16);
        const int steps = 4;
        // The way is cut into four equal moves with 16 ms between them. From y - 60 to y + 60 that
        // is 30 units a frame, a steady speed that a page can turn into a fling on release.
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
    // A reference to the live list, so the assignment below is what the page reads when it opens.
    auto& zones = versionupdate::GetServerListInfo();
    zones = {Zone(1, "one", "b-group", 1), Zone(2, "two", "a-group", 2), Zone(3, "three", "b-group", 0)};
    versionupdate::GetRecommendServerListInfo() = {zones[1]};
    // Three recent slots are in use: zone 3 twice, and 99, which matches none of the zones above.
    setIntegerForKey("recentZoneNum", 3);
    setIntegerForKey("recentZoneID1", 3);
    setIntegerForKey("recentZoneID2", 3);
    setIntegerForKey("recentZoneID3", 99);  // vanished
    CGameServerListPage* page = m_pInterface->GetGameServerListPage();
    page->Open();
    const auto& groups = page->GetGroups();
    // Recent, recommended, then the two named groups. "a-group" comes before "b-group" although
    // the list names "b-group" first.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].name, Text(180610));
    ASSERT_EQ(groups[0].zones.size(), 2u) << "an id listed twice gives two entries, a vanished one none";
    EXPECT_EQ(groups[0].zones[1].dwZoneID, 3u);
    EXPECT_EQ(groups[1].name, Text(180611));
    EXPECT_EQ(groups[2].name, "a-group");
    EXPECT_EQ(groups[3].name, "b-group");
    EXPECT_EQ(groups[3].zones.size(), 2u);
    EXPECT_EQ(page->GetSelectedGroup(), 0);

    // The three stored IDs stay as they were; with the count at 0 they are ignored, so it is the
    // count that decides.
    setIntegerForKey("recentZoneNum", 0);
    page->Open();
    EXPECT_EQ(page->GetGroups().size(), 3u) << "no recent group";
    EXPECT_EQ(page->GetSelectedGroup(), 0) << "the recommended group is selected";
    // With neither a recent nor a recommended group, just the named ones remain and the selection
    // is -1.
    versionupdate::GetRecommendServerListInfo().clear();
    page->Open();
    EXPECT_EQ(page->GetSelectedGroup(), -1) << "named groups never select themselves";
}

// The zone rows are drawn inside the zone area: an empty group draws none,
// a group of zones fills the area's rows.
TEST_F(LoginPagesTest, ZoneRowsAreDrawnInsideTheirArea)
{
    // Works by comparison: the same two rectangles are read with empty lists and again with twelve
    // zones, and the pixels that changed must be the rows.
    CGameServerListPage* page = m_pInterface->GetGameServerListPage();
    const RECTF zoneArea = page->GetControl(3004)->m_rect;
    const RECTF groupArea = page->GetControl(2003)->m_rect;
    auto& zones = versionupdate::GetServerListInfo();
    zones.clear();
    versionupdate::GetRecommendServerListInfo().clear();
    page->Open();
    Tick(16);
    const std::vector<Rgba> noZones = ReadDesignRect(zoneArea.left, zoneArea.top, zoneArea.right, zoneArea.bottom);
    const std::vector<Rgba> noGroups =
        ReadDesignRect(groupArea.left, groupArea.top, groupArea.right, groupArea.bottom);
    for (uint32_t i = 1; i <= 12; ++i) {
        // The temporary string lives until the end of the statement, so the pointer from c_str()
        // stays valid for the whole call to Zone.
        zones.push_back(Zone(i, ("WWWW zone " + std::to_string(i)).c_str(), "WWWW group", 1));
    }
    // Without recommended zones no group would be selected, as named groups do not select
    // themselves, and there would be no zone rows to find.
    versionupdate::GetRecommendServerListInfo() = zones;
    page->Open();
    Tick(16);
    ASSERT_GE(page->GetSelectedGroup(), 0);
    const std::vector<Rgba> rows = ReadDesignRect(zoneArea.left, zoneArea.top, zoneArea.right, zoneArea.bottom);
    const std::vector<Rgba> groups = ReadDesignRect(groupArea.left, groupArea.top, groupArea.right, groupArea.bottom);
    // The bar is half a percent of the area: out of 40,000 pixels more than 200 must differ. That
    // tolerates a few stray pixels but not a missing list.
    EXPECT_GT(CountChangedPixels(noZones, rows), static_cast<int>(rows.size() / 200)) << "zone rows";
    EXPECT_GT(CountChangedPixels(noGroups, groups), static_cast<int>(groups.size() / 200)) << "group rows";
    page->Close();
}

// The zone rows' frames: every piece of both looks is in the common set, and
// the chosen row's look differs from the others'.
TEST_F(LoginPagesTest, ZoneRowFramesAreInTheCommonSet)
{
    vx::ui::ImageSet* set = vx::ui::Manager::GetInstance()->GetImageSet(0);
    ASSERT_NE(set, nullptr);
    // Asks for a style that does not exist to learn what the set answers for an unknown name. The
    // loop compares with that answer instead of assuming a particular number.
    const uint16_t missing = set->QueryIndex("NoSuchStyle", "FrameFill");
    for (const char* piece : {"FrameFill", "FrameLeft", "FrameRight", "FrameTop", "FrameBottom", "FrameTopLeft",
                              "FrameTopRight", "FrameBottomLeft", "FrameBottomRight"}) {
        EXPECT_NE(set->QueryIndex("StaticNormal3", piece), missing) << "StaticNormal3 " << piece;
        EXPECT_NE(set->QueryIndex("StaticNormal5", piece), missing) << "StaticNormal5 " << piece;
    }
    // Both start at zero, so if GetRect filled in neither, the left edges would be equal and the
    // check below would fail.
    RECTF plain{}, chosen{};
    set->GetRect(set->QueryIndex("StaticNormal3", "FrameFill"), &plain);
    set->GetRect(set->QueryIndex("StaticNormal5", "FrameFill"), &chosen);
    EXPECT_NE(plain.left, chosen.left) << "the chosen row stands out";
}

// One page goes through four gestures in turn: a drag that ends near its start, a scroll with a
// fling, a plain tap, and a tap outside. The landing page's current zone ID is the witness, set
// beforehand to a value that the gesture under test would change.
TEST_F(LoginPagesTest, ZoneTapGoesToTheLandingPageAndADragNeverSelects)
{
    auto& zones = versionupdate::GetServerListInfo();
    // Thirty zones make the list longer than its area, so there is something to scroll. The states
    // run through 0 to 3.
    for (uint32_t i = 1; i <= 30; ++i) {
        zones.push_back(Zone(i, ("zone" + std::to_string(i)).c_str(), "g", i % 4));
    }
    // Recommending them all gets a group selected on opening, which puts zones in the rows.
    versionupdate::GetRecommendServerListInfo() = zones;
    CGameServerListPage* page = m_pInterface->GetGameServerListPage();
    CMoorLandPage* landing = m_pInterface->GetMoorLandPage();
    landing->SetCurInfo(0, "");
    page->Open();
    Tick(16);
    // The row tapped throughout. With the list unscrolled it shows the first zone, ID 1.
    vx::ui::Window* row = page->GetControl(3005);
    float x = 0, y = 0;
    WindowCentre(*row, &x, &y);

    // A release that moved more than 30 units never selects, even back on the row.
    PressAt(x, y);
    Tick(16);
    // The finger goes 40 units one way and 40 past the start the other way, then lifts 35 units to
    // the side of the press at the same height. 35 is beyond the limit of 30, so no zone is
    // chosen.
    DragTo(x, y + 40);
    Tick(16);
    DragTo(x, y - 40);
    Tick(16);
    ReleaseAt(x + 35, y);
    Tick(16);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(landing->GetCurZoneID(), 0);

    // Dragging up scrolls the zones and a quick release flings on.
    Drag(x, y - 100, x, y + 60);
    // Taken right after the drag of 160 units, before further frames, so that the next two frames
    // can be credited to the fling alone.
    const float after = page->GetZoneOffset();
    EXPECT_GT(after, 0.0f);
    Tick(16);
    Tick(16);
    EXPECT_GT(page->GetZoneOffset(), after) << "the fling goes on after the release";

    // Reopened without being closed first. The reset also matters for the tap that follows, since
    // a scrolled list would have another zone under the same row.
    page->Open();
    EXPECT_EQ(page->GetZoneOffset(), 0.0f) << "reopening resets the zone list";
    Tick(16);
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x, y);
    Tick(16);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(landing->GetCurZoneID(), 1);
    EXPECT_EQ(landing->GetCurZoneID(), 1);
    EXPECT_EQ(Manager::GetInstance()->GetPopUpDialog(), landing);

    // A tap outside the page returns to the landing page without a change.
    landing->SetCurInfo(5, "five");
    // The current zone is 5 at this point, which neither the reset value 0 nor the first row's 1
    // could produce, so finding 5 afterwards proves that it was left alone.
    page->Open();
    Tick(16);
    PressAt(5, 5);
    Tick(16);
    ReleaseAt(5, 5);
    Tick(16);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(landing->GetCurZoneID(), 5);
}

// ---- Login page ----

TEST_F(LoginPagesTest, LoginZoneChoice)
{
    CLoginPage* page = m_pInterface->GetLoginPage();
    auto& zones = versionupdate::GetServerListInfo();
    // One row of the table: the zones on offer, the stored last zone, then the zone and the
    // caption's text ID expected from them.
    struct Case {
        std::vector<versionupdate::tagGameServerInfo> list;
        int last;
        int zone;
        int caption;
    };
    // A stored zone that is still listed is taken with caption 180002. If it is unknown (77) or
    // unset (0), another is picked with caption 180003; the expected zone 9 stands second both
    // times, so taking the first entry would not pass. An empty list gives zone 0 and caption
    // 180007.
    const Case cases[] = {
        {{Zone(4, "a", "g", 1), Zone(9, "b", "g", 2)}, 9, 9, 180002},
        {{Zone(4, "a", "g", 2), Zone(9, "b", "g", 1)}, 77, 9, 180003},
        {{Zone(4, "a", "g", 0), Zone(9, "b", "g", 2)}, 0, 9, 180003},
        {{}, 3, 0, 180007},
    };
    for (const Case& c : cases) {
        zones = c.list;
        setIntegerForKey("lastzoneid", c.last);
        // Called directly, without opening the page, once for each row; each call must replace the
        // previous row's zone and caption.
        page->ChooseZone();
        EXPECT_EQ(page->GetZoneID(), c.zone) << "last " << c.last;
        EXPECT_EQ(page->GetZoneCaption(), c.caption);
        EXPECT_EQ(page->GetControl(3001)->GetWindowText(), Text(c.caption));
    }
}

// Follows the login page from untouched boxes through a refused attempt and a cancelled press to a
// login that waits and is then cancelled. The text colour and the mask tell a placeholder apart
// from typed text.
TEST_F(LoginPagesTest, LoginPlaceholdersMaskAndRefusal)
{
    CLoginPage* page = m_pInterface->GetLoginPage();
    page->BeginPopup();
    Tick(16);
    vx::ui::EditBox* account = Edit(page, 2000);
    vx::ui::EditBox* password = Edit(page, 2001);
    EXPECT_EQ(std::string(account->GetEditTextUTF8()), Text(180005)) << "placeholder";
    EXPECT_FALSE(password->IsPassword()) << "the placeholder is shown unmasked";
    EXPECT_EQ(account->GetTextColor(), 0xff6d5650u);

    // A placeholder left in a box: notice 180018 and nothing leaves.
    vx::net::g_curSendSize = 0;
    TapPage(9, 6000);
    EXPECT_EQ(LastNotice().find(Text(180018)) != std::string::npos, true) << LastNotice();
    EXPECT_FALSE(page->IsWaiting());

    // Replaces both placeholders, so the next press of the login button is no longer refused.
    page->SetName("tester");
    page->SetPWD("secret");
    Tick(16);
    EXPECT_TRUE(password->IsPassword()) << "real password text is masked";
    EXPECT_EQ(account->GetTextColor(), 0xfff3ce9fu);
    EXPECT_EQ(page->GetName(), "tester");

    // No login server answers: the page waits until cancel.
    versionupdate::SetLoginServerOverride("127.0.0.1", 1);
    // Dragging off the login button before the release cancels the press.
    float x = 0, y = 0;
    WindowCentre(*page->GetControl(6000), &x, &y);
    // The press starts on the button but the release comes 300 units across and 200 along from it.
    // Name and password are filled in by now, so it is the drag alone that keeps the page from
    // waiting.
    PressAt(x, y);
    Tick(16);
    DragTo(x + 300, y + 200);
    Tick(16);
    ReleaseAt(x + 300, y + 200);
    Tick(16);
    EXPECT_FALSE(page->IsWaiting());
    // A full tap starts the login. While it is pending, the login button 6000 gives way to the
    // cancel button 6004.
    TapPage(9, 6000);
    EXPECT_TRUE(page->IsWaiting());
    EXPECT_FALSE(page->GetControl(6000)->IsVisible());
    EXPECT_TRUE(page->GetControl(6004)->IsVisible());
    // Cancelling does more than stop the wait: the login page closes and the zone list takes its
    // place.
    TapPage(9, 6004);
    EXPECT_FALSE(page->IsWaiting());
    EXPECT_FALSE(page->IsVisible());
    EXPECT_TRUE(m_pInterface->GetGameServerListPage()->IsVisible());
    // The override is set through a free function and would outlast this page, so it is put back.
    versionupdate::SetLoginServerOverride("", 0);
}

// A tap on the account box lifts it (and its label) to the top of the screen
// only where an on-screen keyboard would cover it; with a physical keyboard
// the boxes stay where the layout puts them.
TEST_F(LoginPagesTest, TheBoxesLiftOnlyForAnOnScreenKeyboard)
{
    CLoginPage* page = m_pInterface->GetLoginPage();
    page->BeginPopup();
    Tick(16);
    // Copied, not kept as a pointer: GetRect points at the control's own rectangle, which is the
    // thing expected to move.
    const RECTF home = *page->GetControl(2000)->GetRect();
    for (bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "on-screen keyboard" : "physical keyboard");
        cc::CCEGLView::setKeyboardFrameStandIn(frame);
        TapPage(9, 2000);
        const RECTF typing = *page->GetControl(2000)->GetRect();
        if (frame) {
            EXPECT_NE(typing.top, home.top) << "lifted for the keyboard";
        } else {
            EXPECT_EQ(typing.top, home.top) << "the box stays put";
        }
        // Touching the password box ends typing in the account box. The check runs in both rounds,
        // so the second one starts from the home position.
        TapPage(9, 2001);
        EXPECT_EQ(page->GetControl(2000)->GetRect()->top, home.top) << "a touch elsewhere puts it back";
    }
    // Back to the physical keyboard, the setting the first round ran with.
    cc::CCEGLView::setKeyboardFrameStandIn(false);
    page->ShowWindow(false);
}

// Loads a notice longer than its area and checks in turn a tap, a drag, the fling after it, the
// far end of the scroll range, and a short notice that replaces the long one.
TEST_F(LoginPagesTest, LoginNoticeScrollsAndFlings)
{
    SketchedFrames sketched;  // no pixel of it is read
    CLoginPage* page = m_pInterface->GetLoginPage();
    std::string text;
    // Builds 20 lines with a break between them but none after the last, so the count is exactly
    // 20 with no empty line at the end.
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
    ReleaseAt(x + 10, y);
    Tick(16);
    EXPECT_EQ(page->GetNoticeOffset(), 0.0f);
    // A drag of 120 units, made in four steps of 30, moves the text and leaves it with some speed.
    Drag(x, y - 60, x, y + 60);
    const float dragged = page->GetNoticeOffset();
    EXPECT_GT(dragged, 0.0f);
    Tick(16);
    EXPECT_GT(page->GetNoticeOffset(), dragged) << "fling";
    // 1.6 seconds of frames, to let the fling run out against the end of the text.
    for (int i = 0; i < 100; ++i) {
        Tick(16);
    }
    vx::ui::Window* line = page->GetControl(4001);
    const float lineH = line->m_rect.bottom - line->m_rect.top;
    // The furthest offset puts the last line at the edge of the area: with 8 lines visible, for
    // example, it would be 12 line heights.
    EXPECT_LE(page->GetNoticeOffset(), (20 - page->GetVisibleLines()) * lineH);

    // Replaced while the page is open and scrolled down, so the old offset must be dropped too;
    // control 2002 disappears since nothing is left to scroll.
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
    // The hint marks the next box to fill in: 5000 for the account, 5001 once that has real text,
    // 5002 after the password.
    EXPECT_EQ(page->GetHintID(), 5000u);
    vx::net::g_curSendSize = 0;
    TapPage(11, 1001);
    EXPECT_NE(LastNotice().find(Text(40)), std::string::npos) << "placeholder in the account box";

    // The placeholder sits in the box as text, so it is cleared before the account is typed.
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
    // The notice from the previous refusal has the same text, 41, and would satisfy the next check
    // without a new one.
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    TapPage(11, 1001);
    EXPECT_NE(LastNotice().find(Text(41)), std::string::npos);
    account->Clear();
    account->InsertText(std::string(64, 'a').c_str());
    // The password is still 64 bytes long here, yet the notice is the account's, 40: the account
    // is checked first.
    TapPage(11, 1001);
    EXPECT_NE(LastNotice().find(Text(40)), std::string::npos);
    // The size was set to 0 before the first tap, so this covers all four refused attempts.
    EXPECT_EQ(vx::net::g_curSendSize, 0);

    // Success keeps the reply's account, not the box text.
    CRegisterPage::OnRegAccountResult(1, "fromreply", "pw");
    // The reply handler is called directly with 1 for success. The account box still holds 64
    // letters, so this name can have come from the reply alone.
    EXPECT_EQ(m_pManager->m_strAccount, "fromreply");
    EXPECT_EQ(versionupdate::CVersionUpdatePage::GetInstance()->GetState(), 7);
    EXPECT_NE(LastNotice().find(Text(180023)), std::string::npos);
    // The password "pw" from the reply is not written to the stored settings. The key is spelled
    // this way.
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
    // One character over each limit: 16 typed and 15 kept for the account, 26 typed and 25 kept
    // for the password.
    Edit(bind, 2000)->InsertText("abcdefghijklmnop");  // 16 characters
    Edit(bind, 2001)->InsertText(std::string(26, 'x').c_str());
    // Run directly rather than through a frame; after this call the getters are expected to return
    // the shortened texts.
    bind->HandleInput();
    EXPECT_EQ(bind->GetAccount(), "abcdefghijklmno");
    EXPECT_EQ(bind->GetPassword(), std::string(25, 'x'));
    EXPECT_TRUE(Edit(bind, 2001)->IsPassword());

    CVisitorIDPage* visitor = m_pInterface->GetVisitorPage();
    visitor->Open();
    Tick(16);
    // The literal is split because a hex escape takes in all hex digits that follow, and the
    // letters a to f would be read as part of \x80.
    Edit(visitor, 2001)->InsertText("\xe4\xb8\x80" "abcdefghijklmnop");  // 17 characters, one of them 3 bytes
    visitor->HandleInput();
    // The limit counts characters, not bytes: one character of 3 bytes plus 14 letters makes 15
    // characters in 17 bytes.
    EXPECT_EQ(visitor->GetAccount(), "\xe4\xb8\x80" "abcdefghijklmn");

    // Both pages are hidden first, so that finding them visible at the end shows that the two
    // touches opened them.
    bind->ShowWindow(false);
    visitor->ShowWindow(false);
    CAccountBindingPage* choices = m_pInterface->GetAccountNumberBindingPage();
    choices->Open();
    // Two fingers down in one frame: one on 3000, one on 3003.
    auto centre = [&](unsigned int id) {
        const RECTF& rc = choices->GetControl(id)->m_rect;
        return cc::CCPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    };
    // Both contacts go to the input manager in one array, so both are down when HandleInput runs
    // once.
    vx::input::tagTouchesPointInfo points[2];
    points[0].id = 1;
    points[0].pos = centre(3000);
    points[0].ended = false;
    points[1].id = 2;
    points[1].pos = centre(3003);
    points[1].ended = false;
    vx::input::Manager::GetInstance()->RefleshTouchPoint(points, 2);
    choices->HandleInput();
    // Lifts both fingers again, so no contact stays down in the shared input manager.
    points[0].ended = points[1].ended = true;
    vx::input::Manager::GetInstance()->RefleshTouchPoint(points, 2);
    // The choice page hides itself, and still neither touch is lost: each opens its own page.
    EXPECT_FALSE(choices->IsVisible());
    EXPECT_TRUE(bind->IsVisible());
    EXPECT_TRUE(visitor->IsVisible());
}

// ---- Role page ----

CNewCreateRolePage::roleinfo Role(uint32_t id, const char* name, int occ, int level, uint32_t lastLogin)
{
    // The copy stops one byte short of the field's size. For a name shorter than that, strncpy
    // fills the rest of the range with zeros, which ends the string.
    CNewCreateRolePage::roleinfo r;
    r.dwRoleID = id;
    std::strncpy(r.szName, name, sizeof(r.szName) - 1);
    r.nOccupation = occ;
    r.nLevel = level;
    r.dwLastLogin = lastLogin;
    return r;
}

// Two things are checked: which roles the list accepts, and which card is selected on opening,
// first from the latest login and then from the random source when there is no login time.
TEST_F(LoginPagesTest, RoleListKeepsOnePerOccupationAndPicksTheCard)
{
    CNewCreateRolePage* page = m_pInterface->GetNewCreateRolePage();
    page->CleanRoleInfo();
    // The first two share occupation 2, and the refused second one has the latest login, 900. If
    // it leaked into the choice, the last-login role would be 12 instead of 11.
    CNewCreateRolePage::roleinfo a = Role(11, "first", 2, 5, 100), b = Role(12, "second", 2, 9, 900),
                                 c = Role(13, "third", 1, 3, 50);
    EXPECT_EQ(page->AddRoleInfo(a), 1);
    EXPECT_EQ(page->AddRoleInfo(b), 0);
    EXPECT_EQ(page->AddRoleInfo(c), 1);
    ASSERT_EQ(page->GetRoleInfo().size(), 2u);
    EXPECT_EQ(page->GetRoleInfo()[0].dwRoleID, 11u) << "the first of an occupation stays";
    EXPECT_EQ(page->GetLastLoginRoleID(), 11u);
    page->Open();
    // Cards count from 0 and occupations from 1. Role 11 wins with login time 100 against 50, and
    // its occupation 2 gives card 1.
    EXPECT_EQ(page->GetSelectedCard(), 1) << "the last login's occupation 2 is card 1";
    Tick(16);

    // All last logins 0: the seeded random card.
    page->Close();
    std::vector<int> cards;
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        // Occupation 1 would mean card 0, but with a last login of 0 the role has no say and the
        // draw decides.
        CNewCreateRolePage::roleinfo z = Role(20, "zero", 1, 1, 0);
        page->AddRoleInfo(z);
        cc::random::Seed(seed);
        // Repeats the draw the page is expected to make, then seeds again so that the page gets
        // the same number. This holds as long as opening the page draws nothing else before it
        // picks the card.
        const int expect = static_cast<int>(cc::random::Next() % 2u);
        cc::random::Seed(seed);
        page->Open();
        EXPECT_EQ(page->GetSelectedCard(), expect);
        page->Close();
    }
}

// The same start button has two outcomes, depending on whether the selected card has a role: the
// first half enters the game with role 77, the second opens the name page and sends nothing.
TEST_F(LoginPagesTest, StartEntersWithTheCardsRoleOrOpensTheNamePage)
{
    SketchedFrames sketched;  // no pixel of it is read
    CNewCreateRolePage* page = m_pInterface->GetNewCreateRolePage();
    page->CleanRoleInfo();
    CNewCreateRolePage::roleinfo r = Role(77, "hero", 1, 4, 10);
    page->AddRoleInfo(r);
    page->Open();
    EXPECT_EQ(page->GetSelectedCard(), 0);
    Tick(16);
    // The connection has to be up before the tap, since the commands are read back at the peer.
    ConnectPlain();
    vx::net::g_curSendSize = 0;
    TapPage(178, 1002);
    Tick(16);
    // Sent from the touch handler: the frame has passed them to the peer.
    std::vector<SentCmd> sent = PeerFrames(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].param, 8);
    // The size is asserted before I32 reads the role ID at bytes 6 to 9.
    ASSERT_EQ(sent[0].bytes.size(), 14u);
    EXPECT_EQ(I32(sent[0].bytes, 6), 77);
    EXPECT_EQ(sent[1].param, 117);
    EXPECT_EQ(sent[1].bytes.size(), 10u);
    EXPECT_TRUE(page->IsDimmed());
    // The role entered with is also stored under this key, which SetUp had set to 0.
    EXPECT_EQ(getIntegerForKey("lastloginroleid"), 77);

    // Card 1 has no role: the name page opens for it and the page dims.
    page->Open();
    TapPage(178, 2001);
    // 25 frames of 16 ms give the change of card 400 ms before the selection is read.
    for (int i = 0; i < 25; ++i) {
        Tick(16);
    }
    EXPECT_EQ(page->GetSelectedCard(), 1);
    vx::net::g_curSendSize = 0;
    TapPage(178, 1002);
    Tick(16);
    // An empty buffer alone would prove little, because a frame may already have passed its
    // contents on. The peer is therefore checked as well.
    EXPECT_EQ(vx::net::g_curSendSize, 0);
    EXPECT_TRUE(m_pPeer->recv(1, 50).empty());
    EXPECT_TRUE(page->IsDimmed());
    EXPECT_TRUE(m_pInterface->GetLoginEditBoxPage()->IsVisible());
}

// Runs each name through the checks that come before the create command, and ends with the step
// after it: the new role showing up in the list.
TEST_F(LoginPagesTest, NameChecksBeforeCreating)
{
    CNewCreateRolePage* page = m_pInterface->GetNewCreateRolePage();
    page->CleanRoleInfo();
    page->Open();
    ConnectPlain();
    struct Case {
        std::string name;
        int notice;  // 0: sent
    };
    // 4 and 12 letters are the shortest and longest names that pass; 3 and 13 fail right beside
    // them. The names refused for their characters are of a permitted length, so the length check
    // cannot be what stops them.
    const Case cases[] = {
        {"abc", 30200},
        {"abcd", 0},
        {"abcdefghijkl", 0},
        {"abcdefghijklm", 30200},
        {"ab'cd", 30199},
        {"ab cd", 30199},
        {"x\xe7\xae\xa1\xe7\x90\x86\xe5\x91\x98", 30199},  // a filtered word
        {"abcd\xe1\x88\xb4", 30810},                          // a glyph the font lacks
        {std::string(64, 'n'), 30200},
    };
    for (const Case& c : cases) {
        // Adjacent rows expect the same notice, and the accepted names expect none at all, so each
        // row starts with an empty list.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        vx::net::g_curSendSize = 0;
        page->SavePlayerName(c.name.c_str(), 1);
        if (c.notice == 0) {
            // No frame runs between the save and this line, so the commands are still in the
            // buffer.
            std::vector<SentCmd> sent = SentFrames();
            ASSERT_GE(sent.size(), 2u) << c.name;
            EXPECT_EQ(sent[0].param, 6);
            ASSERT_EQ(sent[0].bytes.size(), 168u);
            // The name starts at byte 134 and is read up to its terminator, so trailing bytes in
            // the field do not matter.
            EXPECT_EQ(std::string(sent[0].bytes.data() + 134), c.name);
            // Byte 166 is the occupation, one more than the selected card: card 0 creates
            // occupation 1.
            EXPECT_EQ(sent[0].bytes[166], 1 + page->GetSelectedCard());
            EXPECT_EQ(sent[1].param, 117);
            EXPECT_TRUE(LastNotice().empty());
        } else {
            EXPECT_EQ(vx::net::g_curSendSize, 0) << c.name;
            EXPECT_NE(LastNotice().find(Text(c.notice)), std::string::npos) << c.name << ": " << LastNotice();
        }
    }
    EXPECT_STREQ(page->GetStoredName(), "") << "a 64-byte name is never copied";

    // The created role arrives in a new list and enters at once.
    vx::net::g_curSendSize = 0;
    // Saving the name is what arms the automatic entry; the role that arrives below bears the same
    // name.
    page->SavePlayerName("abcde", 1);
    page->CleanRoleInfo();
    // Drops the create commands, so that what is counted next comes from AddRoleInfo.
    vx::net::g_curSendSize = 0;
    // Built to match the role just asked for, in name and in occupation. No tap follows: adding it
    // to the list is enough to send the enter command.
    CNewCreateRolePage::roleinfo r = Role(5, "abcde", 1 + page->GetSelectedCard(), 1, 0);
    page->AddRoleInfo(r);
    std::vector<SentCmd> sent = SentFrames();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].param, 8);
    EXPECT_EQ(I32(sent[0].bytes, 6), 5);
}

// Checks how a role's title is looked up by level, including levels that have no title.
TEST_F(LoginPagesTest, OccupationNames)
{
    ReadAllData();
    CNewCreateRolePage* page = m_pInterface->GetNewCreateRolePage();
    CNewCreateRolePage::tagNewRoleInfo info;
    page->GetModelInfo(1, info);
    ASSERT_EQ(info.vOccNames.size(), 2u);
    EXPECT_EQ(info.nModelID, 1);
    // The level serves as an index into the names. 0 means that the record's own level is used,
    // which for this record gives entry 1.
    EXPECT_EQ(page->GetRoleOccName(info, 0), info.vOccNames[1]) << "level 0: the record's own level";
    // Two names cover the indexes 0 and 1, so 5 lies outside and the result is an empty string.
    info.nOccLevel = 5;
    EXPECT_EQ(page->GetRoleOccName(info, 0), "") << "the record's own level outside its names";
    EXPECT_EQ(page->GetRoleOccName(CNewCreateRolePage::tagNewRoleInfo(), 1), "");
    // Both outputs start with values the lookup should not return, so a call that left them alone
    // would fail.
    int model = -1;
    std::string action;
    page->GetModelIdAndAction(2, model, action);
    EXPECT_EQ(model, 1);
    EXPECT_EQ(action, "stand");
}

// Each round opens the delete page from the role page, types an answer and confirms. Whatever was
// typed, the delete page closes and the role page is the popup again; the answer decides solely
// whether a command leaves.
TEST_F(LoginPagesTest, DeleteNeedsOk)
{
    CNewCreateRolePage* page = m_pInterface->GetNewCreateRolePage();
    CDeleteRolePage* del = m_pInterface->GetDeleteRolePage();
    ConnectPlain();
    const struct {
        const char* text;
        bool sent;
    } cases[] = {{"OK", true}, {"ok ", false}, {"", false}};
    for (const auto& c : cases) {
        // The list is rebuilt in each round, so role 44 is there to delete whatever the previous
        // round did.
        page->CleanRoleInfo();
        CNewCreateRolePage::roleinfo r = Role(44, "gone", 1, 1, 5);
        page->AddRoleInfo(r);
        page->Open();
        Tick(16);
        TapPage(178, 4000);
        ASSERT_TRUE(del->IsVisible());
        Edit(del, 2000)->InsertText(c.text);
        vx::net::g_curSendSize = 0;
        TapPage(58, 3000);
        std::vector<SentCmd> sent = SentFrames();
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << "'" << c.text << "'";
        if (c.sent) {
            EXPECT_EQ(sent[0].param, 27);
            EXPECT_EQ(I32(sent[0].bytes, 6), 44);
        }
        EXPECT_FALSE(del->IsVisible());
        EXPECT_EQ(Manager::GetInstance()->GetPopUpDialog(), page);
    }
}

// ---- Role-name page ----

TEST_F(LoginPagesTest, RandomNameIsShownOneSecondAfterTheFirstProposal)
{
    CLoginEditBoxPage* page = m_pInterface->GetLoginEditBoxPage();
    // With empty name lists no name is proposed, as the end of this test shows, and the steps in
    // between would fail for the wrong reason.
    ASSERT_FALSE(page->Surnames().empty());
    ConnectPlain();
    page->Open(1);
    Tick(16);
    // The prompt is the empty box's hint, never its content.
    EXPECT_EQ(std::string(Edit(page, 2000)->GetEditTextUTF8()), "");
    EXPECT_EQ(Edit(page, 2000)->GetHint(), Text(40164));
    TapPage(179, 2000);
    EXPECT_EQ(std::string(Edit(page, 2000)->GetEditTextUTF8()), "");
    vx::net::g_curSendSize = 0;
    TapPage(179, 3001);
    std::vector<SentCmd> sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param, 202);
    EXPECT_EQ(sent[0].bytes.size(), 42u);
    // The proposed name starts at byte 6 of the body and is read up to its terminator.
    const std::string proposed(sent[0].bytes.data() + 6);
    bool female = false;
    // A proposal may hold a surname too, so the given name is searched for inside it rather than
    // compared with the whole.
    for (const std::string& n : page->WomenNames()) {
        female = female || proposed.find(n) != std::string::npos;
    }
    EXPECT_TRUE(female) << "card 1 draws female names";
    EXPECT_TRUE(page->IsWaiting());

    Tick(200);
    vx::net::g_curSendSize = 0;
    // A result of 1 refuses the name, and a new proposal is in the buffer without another tap or
    // frame.
    page->SetRandNameFromSer(1, "taken", 32);
    EXPECT_EQ(SentFrames().size(), 1u) << "a refusal proposes again at once";
    char answer[32];
    std::memset(answer, 'q', sizeof(answer));  // not terminated inside its field
    // All 32 bytes are filled, so the length passed along is what ends the name.
    page->SetRandNameFromSer(0, answer, sizeof(answer));
    // The clock runs from the first proposal: 200 + 500 + 250 = 950 ms is still too early, and
    // another 100 makes 1,050. Counted from the refusal it would be 850 ms, and the name would not
    // be shown yet.
    Tick(500);
    vx::ui::EditBox* box = Edit(page, 2000);
    EXPECT_NE(std::string(box->GetEditTextUTF8()), std::string(32, 'q'));
    Tick(250);
    EXPECT_TRUE(page->IsWaiting()) << "not before 1,000 ms";
    Tick(100);
    EXPECT_EQ(std::string(box->GetEditTextUTF8()), std::string(32, 'q'));
    EXPECT_FALSE(page->IsWaiting());

    // A new series: an answer after 1,500 ms shows on the next frame.
    TapPage(179, 3001);
    ASSERT_TRUE(page->IsWaiting());
    // The second has passed before the answer arrives, so there is nothing left to wait for.
    Tick(1500);
    page->SetRandNameFromSer(0, "late", 32);
    Tick(16);
    EXPECT_FALSE(page->IsWaiting());
    EXPECT_EQ(std::string(box->GetEditTextUTF8()), "late");

    // Confirm hands the name to the role page.
    TapPage(179, 3000);
    EXPECT_FALSE(page->IsVisible());

    // Empty lists propose nothing.
    page->LoadSrandName("data/missing.xml");
    page->Open(0);
    vx::net::g_curSendSize = 0;
    // Called directly, with the lists emptied by the load of a file that does not exist.
    page->SrandName();
    EXPECT_EQ(vx::net::g_curSendSize, 0);
    // Loads the real lists again, so the page is not left without names.
    page->LoadSrandName("data/srandName.xml");
}

// ---- System page ----

TEST_F(LoginPagesTest, SystemSettingsArrowsAndClose)
{
    CSystemPage* page = m_pInterface->GetSystemPage();
    // Opens with all the settings at 0, which counts as a first start: the defaults are written
    // back to the stored keys, not just shown.
    page->Open(false);
    EXPECT_EQ(getIntegerForKey("showplayernum"), 15) << "first start";
    EXPECT_EQ(getIntegerForKey("isplaybackmusic"), 1);
    EXPECT_EQ(getIntegerForKey("isplaysoundeffect"), 1);
    EXPECT_FALSE(page->IsArrowActive(4)) << "music on: the on arrow is grey";
    Tick(16);
    // Each tap moves the number by 5, here from 15 to 20. That is the top of the range, so the
    // arrow turns grey and the second tap does nothing.
    TapPage(38, 2002);
    EXPECT_EQ(page->GetShowPlayerNum(), 20);
    EXPECT_FALSE(page->IsArrowActive(2));
    TapPage(38, 2002);
    EXPECT_EQ(page->GetShowPlayerNum(), 20) << "a grey arrow changes nothing";
    // 20, 15, 10, 5: three taps reach the bottom of the range and grey the other arrow.
    for (int i = 0; i < 3; ++i) {
        TapPage(38, 2003);
    }
    EXPECT_EQ(page->GetShowPlayerNum(), 5);
    EXPECT_FALSE(page->IsArrowActive(1));
    TapPage(38, 3003);
    EXPECT_FALSE(page->IsMusicOn());
    // Switched off by hand, the label gets this colour; after reopening, the same state is drawn
    // in black.
    EXPECT_EQ(page->GetControl(3001)->GetTextColor(), 0xff682828u);

    ConnectPlain();
    vx::net::g_curSendSize = 0;
    // Closing with the page's own button stores the settings and sends the number of players to
    // show: 256 at byte 6 and the value 5 at byte 10.
    TapPage(38, 1000);
    std::vector<SentCmd> sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param, 247);
    ASSERT_EQ(sent[0].bytes.size(), 14u);
    EXPECT_EQ(I32(sent[0].bytes, 6), 256);
    EXPECT_EQ(I32(sent[0].bytes, 10), 5);
    EXPECT_EQ(getIntegerForKey("isplaybackmusic"), 0);

    page->Open(false);
    EXPECT_EQ(page->GetControl(3001)->GetTextColor(), 0xff000000u) << "reopened: the off label is black";
    vx::net::g_curSendSize = 0;
    // The same page closed from code instead of by its button.
    page->Close();
    EXPECT_EQ(vx::net::g_curSendSize, 0) << "other closes send nothing";
}

TEST_F(LoginPagesTest, SystemSideBarGuidesAndFeaturePages)
{
    ReadAllData();
    CFreshRoleAttributePage* bar = m_pInterface->GetFreshRoleAttributePage();
    bar->ReadFunctionData();
    const auto& entries = bar->GetFunctionEntries();
    // The loop below indexes an array of eight names by entry, so the count must match first.
    ASSERT_EQ(entries.size(), 8u);
    const char* order[] = {"GoToFreshRoleAttributePage", "GoToBackpackPage", "GoToSkillupgradePage",
                           "GoToMeridianSystemPage", "GoToSystemPage", "GoToMilitaryOfficerMainPage",
                           "GoToElvesMainPage", "GoToHorcruxPage"};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].strCallFunction, order[i]) << "ordered by sort key";
    }
    EXPECT_EQ(entries[2].strScriptVariable, "mainbar_hicon_7");
    EXPECT_EQ(entries[6].strScriptVariable, "mainbar_hicon_5") << "the elves entry's lock";

    CSystemPage* page = m_pInterface->GetSystemPage();
    // A running guide makes Open do nothing; the page stays hidden until the state is cleared and
    // Open is called again.
    m_pManager->SetGuideState(true);
    page->Open(false);
    EXPECT_FALSE(page->IsVisible()) << "not while a guide runs";
    m_pManager->SetGuideState(false);
    bar->BeginPopup();
    page->Open(false);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_FALSE(bar->IsVisible()) << "the other full-screen page closes";

    // Each tapped place runs its entry's function on the public script.
    m_pManager->m_eGameState = E_MAINLOOP;
    CPlayer* player = new CPlayer();
    m_pManager->SetMainPlayer(player);
    CToLuaScript* script = new CToLuaScript(true);
    // Each stub adds its own name and a semicolon to one string. Ran returns the string's length,
    // because the call below hands back a number: any function that runs makes it grow.
    script->ExecuteString("ran = '' "
                          "for _, f in ipairs({'GoToFreshRoleAttributePage', 'GoToBackpackPage', "
                          "'GoToSkillupgradePage', 'GoToMeridianSystemPage', 'GoToSystemPage'}) do "
                          "_G[f] = function() ran = ran .. f .. ';' end end "
                          "function Ran() return #ran end");
    m_pManager->SetGlobalScript(0, script);
    // 30 points against a maximum of 50 + 10 should read "30/60".
    player->SaveVarInt("VIT_POINT", 30);
    player->GetPlayerProperty().maxvit = 50;
    player->GetPlayerProperty().vitadd = 10;
    Tick(16);
    EXPECT_STREQ(page->GetValueText(2), "30/60") << "stamina over the VIP maximum plus the level's gain";
    auto ran = [&] { return script->call("Ran", 0, 0, 0); };
    // Places are numbered from 20000 in the order checked above, so 20001 is the backpack entry.
    // Its stub adds 17 characters.
    TapPage(38, 20001);
    const int afterBackpack = ran();
    EXPECT_EQ(afterBackpack, static_cast<int>(std::strlen("GoToBackpackPage;")));
    // 20002 is the entry locked by mainbar_hicon_7, which is not set yet; 20004 is this very page.
    TapPage(38, 20002);
    TapPage(38, 20004);
    EXPECT_EQ(ran(), afterBackpack) << "a locked entry and the page's own entry do nothing";
    player->SaveVarInt("mainbar_hicon_7", 1);
    TapPage(38, 20002);
    EXPECT_GT(ran(), afterBackpack) << "unlocked by its role variable";
    // Taken away again once the taps are done, so the manager keeps no stub script.
    m_pManager->SetGlobalScript(0, nullptr);

    // Music switched on again plays the town's music in the town.
    m_pManager->m_eGameState = E_MAINLOOP;
    EXPECT_EQ(page->GetBackMusicName(), "sounds/scene/City.mp3");
    m_pManager->m_eGameState = E_FIGHTLOOP;
    EXPECT_EQ(page->GetBackMusicName(), "sounds/scene/War001.mp3");
    page->Close();
}

// The exit question's idle-fight answer walks the player to the guard NPC,
// unless he is idle-fighting already; the page closes either way.
TEST_F(LoginPagesTest, SystemIdleFightAnswerWalksToTheGuard)
{
    CPlayer* player = new CPlayer();
    m_pManager->SetMainPlayer(player);
    CScene* scene = CScene::CreateScene(1000);
    m_pManager->SetCurrentScene(scene);
    // The walk needs the player to be part of the current scene.
    scene->AddObject(player);
    CSystemPage* page = m_pInterface->GetSystemPage();
    // The idle round comes first on purpose: it expects an empty walk target, and the other round
    // leaves one behind.
    for (bool idle : {true, false}) {
        SCOPED_TRACE(idle);
        player->m_bGuaJi = idle;
        // Shown again in each round, so that the check after the call sees it close.
        page->ShowWindow(true);
        GotoGuaJi(nullptr);
        EXPECT_FALSE(page->IsVisible());
        EXPECT_EQ(player->GetAutoWalkTarget(), idle ? "" : "N_疑之守卫");
    }
    player->m_bGuaJi = false;
    // The player was added to the scene, so the scene goes first, while the player still exists.
    m_pManager->DeleteCurrentScene();
    m_pManager->DeleteMainPlayer();
}

// Follows a role's way out: the question about leaving the team, the exit question, whose text
// depends on the level, and the log-out that clears whatever belonged to the role.
TEST_F(LoginPagesTest, SystemTeamCheckExitQuestionAndLogOut)
{
    CPlayer* player = new CPlayer();
    m_pManager->SetMainPlayer(player);
    player->m_bInTeam = true;
    ConnectPlain();
    vx::net::g_curSendSize = 0;
    CSystemPage* page = m_pInterface->GetSystemPage();
    page->Open(true);
    EXPECT_FALSE(page->IsVisible()) << "asks about the team first";
    // An assertion rather than an expectation, because the handler is called on the next line.
    ASSERT_NE(m_pInterface->GetMsgBoxPage()->m_pfnYes, nullptr);
    // Answers yes without a tap. That one call sends the leave command and opens the page that was
    // held back.
    m_pInterface->GetMsgBoxPage()->m_pfnYes(nullptr);
    std::vector<SentCmd> sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    // The leave-team command goes through the player's relay (1/50) with its 10 bytes at 14.
    EXPECT_EQ(sent[0].param, 50);
    ASSERT_EQ(sent[0].bytes.size(), 24u);
    // The inner command starts at byte 14, so byte 15 is its second byte, the one SentCmd calls
    // param.
    EXPECT_EQ(static_cast<uint8_t>(sent[0].bytes[15]), 85);
    EXPECT_TRUE(page->IsVisible());

    // 20 and 21 lie on either side of the limit at which the question's text changes.
    player->SetLevel(20);
    page->MyExit();
    EXPECT_EQ(m_pInterface->GetMsgBoxPage()->m_strText, Text(180107));
    player->SetLevel(21);
    page->MyExit();
    EXPECT_EQ(m_pInterface->GetMsgBoxPage()->m_strText, Text(180163));
    m_pInterface->GetMsgBoxPage()->Close();

    // The role's chat lines and mails do not outlive it.
    CChatRoomPage::tagMSGInfo line;
    line.nChannel = 2;
    line.strName = "Bram";
    m_pInterface->GetChatPage()->AddChatContent(line, false);
    // Confirms that there is something to clear; otherwise the zero after the log-out would mean
    // nothing.
    ASSERT_EQ(m_pInterface->GetChatPage()->unreadPrivate, 1);
    CMailListPage::MAILINFO mail;
    mail.nMailID = 9;
    m_pInterface->GetMailListPage()->SetMainInfo(mail);

    // The log-out handler, called directly. It also removes the main player, so this test does not
    // delete the one it created.
    BackLogin(nullptr);
    EXPECT_TRUE(m_pInterface->GetChatPage()->messages.empty());
    EXPECT_EQ(m_pInterface->GetChatPage()->unreadPrivate, 0);
    EXPECT_TRUE(m_pInterface->GetMailListPage()->m_mapMail.empty());
    EXPECT_EQ(m_pManager->GetMainPlayer(), nullptr);
    EXPECT_FALSE(m_pManager->GetClientConnect()->IsConnected());
    EXPECT_EQ(versionupdate::CVersionUpdatePage::GetInstance()->GetState(), 7);
    EXPECT_FALSE(page->IsVisible());
}

}  // namespace
