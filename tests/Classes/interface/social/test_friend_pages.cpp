// The friend list, the add-friend page, the player action popup and the team
// invitation list as a player meets them: friends come from the role's friend
// map through the game core's handlers, fingers press, drag and release
// through SDL on the pinned clock, and every request is read back from the
// loopback peer's socket.

#include <cstring>
#include <string>
#include <vector>

#include "SceneMsgSupport.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/items/ShopPageTest.h"
#include "interface/social/AddfriendPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/FriendPage.h"
#include "interface/social/PopUpPage.h"
#include "interface/social/TeamInvitationListPage.h"
#include "platform/CCClock.h"
#include "platform/linux/CCEGLView.h"
#include "scene/SceneConfigMgr.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxScrollbar.h"

using namespace std::string_literals;

namespace {

// A 44-byte nearby-player record.
std::string FriendsNearbyRecord(uint32_t id, int32_t level, int32_t occ, const std::string& name)
{
    // The id, level and occupation take the first 12 bytes, which leaves 32 of the 44 for the
    // name. Records are appended back to back after a reply's head, so a different size here would
    // shift each following record.
    return MsgBytes(0, 44).u32(0, id).i32(4, level).i32(8, occ).text(12, name).b;
}

// Fixture for the four pages. It puts the server clock at a known second, fills the role's friend
// map directly, and offers helpers that feed packets in, produce touches and pick the sent
// commands apart. The pages belong to the interface, so TearDown hides or closes them rather than
// deleting them.
class FriendPagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // Read only when scene 1000 is not there yet. The state text test dereferences that
        // scene's entry without a null check, so it must be present before any test body runs.
        if (!SceneConfigMgr::GetInstance()->getSceneConfig(1000, ESCENELEVEL_EASY)) {
            ReadSceneConfig();
        }
        // The packets fed in below use this name: invitations are addressed to Hero, and the
        // nearby reply contains a Hero row that must be left out of the list.
        m_main->SetName("Hero");
        m_friends = m_pInterface->GetFriendPage();
        m_add = m_pInterface->GetAddfriendPage();
        m_popup = m_pInterface->GetPopUpPage();
        m_invite = m_pInterface->GetTeamInvitationListPage();
        // Both halves of the clock pair are kept, because SetServerTime overwrites both and
        // TearDown has to put them back together.
        m_savedServerTime = m_pManager->m_dwServerTimeAtSync;
        m_savedLocalTime = m_pManager->m_dwLocalTimeAtSync;
        // The state text test uses this same second as its "now" and derives its offline times
        // from it, so the two values must change together.
        SetServerTime(1700000000u);
        // Drops whatever has been sent during set-up, so that the exact packet counts in the tests
        // cover only their own actions.
        ForgetSent();
    }
    void TearDown() override
    {
        // Pages are put away and the clock is restored before the base tears down, since these
        // lines still go through the interface and the manager.
        m_popup->ShowWindow(false);
        m_add->ShowWindow(false);
        m_invite->Close();
        m_friends->Close();
        m_pInterface->GetChatRoomPage()->ShowWindow(false);
        m_pManager->m_dwServerTimeAtSync = m_savedServerTime;
        m_pManager->m_dwLocalTimeAtSync = m_savedLocalTime;
        ShopPageTest::TearDown();
    }
    void SetServerTime(uint32_t t)
    {
        // Server time and local time are stored as a pair taken at the same moment. The local half
        // is in whole seconds: a clock at 5,250,000 microseconds is stored as 5.
        m_pManager->m_dwServerTimeAtSync = t;
        m_pManager->m_dwLocalTimeAtSync = static_cast<uint32_t>(cc::clock::NowMicros() / 1000000);
    }
    void Feed(const MsgBytes& m)
    {
        // msgParse takes a non-const pointer and the message is const, so it gets a local copy to
        // work on. That copy is gone once Feed returns.
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // Friend n of the role (occupation 1), online or gone offline at a server second.
    void Befriend(int id, const char* name, int level, bool online, int offlineAt = 0)
    {
        m_main->AddFriend(online, level, id, 1, 1, name, 100 + id);
        // The entry just added is looked up again to set its offline time, so the id must be found
        // or this dereferences null. The default of 0 stands for an unknown time.
        m_main->GetFriend(id)->lastofflinetime = offlineAt;
    }
    std::vector<std::string> ListedNames()
    {
        std::vector<std::string> v;
        for (const s_friend& f : m_friends->friendList) v.push_back(f.name);
        return v;
    }
    // Inner commands of the relayed 1/50 with this byParam.
    std::vector<std::string> Relayed(uint8_t byParam)
    {
        std::vector<std::string> out;
        for (const std::string& c : SentOf(50)) {
            // The inner command starts at byte 14 of the relay, so its second byte, byParam, is
            // byte 15; the size check keeps that read in range. The result is cut at 14, so
            // offsets in the tests count from the inner command: its byte 10 is byte 24 of the
            // relay.
            if (c.size() > 15 && static_cast<uint8_t>(c[15]) == byParam) out.push_back(c.substr(14));
        }
        return out;
    }
    // Returns a copy, so a rectangle taken before a move keeps its old values. The id must exist
    // on the page, as the control pointer is not checked.
    RECTF ControlRect(vx::ui::Dialog* p, unsigned int id) { return *p->GetControl(id)->GetRect(); }
    // A press, a slow move and a release (the pinned clock moves 200 ms between).
    void SlowDrag(float x0, float y, float x1)
    {
        // The 400 ms between press and release keep this a drag judged by its distance; the flick
        // further down takes only 80 ms.
        PressAt(x0, y);
        Tick(200);
        DragTo(x1, y);
        Tick(200);
        ReleaseAt(x1, y);
    }
    void TapAtPoint(float x, float y)
    {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    // The centre of candidate row i's button (b) or name (n) on a list page.
    void CandidatePoint(vx::ui::Dialog* p, int i, bool bButton, float* x, float* y)
    {
        // Five rows share the list area and are counted from its bottom value, the larger y. With
        // an area from 100 to 600 a row is 100 high, so row 1 has its centre at 600 - 150 = 450.
        // The name point lies midway between the list's left edge and the button column.
        const RECTF area = ControlRect(p, 7000);
        const float row = (area.bottom - area.top) / 5.0f;
        *y = area.bottom - (static_cast<float>(i) + 0.5f) * row;
        const RECTF button = ControlRect(p, 5000);
        *x = bButton ? (button.left + button.right) / 2.0f : (area.left + button.left) / 2.0f;
    }

    // Borrowed from the interface and fetched again by each SetUp.
    CFriendPage* m_friends = nullptr;
    CAddfriendPage* m_add = nullptr;
    CPopUpPage* m_popup = nullptr;
    CTeamInvitationListPage* m_invite = nullptr;
    uint32_t m_savedServerTime = 0;
    uint32_t m_savedLocalTime = 0;
};

// ---- The friend list ----

TEST_F(FriendPagesTest, OnlineFirstThenHigherLevelThenRoleId)
{
    // Added in an order that differs from the expected one. A and C are both online at level 30,
    // so the smaller id, 10, goes first; B has the highest level but is offline and comes last.
    Befriend(30, "C", 30, true);
    Befriend(20, "B", 50, false, 1699990000);
    Befriend(10, "A", 30, true);
    m_friends->Open();
    EXPECT_TRUE(m_friends->friendList.empty()) << "emptied until the states arrive";
    const std::vector<std::string> ask = SentOf(247, 54);
    ASSERT_EQ(ask.size(), 1u);
    EXPECT_EQ(ask[0].size(), 18u);
    ASSERT_EQ(SentOf(117).size(), 1u);
    EXPECT_EQ(SentOf(117)[0].size(), 10u);
    // Called directly in place of a server answer: Open only empties the list and sends its
    // requests, and this call fills it from the role's friend map.
    m_friends->UpDateFriend();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(FriendPagesTest, PagesAndDotsFollowTheListSize)
{
    struct Case {
        int friends, lastPage;
    } cases[] = {{0, 0}, {10, 0}, {11, 1}, {21, 2}};
    // Pages are numbered from 0 and hold ten friends, so 10 still fit on page 0, 11 need page 1
    // and 21 need page 2. An empty list still has page 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friends);
        for (int i = 0; i < c.friends; ++i) Befriend(100 + i, "F", 20, true);
        m_friends->Open();
        m_friends->UpDateFriend();
        EXPECT_EQ(m_friends->LastPage(), c.lastPage);
        // Taken out again so that the next case counts just the friends it adds itself.
        for (int i = 0; i < c.friends; ++i) m_main->RemoveFriend(100 + i);
        m_friends->Close();
    }
}

TEST_F(FriendPagesTest, DragsPastHalfTheWidthTurnThePageAndShorterOnesSpringBack)
{
    // Fifteen friends make two pages, 0 and 1, so page 1 is the last one in the cases below.
    for (int i = 0; i < 15; ++i) Befriend(100 + i, "F", 20, true);
    m_friends->Open();
    m_friends->UpDateFriend();
    Tick(16);
    const RECTF area = ControlRect(m_friends, 4000);
    const float w = area.right - area.left, y = (area.top + area.bottom) / 2.0f;
    const float x0 = area.right - 20.0f;
    struct Case {
        const char* name;
        float share;  // of the list width, to the left
        int page;
    } cases[] = {{"40 % springs back", 0.4f, 0}, {"60 % turns", 0.6f, 1}, {"on the last page 60 % springs back", 0.6f, 1}};
    // The cases build on each other: the page reached by one is where the next starts. The second
    // drag turns to page 1, and the third finds no page after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlowDrag(x0, y, x0 - w * c.share);
        EXPECT_NE(m_friends->slideOffset, 0) << "the list follows the finger";
        // Runs frames until the list has settled, but at most 60 of them, or 960 ms, so a slide
        // that never ends fails the check below instead of hanging the test.
        for (int i = 0; i < 60 && m_friends->slideOffset != 0; ++i) Tick(16);
        EXPECT_EQ(m_friends->slideOffset, 0);
        EXPECT_EQ(m_friends->currentPage, c.page);
    }
    // A flick: 60 units in 80 ms to the right on page 1 goes back; on page 0 it stays.
    for (int want : {0, 0}) {
        // The drags above leave the list on page 1. The first flick takes it to page 0, and the
        // second, made the same way, has no earlier page to go to.
        PressAt(area.left + 20.0f, y);
        Tick(40);
        DragTo(area.left + 80.0f, y);
        Tick(40);
        ReleaseAt(area.left + 80.0f, y);
        for (int i = 0; i < 60 && m_friends->slideOffset != 0; ++i) Tick(16);
        EXPECT_EQ(m_friends->currentPage, want);
    }
}

