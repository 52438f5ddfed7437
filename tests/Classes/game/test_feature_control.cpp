// Connection control, reward and activity messages fed to the game manager as
// bytes built here: the line switch, forced offline, login lock, update and
// closed-creation boxes, scene guides off; purchase, gift-code, prayer, daily
// task, point gift and arena rewards; activity records and the open list; and
// damaged forms of every counted or sized message.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GameTestSupport.h"
#include "SceneMsgSupport.h"
#include "interface/activities/ConversionCodePage.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/DailyTaskPage.h"
#include "interface/activities/PrayPage.h"
#include "interface/activities/RewardPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/arena/TheArenaRewardPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/framework/SystemPage.h"
#include "interface/hud/MainScenePage.h"
#include "interface/items/ShoppingMallPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "support/user_default/CCUserDefault.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

namespace {

// Each case builds a raw message with MsgBytes, hands it to the game manager's own parser through
// Parse, then reads back what changed: manager tables, page fields, queued prompts, the message
// box or the send queue. The fixture first supplies a main player, a scene, the main-loop state
// and a plain connection, so the handlers find what they work on. The manager and its pages
// outlive a case, so shared tables are emptied before and after it, and cases that leave marks on
// a page put them back. The aliases further down name the same fixture again to group cases by
// subject.
class FeatureMsgTest : public GameTest {
protected:
    void SetUp() override
    {
        // The manager and interface pointers come from the base class, so its set-up has to run
        // before the first use below.
        GameTest::SetUp();
        // The activity tables live in the one game manager: start each case empty.
        m_pManager->m_mapActivity.clear();
        // Records and open ids are two separate tables; clearing just one would let an earlier
        // case decide whether an activity counts as known or open.
        m_pManager->m_setOpenActivity.clear();
        m_pPlayer = new CPlayer();
        m_pManager->SetMainPlayer(m_pPlayer);
        m_pScene = CScene::CreateScene(1000);
        m_pScene->SetConnect(false);
        m_pManager->SetCurrentScene(m_pScene);
        m_pManager->m_eGameState = E_MAINLOOP;
        // A pop-up left by an earlier case would still be the current dialog, and the gift-code
        // case compares that dialog directly.
        vx::ui::Manager::GetInstance()->EndPopup();
        ConnectPlain();
        // Set after connecting, so anything queued up to here is not mistaken for a reply of the
        // handler under test.
        vx::net::g_curSendSize = 0;
        // Known words are put under the ids the handlers look up, so the checks don't depend on
        // the shipped language table. The toast texts 11537, 11544 and 11545 must begin with
        // "code": GiftCodeResults cuts each line at that word.
        SetString(30136, "ok");
        SetString(30137, "no");
        SetString(30140, "notice");
        SetString(11429, "line switched");
        SetString(11527, "you were taken offline");
        SetString(14500, "new resources");
        SetString(14501, "role creation closed");
        SetString(11536, "code accepted");
        SetString(11537, "code used");
        SetString(11544, "code unknown");
        SetString(11545, "code expired");
    }

    void TearDown() override
    {
        // Emptied before the base tears down, while the manager is still there to be used.
        m_pManager->m_mapActivity.clear();
        m_pManager->m_setOpenActivity.clear();
        GameTest::TearDown();
    }

    // The message is taken by value, so the parser gets a writable copy and the caller can send
    // the same message again. The length passed is the real byte count, which is what lets a
    // shortened message reach the handler as short.
    void Parse(MsgBytes m) { m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&m.b[0]), static_cast<int>(m.b.size())); }

    // Lines queued on the prompt page since the last call.
    std::vector<std::string> TakePrompts()
    {
        std::vector<std::string> lines;
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) lines.push_back(p.strText);
        // Emptying the list makes each loop pass see just its own lines; without it, lines of one
        // row would be counted again in the next.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        return lines;
    }

    CMsgBoxPage* Box() { return m_pInterface->GetMsgBoxPage(); }

    // Both objects are handed to the manager and are not deleted by this fixture. A case that
    // makes the manager drop one sets the pointer to null so that nothing uses it afterwards.
    CPlayer* m_pPlayer = nullptr;
    CScene* m_pScene = nullptr;
};

// ---- Connection control ----

using ConnectionControl = FeatureMsgTest;

