// The union member pop-up, the training-union page and the union hall as a
// player meets them: taps through SDL and the UI manager on the pinned clock,
// commands read back from the loopback peer, small rights, building, training
// and donation tables of the tests' own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PageTap.h"
#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "interface/items/ItemsPageTest.h"
#include "interface/hud/HudDraw.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "interface/social/PopUp3Page.h"
#include "interface/social/UnionBuildingPage.h"
#include "interface/social/UnionHallPage.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxUIManager.h"

namespace {

using Member = CMyGameUnionInfoPage::tagUnionMemberInfo;

// Builds one member row. The defaults give an online member of level 20 with second value 0, so a
// test spells out only what it depends on. The logout time matters for rows passed with online
// false, where it is a time in seconds on the server clock.
Member UnionMember(uint32_t id, const char* name, int position, int level = 20, int second = 0, bool online = true,
                   int logout = 0)
{
    Member m;
    m.dwRoleID = id;
    m.strName = name;
    m.nPositionType = position;
    m.nLevel = level;
    m.nValue56 = second;
    m.bOnline = online;
    m.nLogoutTime = logout;
    return m;
}

// Rights: position 4 appoints rows 1-3 and kicks 1-3; 5 appoints 1-5 and kicks 1-4.
const char* const kUnionRights =
    "rights\n"
    "ID,power_setpower,power_fire,setbyjingying,setbyzhanglao,setbyfuhuizhang,setbyhuizhang,firbyjingying,"
    "firbyzhanglao,firbyfuhuizhang,firebyhuizhang\n"
    "1,0,0,0,0,1,1,0,0,1,1\n"
    "2,0,0,0,0,1,1,0,0,1,1\n"
    "3,0,0,0,0,1,1,0,0,1,1\n"
    "4,1,1,0,0,0,1,0,0,0,1\n"
    "5,1,1,0,0,0,1,0,0,0,0\n";
// Hall level 2: positions 3, 2 and 4 hold 2, 3 and 1.
const char* const kUnionBuildings =
    "buildings\nID,effectd_param1,effectd_param2,effectd_param3,effectd_param4\n1,10,1,1,1\n2,20,2,3,1\n";

// Fixture for the member pop-up: a union of five in which the player, id 4242, holds position 4
// and the others cover a lower, an equal and a higher position. The player's position lives in two
// places, the list row and GetUnionInfo(), and a test that changes one has to change the other.
class UnionPopupTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_main->SetName("Hero");
        m_popup = m_pInterface->GetPopUp3Page();
        m_mine = m_pInterface->GetMyGameUnionInfoPage();
        m_box = m_pInterface->GetMsgBoxPage();
        m_train = m_pInterface->GetMyTrainUnionInfoPage();
        // The first entry is the hall level, which picks row 2 of the building table. At level 1
        // the count for position 3 would read (0/1) instead of the (0/2) checked below.
        const int levels[2] = {2, 1};
        m_pInterface->GetUnionBuildingPage()->SetBuildingLevel(levels);
        m_mine->ClearUnionMemberInfo();
        // The rows go straight into the list without a sort, so the player stays at index 0; the
        // appoint test relies on that when it promotes m_vMemberList[0].
        for (const Member& m : {UnionMember(4242, "Hero", 4), UnionMember(7001, "Bram", 1), UnionMember(7002, "Cira", 2),
                                UnionMember(7003, "Dara", 5), UnionMember(7004, "Edda", 4)}) {
            m_mine->m_vMemberList.push_back(m);
        }
        m_main->GetUnionInfo().nPosition = 4;
        // Tests count the commands sent, so whatever the set-up itself caused must be gone before
        // they start.
        ForgetSent();
    }
    // The pages are fetched from the interface, not made by the fixture, so what a test left open
    // or listed is put away here, before the base fixture takes down its own part.
    void TearDown() override
    {
        m_popup->ShowWindow(false);
        m_box->Close();
        m_mine->ClearUnionMemberInfo();
        m_mine->ShowWindow(false);
        m_train->ShowWindow(false);
        m_pInterface->GetChatRoomPage()->Close();
        ItemsPageTest::TearDown();
    }
    // Returns the offered functions in button order. Button i is control 1000 * (i + 1), and each
    // one that carries a function must also be visible.
    std::vector<int> Functions()
    {
        std::vector<int> out;
        for (int i = 0; i < CPopUp3Page::kButtons; ++i) {
            // Offers are packed from the first button on, so the first free slot ends the list. An
            // offer placed after a gap would be missing from the result and fail the comparison.
            if (m_popup->GetButtonFunction(i) == CPopUp3Page::POPUP2FUNCTION_NONE) break;
            EXPECT_TRUE(m_popup->GetControl(1000u * static_cast<unsigned>(i + 1))->IsVisible()) << i;
            out.push_back(m_popup->GetButtonFunction(i));
        }
        return out;
    }
    // Taps the button that carries the function.
    void Press(int nFunction)
    {
        for (int i = 0; i < CPopUp3Page::kButtons; ++i) {
            if (m_popup->GetButtonFunction(i) == nFunction) {
                TapPage(103, 1000u * static_cast<unsigned>(i + 1));
                return;
            }
        }
        ADD_FAILURE() << "no button carries " << nFunction;
    }
    // Opens the member menu, the first of the two modes; the appoint list is the other. The parent
    // is the page the flow goes back to afterwards, and tests that never return to a page pass
    // null.
    void OpenOn(uint32_t id, const char* name, vx::ui::Dialog* parent)
    {
        m_popup->Open(CPopUp3Page::POPUP3PAGEFROMPAGE_MEMBER, id, name, parent);
    }

    // As a plain member this is built before SetUp runs, so the two tables are already replaced
    // when the base set-up starts. The hall fixture further down needs the opposite order.
    SampleTablesOverride m_tables{{{"unionmempower.csv", kUnionRights}, {"unionbuildingupgrade.csv", kUnionBuildings}}};
    CPopUp3Page* m_popup = nullptr;
    CMyGameUnionInfoPage* m_mine = nullptr;
    CMyTrainUnionInfoPage* m_train = nullptr;
    CMsgBoxPage* m_box = nullptr;
};