TEST_F(FriendPagesTest, StateTextTellsTheSceneOrHowLongAgo)
{
    const uint32_t now = 1700000000u;
    struct Case {
        const char* name;
        bool online;
        int sceneOrAgo;  // scene when online, seconds offline otherwise (-1: time unknown)
        std::string want;
    } cases[] = {
        {"one hour", false, 3600, Formatted(40043, 1)},
        {"an hour and a second", false, 3601, Formatted(40043, 2)},
        {"a day", false, 86400, Formatted(40043, 24)},
        {"a day and a second", false, 86401, Formatted(40044, 2)},
        {"31 days and a second", false, 31 * 86400 + 1, Formatted(40045, 2)},
        {"over 360 days", false, 361 * 86400, Formatted(40046, 1)},
        {"time unknown", false, -1, Text(180491)},
        {"in an unknown scene", true, 999999, ""},
    };
    // Each unit is rounded up: 3600 seconds are 1 hour and 3601 are 2, 86400 are still 24 hours
    // and 86401 are 2 days. One second past 31 days moves to the next text with a count of 2, and
    // 361 days to the last one with a count of 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GetStateData takes a list iterator rather than a friend, hence a list with a single
        // entry.
        std::list<s_friend> one(1);
        one.front().online = c.online;
        one.front().sceneid = c.online ? c.sceneOrAgo : 0;
        // An age becomes an absolute second: 3600 ago is 1699996400. Online friends and the -1
        // case get 0, which for an offline friend selects the "time unknown" text.
        one.front().lastofflinetime = c.online || c.sceneOrAgo < 0 ? 0 : static_cast<int32_t>(now - c.sceneOrAgo);
        // Zeroed for each case, so the unknown scene compares as an empty string even if nothing
        // is written, and no text carries over from the case before.
        char sz[64] = {};
        GetStateData(sz, one.cbegin(), sizeof(sz));
        EXPECT_EQ(std::string(sz), c.want);
    }
    std::list<s_friend> town(1);
    town.front().online = true;
    town.front().sceneid = 1000;
    char sz[64] = {};
    GetStateData(sz, town.cbegin(), sizeof(sz));
    EXPECT_EQ(std::string(sz), Text(SceneConfigMgr::GetInstance()->getSceneConfig(1000, ESCENELEVEL_EASY)->mapnameid));
}