TEST_F(ConnectionControl, SwitchedLineTakesTheSavedLineAndToasts)
{
    cc::CCUserDefault::sharedUserDefault()->setIntegerForKey("lineid", 7);
    // The message carries 1 while the saved setting holds 7. Expecting 7 afterwards proves that
    // the line comes from the user defaults and not from the message.
    Parse(MsgBytes(249, 14).u32(6, 1));
    EXPECT_EQ(m_pPlayer->GetLineId(), 7);
    const std::vector<std::string> lines = TakePrompts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("line switched"), std::string::npos);
}

TEST_F(ConnectionControl, LoginLockQueuesTheNoticeOfItsId)
{
    struct Case {
        int32_t id;
        const char* text;
    };
    // Id 0 is a real row: the handler looks up its text like that of any other id and does not
    // read zero as "no notice".
    const Case cases[] = {{0, "locked zero"}, {199101, "account locked"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetString(c.id, c.text);
        Parse(MsgBytes(252, 10).i32(6, c.id));
        // Comparing the whole list checks three things at once: exactly one line was queued, it
        // starts with the colour code, and its text is that of the id sent.
        EXPECT_EQ(TakePrompts(), std::vector<std::string>{std::string("#00ccff") + c.text});
    }
}

TEST_F(ConnectionControl, UpdateBoxNoKeepsTheGame)
{
    // Extended messages have their first field at offset 10, plain ones at offset 6, so ten bytes
    // here are a header without a body.
    Parse(MsgBytes::Ext(272, 10));
    ASSERT_TRUE(Box()->IsVisible());
    EXPECT_EQ(Box()->m_strText, "new resources");
    EXPECT_EQ(Box()->GetType(), EMSG_YESNO);
    // The Yes handler is compared by address and not run, because this case goes on to press No
    // and needs the game still running.
    EXPECT_EQ(Box()->m_pfnYes, &OnReturnVerstionUpdate);
    TapPage(10, 1003);
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_EQ(m_pManager->GetGameState(), E_MAINLOOP);
    EXPECT_TRUE(m_pManager->GetClientConnect()->IsConnected());
    EXPECT_EQ(m_pManager->GetMainPlayer(), m_pPlayer);
}

TEST_F(ConnectionControl, ClosedRoleCreationButtonReturnsToTheRolePage)
{
    // The fixture starts in the main loop. Role creation has to be set first, so that E_SELECTROLE
    // at the end shows a step back from there.
    m_pManager->m_eGameState = E_CREATEROLE;
    Parse(MsgBytes::Ext(273, 10));
    ASSERT_TRUE(Box()->IsVisible());
    EXPECT_EQ(Box()->m_strText, "role creation closed");
    EXPECT_EQ(Box()->GetType(), EMSG_OK);
    TapPage(10, 1001);
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_EQ(m_pManager->GetGameState(), E_SELECTROLE);
}

TEST_F(ConnectionControl, ForcedOfflineFreezesThePlayerBehindTheBox)
{
    // In the town first, then with the scene gone.
    for (const bool scene : {true, false}) {
        SCOPED_TRACE(scene ? "in the town" : "without a scene");
        if (!scene) {
            m_pManager->SetCurrentScene(nullptr);
            // The manager no longer holds this scene, so the pointer is cleared and the scene
            // check below runs in the first pass alone.
            m_pScene = nullptr;
        }
        // The box is still open from the first pass; closing it makes the later visibility check
        // prove that this message opened it.
        Box()->Close();
        // A running guide effect and camp 2 are planted so that both have something to lose: the
        // effect must go inactive and the camp must change from 2 to -1.
        m_pManager->OpenTouchButtonEffect("mainscenepage.xml", 1001, 3, 40, 40);
        m_pPlayer->SetCamp(2);
        Parse(MsgBytes(250, 6));
        EXPECT_FALSE(m_pManager->m_touchButton.bActive) << "guides off";
        EXPECT_EQ(m_pPlayer->GetCamp(), -1);
        // The clock jumps by 3,600,000 ms, one hour. A freeze with an ordinary duration would have
        // run out by then.
        vx::time::SetCurTime(vx::time::GetCurTime() + 3600000);
        EXPECT_TRUE(m_pPlayer->IsInCannotMove()) << "frozen without end";
        if (scene) {
            EXPECT_TRUE(m_pScene->IsSleep());
        }
        ASSERT_TRUE(Box()->IsVisible());
        EXPECT_EQ(Box()->m_strText, "you were taken offline");
        EXPECT_EQ(Box()->m_pfnYes, &SERVERUPKEEP);
    }
    // Pressed after the loop and not inside it, because the button leaves the game: the main
    // player is gone and the state is E_VERSIONUPDATE, so a second pass would have nothing to work
    // on.
    TapPage(10, 1001);
    EXPECT_EQ(m_pManager->GetGameState(), E_VERSIONUPDATE);
    EXPECT_EQ(m_pManager->GetMainPlayer(), nullptr);
    EXPECT_EQ(versionupdate::CVersionUpdatePage::GetInstance()->GetState(), 2);
    // The manager has let go of the player at this point, so the fixture's pointer must not be
    // used again.
    m_pPlayer = nullptr;
}

TEST_F(ConnectionControl, ClearAllSceneGuideTurnsEveryGuideDeviceOff)
{
    // Every device is switched on before the call. Otherwise a flag that was off from the start
    // would pass as one that had been cleared.
    m_pManager->m_bTouchMoveGuide = true;
    m_pManager->OpenTouchButtonEffect("mainscenepage.xml", 1001, 3, 40, 40);
    m_pManager->ShowTakeInBagGoodsArrow(2, "gold_bag");
    m_pManager->ShowArrowInPage("mainscenepage.xml", 1001, "tap here");
    m_pManager->SetIsGuideOver(false);
    m_pManager->SetTouchState(true);
    m_pManager->SetGuideState(true);
    m_pManager->SetIsDoingWaitTouchGuide(true);
    // The cast gives 4294967295, the largest duration, so the freeze cannot lapse during the tick
    // below and its end must come from the clearing call.
    m_pPlayer->BeginCannotMove(static_cast<uint32_t>(-1));
    m_pManager->BeginScreenChangeRed(nullptr);
    CMainScenePage* hud = m_pInterface->GetMainScenePage();
    hud->NoticeUseNewSkill(7, 0, 5);
    Tick(16);
    // Read after the tick and before the clearing, so the time stamped on the skill notice can be
    // compared exactly.
    const uint32_t now = vx::time::GetCurTime();

    m_pManager->ClearAllSceneGuide();
    EXPECT_FALSE(m_pManager->m_bTouchMoveGuide);
    EXPECT_FALSE(m_pManager->m_touchButton.bActive);
    EXPECT_EQ(m_pManager->m_touchButton.nValue, 0u);
    EXPECT_TRUE(m_pManager->m_touchButton.strPage.empty());
    // The query needs an output argument, but the check is on its return value, where 0 means that
    // no arrow is shown for the bag.
    int value = 0;
    EXPECT_EQ(m_pManager->GetIsShowTakeUpGoodsInScene(value, "gold_bag"), 0) << "bag arrow";
    EXPECT_FALSE(m_pManager->m_bShowArrow);
    EXPECT_TRUE(m_pManager->m_strArrowText.empty());
    EXPECT_TRUE(m_pManager->GetIsGuideOver());
    EXPECT_EQ(hud->m_nNewSkill, 0u);
    // Clearing leaves 45 in the slot field, not 0, and writes the current time beside it. Code
    // that tests for a cleared notice can't rely on a zero slot.
    EXPECT_EQ(hud->m_nNewSkillSlot, 45u);
    EXPECT_EQ(hud->m_dwNewSkillTime, now);
    EXPECT_FALSE(m_pManager->IsInputDisabled());
    EXPECT_FALSE(m_pManager->GetGuideState());
    EXPECT_FALSE(m_pPlayer->IsInCannotMove());
    EXPECT_FALSE(m_pManager->GetIsDoingWaitTouchGuide());
    EXPECT_FALSE(m_pManager->m_bRedScreen);
}

// ---- Rewards ----

using RewardMsgs = FeatureMsgTest;

TEST_F(RewardMsgs, GiftCodeResults)
{
    // One row per result code: the toasts expected, whether the message box opens, and whether the
    // typed code is wiped from the page.
    struct Case {
        int32_t code;
        std::vector<std::string> toasts;
        bool box;
        bool emptied;
    };
    // Code 0 opens the box and closes the page. Codes 1, 2 and 3 toast, and of these 1 keeps the
    // typed text while 2 and 3 empty it. An unlisted code such as 4 changes nothing the case looks
    // at.
    const Case cases[] = {
        {0, {}, true, false},
        {1, {"code unknown"}, false, false},
        {2, {"code used"}, false, true},
        {3, {"code expired"}, false, true},
        {4, {}, false, false},
    };
    CConversionCodePage* page = m_pInterface->GetConversionCodePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Box()->Close();
        // Each row starts with a typed code and a shown page, because the handler may have wiped
        // the one or closed the other in the row before.
        page->m_strCode = "ABCD-1234";
        page->ShowWindow(true);
        Parse(MsgBytes::Ext(117, 14).i32(10, c.code));
        std::vector<std::string> toasts;
        for (const std::string& line : TakePrompts()) {
            // Anything in front of the word is cut off, so the comparison ignores a colour prefix.
            // A prompt without "code" would make find return npos and substr throw, which fails
            // the case.
            toasts.push_back(line.substr(line.find("code")));
        }
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(Box()->IsVisible(), c.box);
        EXPECT_EQ(page->IsVisible(), !c.box) << "the accepted code closes the page";
        EXPECT_EQ(page->m_strCode.empty(), c.emptied);
    }
}