TEST_F(UnionPopupTest, OffersFollowTheRightsAndTheFriendList)
{
    // Befriended before the loop, so the friend list is the same in all cases and only the one
    // that targets 7002 loses function 2.
    m_main->AddFriend(true, 30, 7002, 1, 0, "Cira", 100);
    struct Case {
        const char* what;
        int own;
        uint32_t target;
        std::vector<int> functions;
    } cases[] = {
        {"a vice leader over a member: all four", 4, 7001, {1, 2, 3, 4}},
        {"a friend has no add button; the others move up", 4, 7002, {1, 3, 4}},
        {"the leader is out of a vice leader's reach", 4, 7003, {1, 2}},
        {"an equal position: nothing beyond chat and friend", 4, 7004, {1, 2}},
        {"a member not in the own union's list: no appoint, no kick", 4, 9999, {1, 2}},
        {"an ordinary member appoints and kicks no one", 1, 7001, {1, 2}},
    };
    // Offers 3 and 4 come from the rights row of the target and the column of the player's
    // position. Position 4 over Bram reads row 1, where its flags are 1; over Edda it reads row 4,
    // where they are 0, so an equal is out of reach. For an ordinary member, row 1 has both
    // general powers at 0.
    for (const Case& c : cases) {
        m_main->GetUnionInfo().nPosition = c.own;
        OpenOn(c.target, "x", nullptr);
        ASSERT_TRUE(m_popup->IsVisible()) << c.what;
        EXPECT_EQ(c.functions, Functions()) << c.what;
        EXPECT_EQ(hud::Text(30561), std::string(m_popup->GetControl(1000)->GetWindowText())) << c.what;
        // The pop-up is reused from case to case, so a button shown for the four offers of the
        // first case has to be hidden again when the next one has three.
        for (size_t i = c.functions.size(); i < 8; ++i) {
            EXPECT_FALSE(m_popup->GetControl(1000u * static_cast<unsigned>(i + 1))->IsVisible()) << c.what << i;
        }
    }
    // Still open from the last case; hidden first, so that the check below can tell whether Open
    // showed it.
    m_popup->ShowWindow(false);
    OpenOn(4242, "Hero", nullptr);
    EXPECT_FALSE(m_popup->IsVisible()) << "the player's own row opens nothing";
}