TEST_F(FriendPagesTest, FriendTestsByNameAndId)
{
    // A friend with id 0 and an empty name really is in the map, so the empty-name and zero-id
    // checks below prove that such lookups are refused, not merely that nothing was found.
    Befriend(0, "", 10, true);
    Befriend(7, "Briar", 10, true);
    // A name filling all 32 bytes, without a terminator.
    Befriend(8, "", 10, true);
    std::memset(m_main->GetFriend(8)->name, 'x', 32);
    struct Case {
        std::string name;
        int want;
    } names[] = {{"", 0}, {"Briar", 1}, {"Bria", 0}, {"Briar2", 0}, {std::string(32, 'x'), 1}, {std::string(33, 'x'), 0}};
    // Names must match in full: a shorter prefix and a longer extension of Briar both fail. The
    // unterminated name matches at exactly 32 characters, while 33 exceed the field.
    for (const Case& c : names) EXPECT_EQ(m_friends->IsMyFrined(c.name), c.want) << c.name;
    EXPECT_EQ(m_friends->IsMyFrined(0u), 0) << "id 0 never matches";
    EXPECT_EQ(m_friends->IsMyFrined(7u), 1);
    EXPECT_EQ(m_friends->IsMyFrined(9u), 0);
}

// ---- The invitation box ----