TEST_F(RewardMsgs, AcceptedCodeBoxButtonPopsTheSystemPageAgain)
{
    CSystemPage* system = m_pInterface->GetSystemPage();
    // The system page is the pop-up first; the accepted code then puts the box in its place, and
    // the box button has to bring this page back.
    system->BeginPopup();
    Parse(MsgBytes::Ext(117, 14).i32(10, 0));
    ASSERT_TRUE(Box()->IsVisible());
    EXPECT_EQ(Box()->m_strText, "code accepted");
    EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), Box());
    TapPage(10, 1001);
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), system);

    // Without the system page shown the button changes nothing.
    system->EndPopup();
    Parse(MsgBytes::Ext(117, 14).i32(10, 0));
    TapPage(10, 1001);
    EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), nullptr);
    EXPECT_FALSE(system->IsVisible());
}

TEST_F(RewardMsgs, PurchaseReplyReachesTheMallOnlyWithAScene)
{
    CShoppingMallPage* mall = m_pInterface->GetShoppingMallPage();
    MsgBytes reply = MsgBytes::Ext(97, 407).i32(10, 1).f32(14, 6.5f).i32(18, 60).text(22, "order-77");
    reply.text(87, "http://127.0.0.1:8080/Pay");
    // The mall waits for offer 1. An answer is taken only if it carries that number at offset 10
    // and has the full length.
    mall->m_nPendingTopUp = 1;
    m_pManager->SetCurrentScene(nullptr);
    MsgBytes copy = reply;
    // Called directly instead of through Parse, because the return value matters here: false says
    // that the answer was refused. The copy keeps the original reply for the accepted send further
    // down.
    EXPECT_FALSE(m_pManager->HandleReqBuyProduct(reinterpret_cast<Cmd::t_NullCmd*>(&copy.b[0]), 407));
    EXPECT_TRUE(mall->IsTopUpPending(1)) << "without a scene the answer is not taken";
    // The first scene was given up above, so a new one is needed before the same reply can be
    // accepted.
    m_pScene = CScene::CreateScene(1000);
    m_pScene->SetConnect(false);
    m_pManager->SetCurrentScene(m_pScene);
    // Shorter than 407 bytes, or for another offer: still pending.
    Parse(MsgBytes::Ext(97, 406).i32(10, 1));
    Parse(MsgBytes::Ext(97, 407).i32(10, 2));
    EXPECT_TRUE(mall->IsTopUpPending(1));
    Parse(reply);
    EXPECT_FALSE(mall->IsTopUpPending(1)) << "the answer is taken once";
    // The page outlives the case, so it goes back to waiting for nothing.
    mall->m_nPendingTopUp = CShoppingMallPage::kNoTopUp;
}