TEST_F(UnionPopupTest, AppointListsThePositionsButTheCurrentAndAsksBeforeSending)
{
    m_main->GetUnionInfo().nPosition = 5;
    // The list row follows the new position. Left at 4, the player would be counted beside Edda
    // and the button would read (2/1).
    m_mine->m_vMemberList[0].nPositionType = 5;
    OpenOn(7002, "Cira", m_train);
    Press(CPopUp3Page::POPUP2FUNCTION_APPOINT);
    EXPECT_TRUE(m_popup->IsVisible()) << "the same pop-up turns into the list";
    EXPECT_EQ(CPopUp3Page::POPUP3PAGEFROMPAGE_APPOINT, m_popup->GetMode());
    // Function 10 - p stands for position p: 5, 6, 7 and 9 are positions 5, 4, 3 and 1, and the
    // absent 8 is position 2.
    EXPECT_EQ((std::vector<int>{5, 6, 7, 9}), Functions()) << "position 2, the member's own, is not offered";
    EXPECT_TRUE(Sent().empty()) << "appoint alone sends nothing";
    // Position 4 holds Edda alone (Hero leads now), its maximum 1 at hall level 2.
    EXPECT_EQ(std::string(hud::Text(30537)) + "(1/1)", m_popup->GetControl(2000)->GetWindowText());
    EXPECT_EQ(std::string(hud::Text(30540)) + "(0/2)", m_popup->GetControl(3000)->GetWindowText());
    // Position 1 has no maximum in the building table, and its button shows the plain text without
    // a count.
    EXPECT_EQ(hud::Text(30565), std::string(m_popup->GetControl(4000)->GetWindowText()));

    // Edda fills the single place of position 4, so the answer is a box with OK alone, not a
    // question that could lead to a command.
    Press(CPopUp3Page::POPUP2FUNCTION_SET4);
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(hud::Text(30570), m_box->m_strText) << "a full position is refused before anything is sent";
    EXPECT_EQ(EMSG_OK, m_box->GetType());
    EXPECT_FALSE(m_popup->IsVisible());
    m_box->Close();

    // Position 5 is always asked, though it is full.
    for (int p : {5, 1}) {
        // Each choice hides the pop-up, so every round opens it again, this time directly in
        // appoint mode without passing through the member menu.
        m_popup->Open(CPopUp3Page::POPUP3PAGEFROMPAGE_APPOINT, 7002, "Cira", m_train);
        // Turns the position into its function: position 5 gives 5, position 1 gives 9.
        Press(10 - p);
        ASSERT_TRUE(m_box->IsVisible()) << p;
        EXPECT_EQ(Formatted(30568, "Cira", hud::Text(p == 5 ? 30536 : 30538)), m_box->m_strText) << p;
        ForgetSent();
        // Control 1002 is the yes button of the box; 1003, used in the kick test, is the no
        // button.
        TapPage(10, 1002);
        const std::vector<std::string> sent = SentOf(155);
        ASSERT_EQ(1u, sent.size()) << p;
        // Six bytes of head, then the position at 6 and the member id at 10, four bytes each: 6 +
        // 4 + 4 = 14.
        EXPECT_EQ(14u, sent[0].size());
        EXPECT_EQ(static_cast<uint32_t>(p), LE32(sent[0], 6));
        EXPECT_EQ(7002u, LE32(sent[0], 10));
    }
}

TEST_F(UnionPopupTest, KickAsksWithTheNameAndPosition)
{
    // Shown beforehand, so that its visibility after the refusal says something about the way back
    // from the box.
    m_train->ShowWindow(true);
    OpenOn(7001, "Bram", m_train);
    Press(CPopUp3Page::POPUP2FUNCTION_KICK);
    EXPECT_FALSE(m_popup->IsVisible());
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(Formatted(30569, "Bram", hud::Text(30538)), m_box->m_strText);
    ForgetSent();
    TapPage(10, 1003);
    EXPECT_TRUE(SentOf(154).empty()) << "no sends nothing";
    EXPECT_TRUE(m_train->IsVisible()) << "the box returns to the page that opened the pop-up";

    // The whole path is walked again, because the pop-up closed on the first kick and the box on
    // its answer.
    OpenOn(7001, "Bram", m_train);
    Press(CPopUp3Page::POPUP2FUNCTION_KICK);
    ForgetSent();
    TapPage(10, 1002);
    const std::vector<std::string> sent = SentOf(154);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(14u, sent[0].size());
    // The kick command is as long as the appoint command, but here the member id comes first, at
    // 6, where appoint has the position.
    EXPECT_EQ(7001u, LE32(sent[0], 6));
}

TEST_F(UnionPopupTest, ChatKeepsTheTrainingPageAndClosesTheOwnUnionPage)
{
    struct Case {
        const char* what;
        bool fromTraining;
    } cases[] = {{"from the training page", true}, {"from the own-union page", false}};
    for (const Case& c : cases) {
        // The two page types are unrelated to each other, so the conditional needs one side cast
        // to the common base before it has a type.
        vx::ui::Dialog* parent = c.fromTraining ? static_cast<vx::ui::Dialog*>(m_train) : m_mine;
        parent->ShowWindow(true);
        OpenOn(7001, "Bram", parent);
        Press(CPopUp3Page::POPUP2FUNCTION_CHAT);
        EXPECT_TRUE(m_pInterface->GetChatRoomPage()->IsVisible()) << c.what;
        EXPECT_EQ(c.fromTraining, parent->IsVisible()) << c.what;
        // Chat room and parent are both put away, so the next case does not find a page shown by
        // this one.
        m_pInterface->GetChatRoomPage()->Close();
        parent->ShowWindow(false);
    }
}

TEST_F(UnionPopupTest, AddFriendSendsTheNameAndNotifies)
{
    OpenOn(7001, "Bram", nullptr);
    Press(CPopUp3Page::POPUP2FUNCTION_FRIEND);
    const std::vector<std::string> sent = SentOf(31);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(86u, sent[0].size());
    // The name is text ending in a zero byte, starting at 38; reading it through c_str() stops at
    // that byte and leaves out the padding up to the last value at 82, which ends the 86 bytes.
    EXPECT_EQ("Bram", std::string(sent[0].c_str() + 38));
    EXPECT_EQ(0u, LE32(sent[0], 82));
    EXPECT_TRUE(Prompted(30470));
    EXPECT_FALSE(m_popup->IsVisible());
}