TEST_F(FriendPagesTest, TwoQueuedInvitationsAreBothAskedAndAnswered)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    // Starts from an empty queue, so the size checked below counts only the requests fed here.
    bar->m_vFriend.clear();
    // Builds an incoming invitation: inviter name at 6, invited name at 38, then the inviter's id
    // at 70 and the key at 78. The answer has to carry that id and key back.
    auto request = [](const char* inviter, uint32_t id, uint32_t key) {
        return MsgBytes(31, 82).text(6, inviter).text(38, "Hero").u32(70, id).u32(74, 1).u32(78, key);
    };
    Feed(request("Dorn", 7105, 11));
    Feed(request("Esk", 7106, 12));
    Feed(request("Esk", 7106, 12));
    ASSERT_EQ(bar->m_vFriend.size(), 2u) << "two invitations kept, the repeat dropped";

    struct Case {
        const char* inviter;
        unsigned int button;
        uint32_t id, key, respond;
    } cases[] = {{"Dorn", 1002, 7105, 11, 0}, {"Esk", 4001, 7106, 12, 1}};
    // Invitations are answered oldest first, so the cases must stay in the order they were fed.
    // Dorn is refused with the close button, which answers 0, and Esk is accepted, which answers
    // 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inviter);
        ForgetSent();
        bar->ShowWindow(true);
        TapPage(20, 10000);
        CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
        ASSERT_TRUE(box->IsVisible());
        EXPECT_NE(box->m_strText.find(Formatted(30174, c.inviter)), std::string::npos) << box->m_strText;
        TapPage(10, c.button);
        Tick(16);
        const std::vector<std::string> answer = SentOf(32);
        ASSERT_EQ(answer.size(), 1u) << "the close button counts as a refusal";
        EXPECT_EQ(answer[0].size(), 22u);
        EXPECT_EQ(LE32(answer[0], 6), c.id);
        EXPECT_EQ(LE32(answer[0], 10), c.key);
        EXPECT_EQ(LE32(answer[0], 14), c.respond);
    }
    EXPECT_TRUE(bar->m_vFriend.empty());
}