// Builds a prayer result: type at 10, count at 18, then 8-byte entries from 22 with the amount
// first and a second value after it. Two amounts make 22 + 16 = 38 bytes, with the amounts at 22
// and 30. The count always matches the entries here; the damaged forms overwrite it afterwards.
MsgBytes Bless(int32_t type, const std::vector<int32_t>& amounts)
{
    MsgBytes m = MsgBytes::Ext(90, 22 + 8 * amounts.size());
    m.i32(10, type).u32(18, static_cast<uint32_t>(amounts.size()));
    for (size_t i = 0; i < amounts.size(); ++i) m.i32(22 + 8 * i, amounts[i]).i32(26 + 8 * i, 900 + static_cast<int32_t>(i));
    return m;
}

TEST_F(RewardMsgs, PrayerRewardsFlyMoney)
{
    AllowGoodsDrops();
    struct Case {
        const char* name;
        int32_t type;
        std::vector<int32_t> amounts;
        int pending;  // summed money pending, -1 none
    };
    const Case cases[] = {
        {"single: the first entry", 0, {500, 700}, 500},
        {"several: three merge into one", 1, {100, 200, 300}, 600},
        {"another type: none", 2, {100}, -1},
        {"single without entries: none", 0, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that a single drop at the end is known to belong to this row.
        m_pManager->m_vGoodsDropOut.clear();
        const MsgBytes m = Bless(c.type, c.amounts);
        Parse(m);
        // The page keeps one entry per amount even where the drops are merged: {100, 200, 300}
        // gives three entries but one drop of 600. The page list is not emptied between rows, so
        // the 0 expected for type 2, right after that row, also shows that the handler drops old
        // results.
        const size_t entries = c.type == 0 ? (c.amounts.empty() ? 0u : 1u) : c.type == 1 ? c.amounts.size() : 0u;
        EXPECT_EQ(m_pInterface->GetPrayPage()->m_listReward.size(), entries) << "pending prayer results";
        if (c.pending < 0) {
            EXPECT_TRUE(m_pManager->m_vGoodsDropOut.empty());
        } else {
            ASSERT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
            EXPECT_EQ(m_pManager->m_vGoodsDropOut[0].strName, "money");
            EXPECT_EQ(m_pManager->m_vGoodsDropOut[0].nCount, c.pending);
        }
    }
}

// Builds the daily task list: count at 10, then 28-byte records from 14, each holding seven 32-bit
// fields. Field f of record i lies at 14 + 28 * i + 4 * f, so the second task's id is at 42. The
// checks read the first five as id, process, state, star and target.
MsgBytes DailyTasks(const std::vector<std::vector<int32_t>>& tasks)
{
    MsgBytes m = MsgBytes::Ext(270, 14 + 28 * tasks.size());
    m.u32(10, static_cast<uint32_t>(tasks.size()));
    for (size_t i = 0; i < tasks.size(); ++i) {
        for (size_t f = 0; f < tasks[i].size(); ++f) m.i32(14 + 28 * i + 4 * f, tasks[i][f]);
    }
    return m;
}

TEST_F(RewardMsgs, DailyTaskListReplacesTheRolesAndRefreshesShownPages)
{
    // Task 99 is not in the message. If the handler merged instead of replacing, the size check
    // would find three tasks and not two.
    taskItem old;
    old.id = 99;
    m_pPlayer->AddDailyTask(old);
    CTaskPage* tasks = m_pInterface->GetTaskPage();
    CDailyTaskPage* daily = m_pInterface->GetDailyTaskPage();
    CDailyActivityPointPage* points = m_pInterface->GetDailyActivityPointPage();
    daily->ShowWindow(true);
    points->ShowWindow(true);
    tasks->Close();
    // 424242 is a marker no sent task uses. It has to survive on this hidden page and to vanish
    // from the shown point page.
    tasks->m_mapTask[1].id = 424242;
    // Stale rows and no boxes: the refresh rebuilds both from the tables.
    points->m_mapTask[1].id = 424242;
    points->m_mapPointRewards.clear();
    Parse(DailyTasks({{501, 2, 1, 3, 5, 77, 88}, {502, 0, 2, 0, 1, 0, 0}}));
    const auto& held = m_pPlayer->GetDailyTasks();
    ASSERT_EQ(held.size(), 2u);
    const taskItem* first = held.at(501);
    EXPECT_EQ(first->process, 2);
    EXPECT_EQ(first->state, 1);
    EXPECT_EQ(first->star, 3);
    EXPECT_EQ(first->target, 5);
    EXPECT_EQ(held.at(502)->state, 2);
    EXPECT_EQ(tasks->m_mapTask[1].id, 424242) << "hidden, so not rebuilt";
    ASSERT_FALSE(daily->m_mapTask.empty()) << "the shown daily task page rebuilt its rows";
    // Task 502 was sent second but has state 2, so it must be sorted in front of 501 with state 1.
    EXPECT_EQ(daily->m_mapTask.begin()->second.id, 502) << "the complete task first";
    daily->Close();
    bool stale = false;
    bool midday = false;
    // The rows are searched by id because their order on this page is not what the case is about.
    for (const auto& row : points->m_mapTask) {
        stale = stale || row.second.id == 424242;
        midday = midday || row.second.id == 300018;
    }
    EXPECT_FALSE(stale);
    EXPECT_TRUE(midday) << "the built-in stamina row";
    EXPECT_FALSE(points->m_mapPointRewards.empty());
    points->Close();
}

TEST_F(RewardMsgs, PointGiftAndArenaReward)
{
    // The boxes have to be built before an answer can mark one. The answer names 3, so 3 becomes
    // claimed and its neighbour 2 must not.
    m_pInterface->GetDailyActivityPointPage()->ReloadPointRewards();
    Parse(MsgBytes::Ext(286, 18).i32(14, 3));
    EXPECT_TRUE(m_pInterface->GetDailyActivityPointPage()->IsGiftHaveGet(3));
    EXPECT_FALSE(m_pInterface->GetDailyActivityPointPage()->IsGiftHaveGet(2));
    CTheArenaRewardPage* arena = m_pInterface->GetTheArenaRewardPage();
    // The same answer is sent twice, first with the page hidden and then shown, so visibility is
    // the one thing that differs. Its value 4 marks index 2.
    Parse(MsgBytes(58, 14).i32(6, 1).i32(10, 4));
    EXPECT_FALSE(arena->m_bDanClaimed[2]) << "a hidden page takes no answer";
    arena->ShowWindow(true);
    Parse(MsgBytes(58, 14).i32(6, 1).i32(10, 4));
    EXPECT_TRUE(arena->m_bDanClaimed[2]);
    m_pInterface->GetMsgBoxPage()->Close();
    arena->ShowWindow(false);
    // The page keeps its flags after the case, and the first check above needs this one to be
    // false when the case runs again.
    arena->m_bDanClaimed[2] = false;
}

// ---- Activities ----

using ActivityMsgs = FeatureMsgTest;

// Builds an activity message: a 22-byte head with kind, id and body length, then the body. Length
// 0 is the bare announcement. The fixed fields of a body end at 461 + 4 = 465, so below that
// length none are written, and from there on the fifth text fills the rest.
MsgBytes Activity(int32_t kind, int32_t id, uint32_t length, const std::string& fifth = "")
{
    MsgBytes m = MsgBytes::Ext(274, 22 + length);
    m.i32(10, kind).i32(14, id).u32(18, length);
    if (length >= 465) {
        m.text(22, "Dragon hunt").text(22 + 64, "Beat the dragon by noon").u8(22 + 320, 1);
        m.text(22 + 321, "10:00").text(22 + 385, "12:00");
        m.i32(22 + 449, 31).i32(22 + 453, 45).i32(22 + 457, -2).i32(22 + 461, 9);
        // The text is cut to the room left: a length of 470 leaves 5 characters, so "abcdefgh"
        // becomes "abcde". The test for 465 above keeps this unsigned subtraction from wrapping.
        m.text(22 + 465, fifth.substr(0, length - 465));
    }
    return m;
}

TEST_F(ActivityMsgs, AnnouncedRecordIsFetchedOnceAndKept)
{
    // With the counter at 40 the next extended message sent must carry 41, which tells the
    // client's own sequence from the server's 1234.
    vx::net::g_externMsgIncresID = 40;
    MsgBytes announce = Activity(2, 12, 0);
    announce.u32(2, 1234);  // the server's sequence
    Parse(announce);
    const std::vector<std::string> asks = QueuedOf(247, 274);
    ASSERT_EQ(asks.size(), 1u);
    ASSERT_EQ(asks[0].size(), 22u);
    EXPECT_EQ(LE32(asks[0], 2), 41u) << "a new sequence";
    // Bytes 2 to 5 hold the sequence, so the comparison starts behind them: the request repeats
    // the announcement's id, kind and length unchanged.
    EXPECT_EQ(asks[0].substr(6), announce.b.substr(6)) << "otherwise the announce";
    // The announcement stores nothing by itself; the id becomes known when its record arrives.
    EXPECT_TRUE(m_pManager->GetGameNoticeTable().empty());

    Parse(Activity(2, 12, 500, "Bring friends"));
    ASSERT_EQ(m_pManager->GetGameNoticeTable().count(12), 1u);
    const tagActivityC& a = m_pManager->GetGameNoticeTable().at(12);
    EXPECT_EQ(a.nKind, 2);
    EXPECT_EQ(a.nActivityID, 12);
    // The texts are not stored in the order of the message: the first goes to strText2 and the
    // second to strText1.
    EXPECT_EQ(a.strText2, "Dragon hunt");
    EXPECT_EQ(a.strText1, "Beat the dragon by noon");
    EXPECT_TRUE(a.bFlag);
    EXPECT_EQ(a.strText3, "10:00");
    EXPECT_EQ(a.strText4, "12:00");
    EXPECT_EQ(a.nValue1, 31);
    EXPECT_EQ(a.nValue2, 45);
    EXPECT_EQ(a.nValue3, -2);
    EXPECT_EQ(a.nValue4, 9);
    EXPECT_EQ(a.strText5, "Bring friends");

    // A third message for the id, whatever its length, changes nothing.
    vx::net::g_curSendSize = 0;
    // Kind 5 and the text "other" differ from what is stored, so an overwrite would show. Length 0
    // is included because a known id must not be asked for again.
    for (uint32_t length : {0u, 500u, 600u}) {
        MsgBytes again = Activity(5, 12, length, "other");
        Parse(again);
        EXPECT_EQ(m_pManager->GetGameNoticeTable().at(12).nKind, 2) << length;
        EXPECT_EQ(m_pManager->GetGameNoticeTable().at(12).strText5, "Bring friends") << length;
    }
    EXPECT_TRUE(QueuedOf(247, 274).empty());
}

TEST_F(ActivityMsgs, RecordLengths)
{
    struct Case {
        uint32_t length;
        const char* fifth;
        bool stored;
        const char* expect;
    };
    // 465 is the shortest body that holds every fixed field. At 464 the record is dropped, and the
    // empty queue at the end shows that it is not requested again either.
    const Case cases[] = {
        {1, "", false, ""},
        {464, "", false, ""},
        {465, "", true, ""},
        {470, "abc", true, "abc"},
        {470, "abcdefgh", true, "abcde"},  // to the end of the data
    };
    int32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Every row uses a fresh id, 101 to 105. With a repeated id the rule that known records
        // stay as they are would hide the effect of the length.
        Parse(Activity(1, ++id, c.length, c.fifth));
        ASSERT_EQ(m_pManager->GetGameNoticeTable().count(id), c.stored ? 1u : 0u);
        if (c.stored) {
            EXPECT_EQ(m_pManager->GetGameNoticeTable().at(id).strText5, c.expect);
        }
    }
    EXPECT_TRUE(QueuedOf(247, 274).empty());
    // A flag byte of 0 or below is false.
    MsgBytes off = Activity(1, 200, 465);
    // 0x80 is -128 as a signed byte, so a reader that tested for non-zero would wrongly report
    // true.
    off.u8(22 + 320, 0x80);
    Parse(off);
    EXPECT_FALSE(m_pManager->GetGameNoticeTable().at(200).bFlag);
}