// The menu is the front pop-up: the back key closes it and gives the pop-up
// back to the union page, which keeps its members and stays shown.
TEST_F(UnionPopupTest, TheBackKeyClosesTheMenuAndKeepsTheUnionPage)
{
    // Makes the union page the front pop-up first. The menu then opens on top of it, and the
    // manager has something to return to when the menu closes.
    m_mine->BeginPopup();
    Tick(400);
    OpenOn(7001, "Bram", m_mine);
    ASSERT_TRUE(m_popup->IsVisible());
    EXPECT_EQ(m_popup, vx::ui::Manager::GetInstance()->GetPopUpDialog());
    // Only the flag is set here; the key is handled during the tick that follows.
    m_pManager->m_bBackKeyPending = true;
    Tick(400);
    EXPECT_FALSE(m_popup->IsVisible());
    EXPECT_TRUE(m_mine->IsVisible());
    // Closing the menu must not close the page below it along the way: its five rows are still
    // there and it is the front pop-up again.
    EXPECT_EQ(5u, m_mine->m_vMemberList.size());
    EXPECT_EQ(m_mine, vx::ui::Manager::GetInstance()->GetPopUpDialog());
}

// The menu is the front pop-up, so it takes every touch: one inside it keeps
// it, one outside closes it and raises the union page again.
TEST_F(UnionPopupTest, ATapOutsideTheMenuClosesIt)
{
    m_mine->BeginPopup();
    Tick(400);
    OpenOn(7001, "Bram", m_mine);
    ASSERT_EQ(m_popup, vx::ui::Manager::GetInstance()->GetPopUpDialog());
    // The rectangle is copied while the menu is open, as both taps are measured from it and the
    // second one closes it.
    const RECTF rc = *m_popup->GetRect();
    const float y = (rc.top + rc.bottom) / 2.0f;
    // Taps by raw position, since a point beside the menu belongs to none of its controls. Press
    // and release are a tick apart, so the manager sees them in separate frames, and y stays at
    // mid-height so that x alone decides inside or outside.
    auto tap = [&](float x) {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(400);
    };
    // Three units inside the left edge, on the frame; the second tap lies 60 units beyond the
    // right edge. With edges at 100 and 300 these would be x = 103 and x = 360.
    tap(rc.left + 3.0f);
    EXPECT_TRUE(m_popup->IsVisible()) << "a tap on the menu's frame keeps it";
    tap(rc.right + 60.0f);
    EXPECT_FALSE(m_popup->IsVisible()) << "a tap beside the menu closes it";
    EXPECT_TRUE(m_mine->IsVisible());
    EXPECT_EQ(m_mine, vx::ui::Manager::GetInstance()->GetPopUpDialog());
}

// ---- Training union ----

const char* const kTrainLevels = "training\nID,powerlimit\n1,500\n2,1000\n3,2000\n";

// Fixture for the training-union page on a fixed server time of 1700000000, from which the time
// left and the hours away are worked out. The page starts with no members and no records, and the
// clock pair is saved before it is changed.
class TrainUnionPageTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_main->SetName("Hero");
        m_page = m_pInterface->GetMyTrainUnionInfoPage();
        m_page->ClearUnionRecord();
        m_page->ClearUnionMemberInfo();
        m_savedServerTime = m_pManager->m_dwServerTimeAtSync;
        m_savedLocalTime = m_pManager->m_dwLocalTimeAtSync;
        SetServerTime(1700000000u);
        ForgetSent();
    }
    void TearDown() override
    {
        m_page->Close();
        m_page->ClearUnionRecord();
        m_pInterface->GetPopUp3Page()->ShowWindow(false);
        // The server clock goes back as it was: later suites read it.
        m_pManager->m_dwServerTimeAtSync = m_savedServerTime;
        m_pManager->m_dwLocalTimeAtSync = m_savedLocalTime;
        ItemsPageTest::TearDown();
    }
    uint32_t m_savedServerTime = 0;
    uint32_t m_savedLocalTime = 0;
    // The server time is kept as a pair: the time at the last sync and the local second at which
    // that sync took place. Writing both together makes the server clock read t now and run on
    // from there; setting the first alone would add whatever local time had passed since the old
    // sync.
    void SetServerTime(uint32_t t)
    {
        m_pManager->m_dwServerTimeAtSync = t;
        m_pManager->m_dwLocalTimeAtSync = static_cast<uint32_t>(cc::clock::NowMicros() / 1000000);
    }
    // The header with the training level and the end time in its detail block.
    CMyGameUnionInfoPage::tagMyGameUnionInfo Header(uint32_t level, uint32_t endTime, int32_t actions = 0)
    {
        CMyGameUnionInfoPage::tagMyGameUnionInfo h;
        h.strName = "Trainees";
        h.dwLevel = level;
        // The detail block is raw bytes, so its values are copied in by offset: the end time at
        // 64, the actions at 68. In the info message the same block begins at 474, which is why
        // the opening test writes the end time at 474 + 64.
        std::memcpy(h.byMemberInfo + 64, &endTime, 4);
        std::memcpy(h.byMemberInfo + 68, &actions, 4);
        return h;
    }
    // Setting the info is what shows the page, so no Open and no answer from the peer are needed.
    // The default end lies 90000 seconds ahead, one day and one hour. The assertion leaves only
    // this helper, so a caller still goes on after a failure.
    void Show(uint32_t level = 1, uint32_t end = 1700090000u)
    {
        m_page->SetMyUnionInfo(Header(level, end));
        ASSERT_TRUE(m_page->IsVisible());
    }
    std::string TextOf(unsigned int id) { return m_page->GetControl(id)->GetWindowText(); }
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        for (const Member& m : m_page->m_vMemberList) out.push_back(m.strName);
        return out;
    }
    // Hands a message to the game core as if it had arrived from the server. The parser takes a
    // pointer to non-const data, so it works on a copy and the test's message stays as built.
    void Feed(const MsgBytes& m)
    {
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }

    SampleTablesOverride m_tables{{{"trainpowerconfig.csv", kTrainLevels}}};
    CMyTrainUnionInfoPage* m_page = nullptr;
};