// ---- The popup ----

TEST_F(FriendPagesTest, PopupFromTheListOffersDeleteChatAndLookUp)
{
    Befriend(7002, "Briar", 15, true);
    Befriend(7003, "Cato", 9, false);
    m_friends->Open();
    m_friends->UpDateFriend();
    Tick(16);
    float x = 0.0f, y = 0.0f;
    // Control 4101 is the second row. Briar is online and sorts first, which puts the offline Cato
    // there.
    WindowCentre(*m_friends->GetControl(4101), &x, &y);
    TapAtPoint(x, y);
    EXPECT_EQ(m_friends->selectedFriendId, 7003);
    ASSERT_TRUE(m_popup->IsVisible());
    EXPECT_EQ(m_popup->playerName, "Cato") << "the second row";
    EXPECT_EQ(m_popup->playerId, 7003u);
    EXPECT_EQ(m_friends->selectedFriendId, 7003);
    // Indexed from control 1000: look-up, friend request, chat, delete. The request is hidden
    // because Cato is already a friend.
    const bool shown[4] = {true, false, true, true};
    for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(m_popup->GetControl(1000 + i)->IsVisible(), shown[i]) << i;
    // Stacked from the popup's top edge: delete, chat, look-up.
    const RECTF pop = *m_popup->GetRect();
    EXPECT_FLOAT_EQ(ControlRect(m_popup, 1003).top, pop.top);
    EXPECT_LT(ControlRect(m_popup, 1003).top, ControlRect(m_popup, 1002).top);
    EXPECT_LT(ControlRect(m_popup, 1002).top, ControlRect(m_popup, 1000).top);
    // The last button ends 5 units short of the popup's edge, so the popup's height follows the
    // buttons shown.
    EXPECT_FLOAT_EQ(ControlRect(m_popup, 1000).bottom + 5.0f, pop.bottom);

    EXPECT_FLOAT_EQ(pop.left, x + 20.0f) << "beside the finger";

    TapPage(36, 1003);
    Tick(16);
    const std::vector<std::string> removal = SentOf(33);
    ASSERT_EQ(removal.size(), 1u);
    EXPECT_EQ(removal[0].size(), 50u);
    // The removal names the friend by id at offset 42, which must be the tapped row's id and not
    // that of the first row.
    EXPECT_EQ(LE32(removal[0], 42), 7003u);
    EXPECT_FALSE(m_popup->IsVisible());
    EXPECT_TRUE(m_friends->IsVisible());
}