// Builds the open list: count at 10 and 4-byte ids from 14, so {3, 7} makes 22 bytes.
MsgBytes OpenList(const std::vector<int32_t>& ids)
{
    MsgBytes m = MsgBytes::Ext(283, 14 + 4 * ids.size());
    m.u32(10, static_cast<uint32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) m.i32(14 + 4 * i, ids[i]);
    return m;
}

TEST_F(ActivityMsgs, OpenListDropsRecordsOfClosedActivities)
{
    Parse(Activity(1, 3, 465));
    Parse(Activity(1, 7, 465));
    Parse(OpenList({3, 7}));
    EXPECT_TRUE(IsActivityEnabled(3));
    EXPECT_TRUE(IsActivityEnabled(7));
    // Each list replaces the one before. Activity 3 loses its record, 7 keeps its own, and 9 is
    // opened although nothing is stored for it.
    Parse(OpenList({7, 9}));
    EXPECT_EQ(m_pManager->GetGameNoticeTable().count(3), 0u);
    EXPECT_EQ(m_pManager->GetGameNoticeTable().count(7), 1u);
    EXPECT_FALSE(IsActivityEnabled(3));
    EXPECT_TRUE(IsActivityEnabled(9)) << "an id without a record only updates the set";
    EXPECT_EQ(m_pManager->GetGameNoticeTable().count(9), 0u);
    // An empty list is valid at 14 bytes and closes everything.
    Parse(OpenList({}));
    EXPECT_TRUE(m_pManager->GetGameNoticeTable().empty());
    EXPECT_FALSE(IsActivityEnabled(7));
}