// Opening only asks; the page appears when the info has come in. The three requests are checked in
// their order by the message number in byte 1.
TEST_F(TrainUnionPageTest, OpenAsksThreeTimesAndShowsOnTheInfo)
{
    m_page->Open();
    EXPECT_FALSE(m_page->IsVisible()) << "the page waits for the info";
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ(117, static_cast<uint8_t>(sent[0][1]));
    EXPECT_EQ(10u, sent[0].size());
    // The cast is needed because plain char may be signed: 149 would then read as a negative
    // number and never match.
    EXPECT_EQ(149, static_cast<uint8_t>(sent[1][1]));
    EXPECT_EQ(552u, sent[1].size());
    EXPECT_EQ(156, static_cast<uint8_t>(sent[2][1]));
    EXPECT_EQ(18u, sent[2].size());
    // The 18 bytes are the six of the head and twelve of body, all zero.
    EXPECT_EQ(std::string(12, '\0'), sent[2].substr(6));

    // The training info through the game core's handler.
    MsgBytes info(149, 552);
    // The level goes in at 454 and the count at 462; the page's text 5000 shows both, here 2 and
    // 9.
    info.u32(454, 2).u32(458, 1).u32(462, 9).u32(474 + 64, 1700090000u);
    Feed(info);
    ASSERT_TRUE(m_page->IsVisible());
    EXPECT_EQ(Formatted(100181, 2, 9), TextOf(5000));
    EXPECT_EQ(2u, m_page->m_info.dwLevel);
}

TEST_F(TrainUnionPageTest, MembersPageByEightInTheirOrder)
{
    Show();
    const int away = 1700000000 - 5400;
    for (const Member& m :
         {UnionMember(7001, "Bram", 1, 30, 5), UnionMember(7002, "Cira", 1, 30, 5, false, away),
          UnionMember(7003, "Abe", 1, 30, 5), UnionMember(7004, "Dara", 3, 10, 0), UnionMember(7005, "Edda", 1, 40, 0),
          UnionMember(7006, "Fenn", 1, 30, 9), UnionMember(4242, "Hero", 1, 20, 0),
          UnionMember(7007, "Gale", 5, 50, 0, false, 1700000000 - 3 * 86400), UnionMember(7008, "Hale", 1, 1, 0)}) {
        m_page->SetUnionMemberInfo(m);
    }
    // Traced: Dara leads with position 3, Edda with level 40, Fenn with second value 9. Bram and
    // Abe tie at 30 and 5, so the greater name goes first, then Hero at 20 and Hale at 1. Gale and
    // Cira are offline and come last in spite of Gale's position 5.
    m_page->SortMemberList();
    // Online first; then position, level, second value; then the greater name.
    EXPECT_EQ((std::vector<std::string>{"Dara", "Edda", "Fenn", "Bram", "Abe", "Hero", "Hale", "Gale", "Cira"}),
              Names());
    EXPECT_EQ(Formatted(30555, 2), m_page->m_vMemberList[8].strSceneText) << "90 minutes away read as 2 hours";
    EXPECT_EQ(Formatted(30555, 72), m_page->m_vMemberList[7].strSceneText) << "three days read as 72 hours";
    // A listed id takes the new values.
    m_page->SetUnionMemberInfo(UnionMember(7001, "Bram", 1, 31, 5));
    // Still nine, not ten: an id already in the list is updated in place.
    EXPECT_EQ(9u, m_page->m_vMemberList.size());

    TapPage(112, 4001);
    EXPECT_EQ(1, m_page->GetView());
    // Nine members by eight make two pages. The page text follows a tap at once, while the row
    // texts are read after a tick, which fills them.
    EXPECT_EQ("1/2", TextOf(6301));
    Tick(16);
    EXPECT_EQ("7004", TextOf(6200)) << "the row carries the member id";
    TapPage(112, 6302);
    Tick(16);
    EXPECT_EQ("2/2", TextOf(6301));
    EXPECT_EQ("7002", TextOf(6200)) << "the ninth alone";
    EXPECT_EQ("", TextOf(6201));
    TapPage(112, 6302);
    EXPECT_EQ("2/2", TextOf(6301)) << "no turn past the end";
    TapPage(112, 6201);
    EXPECT_FALSE(m_pInterface->GetPopUp3Page()->IsVisible()) << "a row without a member selects nothing";
    // Two taps back from page 2: the second finds the first page and must stay there.
    TapPage(112, 6300);
    TapPage(112, 6300);
    EXPECT_EQ("1/2", TextOf(6301));
    // The rows must hold the first page again before one is tapped; row 6201 is then the second
    // member, Edda.
    Tick(16);
    TapPage(112, 6201);
    CPopUp3Page* popup = m_pInterface->GetPopUp3Page();
    ASSERT_TRUE(popup->IsVisible()) << "a member row opens the member pop-up";
    EXPECT_EQ(7005u, popup->GetTargetID());
    EXPECT_EQ("Edda", popup->GetTargetName());
}