TEST_F(FriendPagesTest, PopupActionsSendTheirCommands)
{
    Befriend(7002, "Briar", 15, true);
    CChatRoomPage* room = m_pInterface->GetChatRoomPage();
    struct Case {
        const char* name;
        const char* player;
        unsigned int button;
        bool requestShown;
    } cases[] = {{"look-up of a stranger", "Dorn", 1000, true},
                 {"friend request to a stranger", "Dorn", 1001, true},
                 {"look-up of a friend", "Briar", 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetSent();
        room->ShowWindow(true);
        // Name and id are set before Open, because Open decides from them which buttons to show.
        m_popup->playerName = c.player;
        // With an id of 0 the popup can tell friend from stranger only by name, which is why Briar
        // still loses the request button.
        m_popup->playerId = 0;
        m_popup->Open(CPopUpPage::POP_FROM_CHATROOM, room);
        EXPECT_EQ(m_popup->GetControl(1001)->IsVisible(), c.requestShown);
        // Delete stays hidden when the popup comes from the chat room, even for Briar, who is a
        // friend.
        EXPECT_FALSE(m_popup->GetControl(1003)->IsVisible());
        EXPECT_TRUE(m_popup->GetControl(1000)->IsVisible() && m_popup->GetControl(1002)->IsVisible());
        TapPage(36, c.button);
        Tick(16);
        EXPECT_FALSE(m_popup->IsVisible());
        if (c.button == 1000) {
            const std::vector<std::string> look = SentOf(101);
            ASSERT_EQ(look.size(), 1u);
            EXPECT_EQ(look[0].size(), 58u);
            EXPECT_EQ(LE32(look[0], 14), 0u) << "details";
            // Compares one byte more than the name, so the terminator is checked too and a longer
            // name with the same start would fail.
            EXPECT_EQ(look[0].substr(22, std::strlen(c.player) + 1), std::string(c.player) + '\0');
        } else {
            const std::vector<std::string> request = SentOf(31);
            ASSERT_EQ(request.size(), 1u);
            EXPECT_EQ(request[0].size(), 86u);
            EXPECT_EQ(request[0].substr(38, 5), "Dorn\0"s);
            EXPECT_EQ(LE32(request[0], 70), 0u) << "the chat room knows only the name";
        }
    }
}

TEST_F(FriendPagesTest, PopupStaysInsideTheDesignArea)
{
    m_popup->playerName = "Dorn";
    m_popup->Open(CPopUpPage::POP_FROM_CHATROOM, nullptr);
    const float dw = static_cast<float>(vx::graphics::GetDesignWidth());
    const float dh = static_cast<float>(vx::graphics::GetDesignHeight());
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {{"near the right edge", static_cast<int>(dw) - 10, 300},
                 {"at the bottom", 100, 0},
                 {"at the top", 100, static_cast<int>(dh)}};
    // Each point would push an unclamped popup over an edge. In the first case the 20-unit offset
    // would start it at the design width plus 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_popup->MoveTo(c.x, c.y);
        const RECTF rc = *m_popup->GetRect();
        EXPECT_GE(rc.left, 0.0f);
        EXPECT_LE(rc.right, dw);
        EXPECT_GE(rc.top, 0.0f);
        EXPECT_LE(rc.bottom, dh);
        // The buttons travel with it.
        EXPECT_GE(ControlRect(m_popup, 1000).left, rc.left);
        EXPECT_LE(ControlRect(m_popup, 1000).right, rc.right);
    }
    // Far enough from the edges that no clamping applies, so the plain offset shows: 100 + 20 =
    // 120.
    m_popup->MoveTo(100, 300);
    EXPECT_FLOAT_EQ(m_popup->GetRect()->left, 120.0f) << "20 units right of the point";
    // A touch outside closes it.
    TapAtPoint(800.0f, 600.0f);
    Tick(16);
    EXPECT_FALSE(m_popup->IsVisible());
}

// ---- The add-friend page ----