// ---- Damaged messages ----

// What the handlers of these messages change, in one comparable picture.
struct Picture {
    // Mostly sizes are compared, not contents. A message added to the table below needs its effect
    // represented here, or a change it makes goes unnoticed.
    size_t activities, open, daily, drops, sent;
    size_t prayer;
    int mall, arena;
    size_t gifts;
    bool operator==(const Picture& o) const
    {
        return activities == o.activities && open == o.open && daily == o.daily && drops == o.drops &&
               sent == o.sent && prayer == o.prayer && mall == o.mall && arena == o.arena && gifts == o.gifts;
    }
};

TEST_F(FeatureMsgTest, DamagedMessagesAreLoggedAndChangeNothing)
{
    AllowGoodsDrops();
    // Each table holds one entry beforehand, so a handler that emptied it before checking the
    // length would be caught.
    Parse(Activity(1, 3, 465));
    Parse(OpenList({3}));
    Parse(DailyTasks({{501, 0, 1, 0, 1}}));
    m_pInterface->GetDailyActivityPointPage()->ReloadPointRewards();
    auto ClaimedBoxes = [&] {
        size_t n = 0;
        for (const auto& box : m_pInterface->GetDailyActivityPointPage()->m_mapPointRewards) n += box.second.claimed;
        return n;
    };
    auto picture = [&] {
        return Picture{m_pManager->GetGameNoticeTable().size(),
                       m_pManager->m_setOpenActivity.size(),
                       m_pPlayer->GetDailyTasks().size(),
                       m_pManager->m_vGoodsDropOut.size(),
                       QueuedCommands().size(),
                       m_pInterface->GetPrayPage()->m_listReward.size(),
                       m_pInterface->GetShoppingMallPage()->m_nPendingTopUp,
                       static_cast<int>(m_pInterface->GetTheArenaRewardPage()->m_bDanClaimed[2]),
                       ClaimedBoxes()};
    };
    // Three entries need 22 + 24 = 46 bytes, but the message has 38.
    MsgBytes blessTooMany = Bless(1, {100, 200});
    blessTooMany.u32(18, 3);
    // 0x20000001 * 8 wraps to 8, exactly the size of the one entry present, so a 32-bit size check
    // would accept it.
    MsgBytes blessHuge = Bless(1, {100});
    blessHuge.u32(18, 0x20000001u);  // times 8 wraps in 32 bits
    MsgBytes tasksTooMany = DailyTasks({{1, 0, 0, 0, 1}});
    tasksTooMany.u32(10, 2);
    // 0x40000001 * 4 wraps to 4, again the size of the single id that is really there.
    MsgBytes openTooMany = OpenList({3});
    openTooMany.u32(10, 0x40000001u);
    // One byte more than the body has: the smallest overrun possible.
    MsgBytes pastTheEnd = Activity(1, 8, 500);
    pastTheEnd.u32(18, 501);
    // Added to the 22-byte head this wraps to 6 in 32 bits, well below the real size of 522.
    MsgBytes lengthHuge = Activity(1, 8, 500);
    lengthHuge.u32(18, 0xFFFFFFF0u);
    const struct {
        const char* name;
        MsgBytes m;
    } cases[] = {
        {"prayer short", MsgBytes::Ext(90, 20)},
        {"prayer count too big", blessTooMany},
        {"prayer count wrapping", blessHuge},
        {"daily tasks short", MsgBytes::Ext(270, 12)},
        {"daily tasks count too big", tasksTooMany},
        {"open list short", MsgBytes::Ext(283, 12)},
        {"open list count too big", openTooMany},
        {"activity short", MsgBytes::Ext(274, 20)},
        {"activity announce short of its 22 bytes", MsgBytes::Ext(274, 21)},
        {"activity length past the end", pastTheEnd},
        {"activity length wrapping", lengthHuge},
        {"purchase short", MsgBytes::Ext(97, 86)},
        {"gift code short", MsgBytes::Ext(117, 12)},
        {"point gift short", MsgBytes::Ext(286, 16)},
        {"arena reward short", MsgBytes(58, 12)},
        {"login lock short", MsgBytes(252, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each row, so a row that does change something doesn't make the later ones
        // fail too.
        const Picture before = picture();
        const std::string log = CaptureConsole([&] { Parse(c.m); });
        EXPECT_TRUE(picture() == before);
        EXPECT_NE(log.find("bytes"), std::string::npos) << log;
        EXPECT_TRUE(TakePrompts().empty());
    }
}

}  // namespace