TEST_F(TrainUnionPageTest, OwnRowIsDrawnInItsColour)
{
    Show();
    // Offline on purpose: it puts the player below Bram in spite of the higher level, so the own
    // row is 6201, and it shows that being offline does not take the colour away.
    m_page->SetUnionMemberInfo(UnionMember(4242, "Hero", 1, 20, 0, false, 1700000000));
    m_page->SetUnionMemberInfo(UnionMember(7001, "Bram", 1, 10, 0));
    m_page->SortMemberList();
    TapPage(112, 4001);
    Tick(16);
    // Counts the pixels of a row that lie within 12 of the colour d4 7c 25 in all three channels.
    // Blended glyph edges fall outside, so the check asks for more than ten matches and not for an
    // exact number.
    auto countOwn = [&](unsigned int row) {
        const RECTF rc = hud::Rect(m_page, row);
        int n = 0;
        for (const Rgba& p : ReadDesignRect(rc.left, rc.top, rc.right, rc.bottom)) {
            n += std::abs(p.r - 0xd4) < 12 && std::abs(p.g - 0x7c) < 12 && std::abs(p.b - 0x25) < 12;
        }
        return n;
    };
    EXPECT_EQ(0, countOwn(6200)) << "Bram's row is black";
    EXPECT_GT(countOwn(6201), 10) << "the player's row is in its colour though offline";
}

TEST_F(TrainUnionPageTest, TimeLeftAndNeededPower)
{
    const std::string d = hud::Text(30592), h = hud::Text(30593), m = hud::Text(30594);
    struct Case {
        const char* what;
        int64_t left;
        std::string text;
    } cases[] = {
        {"1 d 2 h 5 min 30 s", 86400 + 7200 + 330, "1" + d + "02" + h + "06" + m},
        {"eight days: hours and minutes 0", 8 * 86400 + 3700, "8" + d + "00" + h + "00" + m},
        {"ended", -5, "0" + d + "00" + h + "00" + m},
        {"59 minutes 30 s stays below the hour", 3570, "0" + d + "00" + h + "59" + m},
    };
    for (const Case& c : cases) {
        m_page->SetMyUnionInfo(Header(1, static_cast<uint32_t>(1700000000 + c.left)));
        // Set again for each case, since ticks move the clock on. The text is worked out in the
        // tick below, so the time left is exactly the case's value then.
        SetServerTime(1700000000u);
        Tick(16);
        // Minutes round up: 330 seconds are five and a half minutes and read 06. The rounding
        // stops at 59, so 3570 seconds do not become 60 minutes. A past end reads as zero
        // throughout, not as a negative time.
        EXPECT_EQ(c.text, TextOf(5301)) << c.what;
    }
    struct Power {
        const char* what;
        uint32_t level;
        int power;
        std::string text;
        uint32_t color;
    } powers[] = {
        {"level 10: no number", 10, 0, hud::Text(30595), 0xff00ff00u},
        {"reached", 1, 1000, std::string("1000") + hud::Text(30595), 0xff00ff00u},
        {"below", 2, 1999, std::string("2000") + hud::Text(30013), 0xffff0000u},
    };
    for (const Power& p : powers) {
        // The power is stored before the info is set, because the texts are read right after that
        // with no tick between.
        m_main->SaveVarInt("PLAYER_POWER", p.power);
        m_page->SetMyUnionInfo(Header(p.level, 1700090000u));
        // The number needed comes from the row after the current level: level 1 shows the 1000 of
        // row 2, level 2 the 2000 of row 3, and level 10 has no row 11, so no number appears.
        // Equal power counts as reached; 1999 of 2000 does not.
        EXPECT_EQ(p.text, TextOf(5101)) << p.what;
        EXPECT_EQ(p.color, m_page->GetControl(5101)->GetTextColor()) << p.what;
        EXPECT_EQ(std::to_string(p.power), TextOf(5201)) << p.what;
    }
}