TEST_F(FriendPagesTest, NearbyPlayersListedAddedAndLookedUp)
{
    Befriend(7002, "Briar", 15, true);
    m_friends->Open();
    TapPage(40, 5000);
    ASSERT_TRUE(m_add->IsVisible());
    const std::vector<std::string> ask = Relayed(90);
    ASSERT_EQ(ask.size(), 1u) << "the nearby query goes to the player's own object";
    EXPECT_EQ(ask[0].size(), 10u);
    MsgBytes reply(90, 10);
    // The count at offset 6 has to equal the number of records appended after the 10-byte head;
    // five records of 44 bytes make 230 bytes in all.
    reply.u32(6, 5);
    reply.append(FriendsNearbyRecord(4242, 30, 1, "Hero")).append(FriendsNearbyRecord(7002, 15, 2, "Briar"));
    reply.append(FriendsNearbyRecord(7105, 18, 1, "Dorn")).append(FriendsNearbyRecord(7106, 9, 2, "Esk"));
    reply.append(FriendsNearbyRecord(7107, 9, 77, "Nobody"));
    Feed(reply);
    ASSERT_EQ(m_add->Players().size(), 2u) << "not the role, a friend or an unknown occupation";
    EXPECT_EQ(m_add->Players()[0].name, "Dorn");
    EXPECT_EQ(m_add->Players()[0].levelText, Formatted(30425, 18));
    Tick(16);

    ForgetSent();
    float x = 0.0f, y = 0.0f;
    // Dorn and Esk are the two rows left after filtering, so row 1 is Esk, although his was the
    // fourth record in the reply.
    CandidatePoint(m_add, 1, true, &x, &y);
    TapAtPoint(x, y);
    std::vector<std::string> request = SentOf(31);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].size(), 86u);
    EXPECT_EQ(request[0].substr(38, 4), "Esk\0"s);
    EXPECT_EQ(LE32(request[0], 70), 7106u);
    EXPECT_EQ(request[0].substr(6, 32), std::string(32, '\0')) << "the requester is left empty";
    EXPECT_TRUE(m_add->Players()[1].invited);
    // The sent packets are not cleared before this second tap, so a count that stays at 1 shows
    // that it added none.
    TapAtPoint(x, y);
    EXPECT_EQ(SentOf(31).size(), 1u) << "an invited row's button does nothing more";

    // The same row touched beside its button sends a look-up instead of a request, this time with
    // the player's id at offset 10.
    CandidatePoint(m_add, 1, false, &x, &y);
    TapAtPoint(x, y);
    const std::vector<std::string> look = SentOf(101);
    ASSERT_EQ(look.size(), 1u);
    EXPECT_EQ(look[0].size(), 58u);
    EXPECT_EQ(LE32(look[0], 10), 7106u);
    EXPECT_EQ(LE32(look[0], 14), 0u);

    // A press that moves 50 units or more is no tap.
    ForgetSent();
    CandidatePoint(m_add, 0, true, &x, &y);
    PressAt(x, y);
    Tick(16);
    // The finger moves 60 units and the release comes back at the starting point, so the movement
    // has to be noticed during the drag; comparing press and release alone would show none.
    DragTo(x, y - 60.0f);
    Tick(16);
    ReleaseAt(x, y);
    Tick(16);
    EXPECT_TRUE(SentOf(31).empty());

    TapPage(61, 10000);
    EXPECT_FALSE(m_add->IsVisible());
    EXPECT_TRUE(m_friends->IsVisible()) << "the opener comes back";
}

TEST_F(FriendPagesTest, SearchSendsTheBoxTextCutOnACharacterBoundary)
{
    m_friends->Open();
    m_add->Open(m_friends);
    auto* box = dynamic_cast<vx::ui::EditBox*>(m_add->GetControl(20000));
    ASSERT_NE(box, nullptr);
    struct Case {
        std::string typed, sent;
    } cases[] = {{"", ""},
                 {"Dorn", "Dorn"},
                 // 30 ASCII bytes and a 3-byte character: the character does not fit in 31.
                 {std::string(30, 'a') + "\xe5\xa5\xbd", std::string(30, 'a')}};
    // The name field starts at 22 and holds 31 bytes plus a terminator. In the last case 30 + 3 =
    // 33 bytes are typed; a plain cut at 31 would keep one byte of the character, so the whole
    // character is dropped and 30 bytes remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ForgetSent();
        box->Clear();
        box->InsertText(c.typed.c_str());
        TapPage(61, 8001);
        const std::vector<std::string> search = SentOf(101);
        ASSERT_EQ(search.size(), 1u);
        EXPECT_EQ(search[0].size(), 58u);
        EXPECT_EQ(LE32(search[0], 14), 1u) << "the add-friend search";
        EXPECT_EQ(std::string(search[0].c_str() + 22), c.sent);
        // Byte 53 is the last of the field and must stay zero for the name to end inside it.
        EXPECT_EQ(search[0][22 + 31], '\0');
        EXPECT_EQ(std::string(box->GetEditTextUTF8()), "") << "the box is emptied";
    }
}