TEST_F(TrainUnionPageTest, RecordsKeepTheNewestHundredAndAreAskedAfresh)
{
    // 101 records a minute apart, each newer than the one before, so the newest stands in front
    // and "event 0" is the one to go.
    for (uint32_t i = 0; i < 101; ++i) m_page->SetUnionRecord(1700000000u + i * 60, ("event " + std::to_string(i)).c_str());
    m_page->SetUnionRecord(1700000000u, "");
    Show();
    ASSERT_EQ(100u, m_page->m_vRecord.size()) << "the oldest is dropped, the empty text ignored";
    EXPECT_EQ("event 100", m_page->m_vRecord.front().strText);
    EXPECT_EQ("event 1", m_page->m_vRecord.back().strText);
    EXPECT_EQ(10, static_cast<int>(m_page->m_vRecord.front().strDate.size())) << "month and day in two digits";

    // Drawn without any member listed.
    TapPage(112, 4002);
    // A hundred records by eight are twelve full pages and one of four.
    EXPECT_EQ("1/13", TextOf(6301));
    Tick(16);
    const RECTF row = hud::Rect(m_page, 6200);
    int dark = 0;
    // Dark pixels show that text was really drawn in the row, where the page count alone would
    // pass with empty rows.
    for (const Rgba& p : ReadDesignRect(row.left, row.top, row.right, row.bottom)) dark += p.r < 60 && p.g < 60 && p.b < 60;
    EXPECT_GT(dark, 20) << "the newest record's texts";

    // Asking again brings the records afresh: they do not double.
    m_page->Close();
    m_page->Open();
    for (uint32_t i = 0; i < 3; ++i) m_page->SetUnionRecord(1700000000u + i, "again");
    // Closing hid the page and Open only asks, so the info is given again to show it.
    Show();
    EXPECT_EQ(3u, m_page->m_vRecord.size());
}

TEST_F(TrainUnionPageTest, ViewsAndTheExerciseChoice)
{
    Show();
    struct Step {
        unsigned int tap;
        int view;
        std::vector<unsigned int> shown, hidden;
    } steps[] = {
        {5900, 3, {3003, 8001, 8002}, {4000, 5000, 4100, 5800}},
        {1000, 0, {4000, 5000, 5301, 5902}, {3003, 4100, 5800}},
        {5901, 4, {3003, 3100}, {4000, 8001}},
        {1000, 0, {5000}, {3100}},
    };
    // The steps build on each other: each tap starts from the view the former one left, so their
    // order matters. Control 1000 leads from either sub-view back to view 0.
    for (const Step& s : steps) {
        TapPage(112, s.tap);
        EXPECT_EQ(s.view, m_page->GetView()) << s.tap;
        for (unsigned int id : s.shown) EXPECT_TRUE(m_page->GetControl(id)->IsVisible()) << s.tap << " " << id;
        for (unsigned int id : s.hidden) EXPECT_FALSE(m_page->GetControl(id)->IsVisible()) << s.tap << " " << id;
    }
    // The same back control, now pressed on view 0, where there is nothing left to go back to.
    TapPage(112, 1000);
    EXPECT_FALSE(m_page->IsVisible()) << "back on the info view closes";
    EXPECT_TRUE(m_page->m_vMemberList.empty());
}

// ---- Union hall ----

const char* const kHallKinds =
    "donations\nID,type_name,imagesetid,iconid,viplevel,consumemoney,consumediamond,addunioncontributevalue,"
    "addunionmoney\n"
    "0,186923,0,30,0,1000,0,10,100\n"
    "1,186924,0,184,0,0,0,5,50\n"
    "2,186925,0,29,0,0,50,30,300\n"
    "3,186926,0,29,6,0,10,100,1000\n";

// Fixture for the union hall with 5000 money, 20 gold and no donation made today. That affords
// kind 0 at 1000 money and the free kind 1, but not kind 2 at 50 gold; kind 3 costs only 10 gold,
// so nothing but its VIP level holds it back.
class UnionHallPageTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        // After the base set-up, which reads the sample tables.
        m_tables.emplace(std::vector<std::pair<std::string, std::string>>{{"unionhalldonate.csv", kHallKinds}});
        m_hall = m_pInterface->GetUnionHallPage();
        m_main->GetPlayerProperty().money = 5000;
        m_main->GetPlayerProperty().gold = 20;
        m_main->SaveVarInt("bulid_donate_num", 0);
        m_hall->Open();
        // One tick with the page open brings the buttons up to date; what opening sent or prompted
        // is then forgotten.
        Tick(16);
        ForgetSent();
        ForgetPrompts();
    }
    void TearDown() override
    {
        // The page closes while the test's table is still in place; the override ends next, before
        // the base tear-down, in the reverse order of the set-up.
        m_hall->Close();
        m_tables.reset();
        ItemsPageTest::TearDown();
    }
    // The button of kind k is control 3000 + k.
    bool Enabled(int kind) { return dynamic_cast<vx::ui::Button*>(m_hall->GetControl(3000u + kind))->IsEnable(); }
    void Feed(const MsgBytes& m)
    {
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }

    // Optional so that the override can be built inside SetUp, after the base has run, and ended
    // inside TearDown instead of with the fixture.
    std::optional<SampleTablesOverride> m_tables;
    CUnionHallPage* m_hall = nullptr;
};

TEST_F(UnionHallPageTest, KindsAreGatedByVipCostAndTheDay)
{
    EXPECT_TRUE(m_hall->GetKind(0).bAllowed);
    EXPECT_FALSE(m_hall->GetKind(3).bAllowed) << "VIP 6 needed";
    EXPECT_EQ((std::vector<bool>{true, true, false, false}),
              (std::vector<bool>{Enabled(0), Enabled(1), Enabled(2), Enabled(3)}))
        << "the gold kind costs more than the player has; the VIP kind is grey";

    TapPage(59, 3001);
    const std::vector<std::string> sent = SentOf(162);
    ASSERT_EQ(1u, sent.size()) << "the free kind is donated";
    // Six bytes of head and three values of four bytes each.
    EXPECT_EQ(18u, sent[0].size());
    EXPECT_EQ(1u, LE32(sent[0], 6));
    EXPECT_EQ(1u, LE32(sent[0], 10));
    EXPECT_EQ(0u, LE32(sent[0], 14));
    EXPECT_TRUE(m_hall->IsVisible()) << "the page stays open";

    // With the day's count at 1 even the free kind 1 goes grey, so the limit does not depend on
    // cost. The buttons take it up on the next tick.
    m_main->SaveVarInt("bulid_donate_num", 1);
    Tick(16);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(Enabled(k)) << "one donation a day: " << k;
}

TEST_F(UnionHallPageTest, ShortOrDonatedRefusalsSendNothing)
{
    struct Case {
        const char* what;
        int kind, donated, text;
    } cases[] = {
        {"already donated", 1, 1, 39909}, {"money short", 0, 0, 39910}, {"gold short", 2, 0, 39911}};
    // Below the 1000 of kind 0. The donated case uses the free kind 1, so that only the day's
    // count can refuse it, and the gold case has 20 against 50.
    m_main->GetPlayerProperty().money = 500;
    for (const Case& c : cases) {
        m_main->SaveVarInt("bulid_donate_num", c.donated);
        // Cleared per case, so a prompt from the case before cannot satisfy this one.
        ForgetPrompts();
        // The button would be disabled: the answer of the page's own check.
        dynamic_cast<vx::ui::Button*>(m_hall->GetControl(3000u + c.kind))->Enable(true);
        vx::ui::Button* b = dynamic_cast<vx::ui::Button*>(m_hall->GetControl(3000u + c.kind));
        // The click is planted and handled directly, without a tick: a tick would turn the button
        // grey again before the page's own check was reached.
        b->m_bClicked = true;
        m_hall->HandleInput();
        EXPECT_TRUE(Prompted(c.text)) << c.what;
        EXPECT_TRUE(SentOf(162).empty()) << c.what;
    }
}

TEST_F(UnionHallPageTest, AFundsChangeSparklesOnlyWhileOpen)
{
    // The value at 6 chooses the effect: 9 starts effect 1 and 5 starts effect 0, each counted on
    // its own.
    Feed(MsgBytes(162, 18).u32(6, 9).i32(10, 700));
    EXPECT_EQ(1, m_hall->m_nEffectStarts[1]);
    EXPECT_EQ(0, m_hall->m_nEffectStarts[0]);
    Feed(MsgBytes(162, 18).u32(6, 5).i32(10, 40));
    EXPECT_EQ(1, m_hall->m_nEffectStarts[0]);
    m_hall->Close();
    Feed(MsgBytes(162, 18).u32(6, 9).i32(10, 900));
    EXPECT_EQ(1, m_hall->m_nEffectStarts[1]) << "closed: nothing plays";
    m_hall->StartPartSystem(2);
    // Both counters stand at 1, so the sum less one is 1: asking for effect 2 has moved neither of
    // them.
    EXPECT_EQ(1, m_hall->m_nEffectStarts[0] + m_hall->m_nEffectStarts[1] - 1);
}

}  // namespace