// A tap on the name box lifts it over the lower screen only where an
// on-screen keyboard would cover it; with a physical keyboard it stays put.
TEST_F(FriendPagesTest, TheNameBoxLiftsOnlyForAnOnScreenKeyboard)
{
    m_add->Open(nullptr);
    // Taken before the first tap, as the resting place that both rounds compare against.
    const RECTF home = *m_add->GetControl(20000)->GetRect();
    for (bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "on-screen keyboard" : "physical keyboard");
        cc::CCEGLView::setKeyboardFrameStandIn(frame);
        TapPage(61, 20000);
        const RECTF typing = *m_add->GetControl(20000)->GetRect();
        if (frame) {
            EXPECT_NE(typing.top, home.top) << "lifted for the keyboard";
        } else {
            EXPECT_EQ(typing.top, home.top) << "the box stays where the page puts it";
        }
        // A second tap on the box ends the typing position, so the next round starts from the
        // resting place again.
        TapPage(61, 20000);
        EXPECT_EQ(m_add->GetControl(20000)->GetRect()->top, home.top);
    }
    // The switch is static and the last round leaves it on, so it is reset here to keep it from
    // reaching later tests.
    cc::CCEGLView::setKeyboardFrameStandIn(false);
}

TEST_F(FriendPagesTest, SixPlayersShowTheScrollBar)
{
    m_add->Open(nullptr);
    auto* bar = dynamic_cast<vx::ui::Scrollbar*>(m_add->GetControl(9000));
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 6; ++i) {
        m_add->addplayer(1, "P", 10, 8000 + i);
        // Five rows fit the list, so the bar appears with the sixth player, at i equal to 5. The
        // scroll range is then 6 - 5 = 1.
        EXPECT_EQ(bar->IsVisible(), i == 5) << i;
    }
    EXPECT_EQ(bar->GetMaxPos(), 1);
    // Id 8000 was already added in the first round of the loop, so this call must leave the list
    // as it is.
    m_add->addplayer(1, "P", 10, 8000);
    EXPECT_EQ(m_add->Players().size(), 6u) << "an id listed once";
}

// ---- The team invitation list ----

TEST_F(FriendPagesTest, InvitationGoesToThePlayerOwnObjectWithTheTeamTarget)
{
    Befriend(7002, "Briar", 15, true);
    Befriend(7003, "Cato", 9, false);
    // These two arguments come back in the invitation at offsets 10 and 14, followed by the
    // invited player's id at 18.
    m_invite->Open(1000, 0);
    ASSERT_TRUE(m_invite->IsVisible());
    EXPECT_EQ(Relayed(90).size(), 1u);
    // Switches the list from nearby players to friends, which are read from the role's map; no
    // reply is fed in between.
    TapPage(54, 8001);
    ASSERT_EQ(m_invite->Players().size(), 1u) << "online friends only";
    EXPECT_EQ(m_invite->Source(), CTeamInvitationListPage::SOURCE_FRIENDS);
    Tick(16);
    ForgetSent();
    float x = 0.0f, y = 0.0f;
    CandidatePoint(m_invite, 0, true, &x, &y);
    TapAtPoint(x, y);
    const std::vector<std::string> invitation = Relayed(82);
    ASSERT_EQ(invitation.size(), 1u);
    EXPECT_EQ(invitation[0].size(), 90u);
    EXPECT_EQ(LE32(invitation[0], 10), 1000u);
    EXPECT_EQ(LE32(invitation[0], 14), 0u);
    EXPECT_EQ(LE32(invitation[0], 18), 7002u);
    EXPECT_EQ(invitation[0].substr(58, 6), "Briar\0"s);
    // The row is marked after its first invitation, and since nothing was cleared in between, a
    // second packet would raise the count to 2.
    TapAtPoint(x, y);
    EXPECT_EQ(Relayed(82).size(), 1u) << "invited once";
}

}  // namespace
