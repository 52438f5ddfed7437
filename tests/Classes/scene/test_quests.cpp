// The role's quests and the auto-walk: task states, tracker and NPC head
// texts, the quest automation through the real player script, and the queue
// of auto commands, over the shipped task and monster tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "ConsoleCapture.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "interface/activities/TaskPage.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/WorldMapPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MiniMapPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "scene/Scene.h"
#include "scene/TaskNpc.h"
#include "vxTime.h"

namespace {

// The escapes fix the exact bytes of the names, so comparisons with walk targets and touch
// commands do not depend on the encoding this source is saved in.
const char kMentor4[] = "N_\xbe\xab\xc1\xe9\xb5\xbc\xca\xa6";                           // N_精灵导师
const char kMentor1[] = "N_\xd5\xbd\xca\xbf\xb5\xbc\xca\xa6";                           // N_战士导师
const char kMerchant[] = "N_\xbc\xc4\xca\xdb\xc9\xcc\xc8\xcb\xb1\xab\xb6\xfb";          // N_寄售商人鲍尔

// Fixture for the tests below. A test calls Enter first to get a scene and a main player, then
// AddNpc for the NPCs it needs, and then drives the player's task and auto-command methods
// directly. Frames run by themselves in none of these tests; a test that wants them asks for them.
class QuestTest : public GameTest {
protected:
    // The base set-up comes first because the manager and interface used here are its members. The
    // task lists are built after ReadAllData, and the task page is hidden because a visible page
    // makes the prompt guide's attention count 0.
    void SetUp() override
    {
        GameTest::SetUp();
        ReadAllData();
        // Tests that need the main loop state switch to it themselves, after their scene and
        // player are in place.
        m_pManager->m_eGameState = E_SELECTROLE;
        m_pInterface->GetTaskPage()->ReadAllTaskSimpleInfo();
        m_pInterface->GetTaskPage()->ShowWindow(false);
    }
    void TearDown() override
    {
        // Rebuilds the task lists, since a test may have erased one of them
        // (NewRoleTrackerAndHeadTexts removes list 1).
        m_pInterface->GetTaskPage()->ReadAllTaskSimpleInfo();
        GameTest::TearDown();
        // The garbage is collected after the base tear-down, so that objects released by it are
        // included.
        CleanObjGarbage(true);
        CleanScriptObjGarbage();
    }

    // The main player of the occupation in a new town scene.
    CPlayer* Enter(int nOccupation, int nLevel = 10)
    {
        CScene* scene = CScene::CreateScene(1000);
        m_pManager->SetCurrentScene(scene);
        CPlayer* player = new CPlayer();
        player->SetID(4242);
        player->SetName("Aster");
        player->GetPlayerProperty().occ = static_cast<uint32_t>(nOccupation);
        player->SetLevel(nLevel);
        // The walk tests count on this start: an NPC at x 5 or more lies to the player's right, so
        // a walk stops on its left side.
        player->SetPosXY(2.0f, -2.0f);
        m_pManager->SetMainPlayer(player);
        scene->AddObject(player);
        return player;
    }

    // Puts an NPC from the monster table into the current scene, so Enter must have run before.
    // The object ID is 500 plus the table ID, for example 802 for monster 302; adding the same
    // monster twice to one scene would give two objects the same ID.
    CMonster* AddNpc(int nMonsterID, float x, float y)
    {
        CMonster* npc = new CMonster();
        // An EXPECT rather than an ASSERT, because gtest's fatal assertions can be used only in
        // functions that return void.
        EXPECT_TRUE(npc->CreateByID(nMonsterID, true, false));
        npc->SetID(static_cast<uint32_t>(500 + nMonsterID));
        npc->SetPosXY(x, y);
        m_pManager->GetCurrentScene()->AddObject(npc);
        return npc;
    }

    CMiniMapPage* Tracker() { return m_pInterface->GetMiniMapPage(); }
};

// Checks the two text queries against each other: QueryNowHaveTaskState describes the role's
// current task, while QueryTaskStateString describes what one given NPC has for the role. Both
// give an empty string when there is nothing to show.
TEST_F(QuestTest, NewRoleTrackerAndHeadTexts)
{
    CPlayer* p = Enter(4);
    CMonster* mentor = AddNpc(302, 5.0f, -2.0f);
    CMonster* merchant = AddNpc(303, 9.0f, -2.0f);
    EXPECT_EQ("accept:1000", p->QueryNowHaveTaskState());
    // Task 1000 is auto-accepted, so no head offers it.
    EXPECT_EQ("", p->QueryTaskStateString(mentor));
    // Key 1 holds the main tasks. Without that list there is nothing to look the next main task up
    // in, so the earlier accept:1000 disappears.
    m_pInterface->GetTaskPage()->tasksByType.erase(1);
    EXPECT_EQ("", p->QueryNowHaveTaskState()) << "lists without a main-task list offer no main task";

    // A turned-in main task offers its next at that task's NPC.
    p->GetMainTask() = taskItem{1000, 3, ETASK_SHELLOUT, 0, 1};
    // Brings back the list erased above; the offer of task 1001 depends on it.
    m_pInterface->GetTaskPage()->ReadAllTaskSimpleInfo();
    EXPECT_EQ("accept:1001", p->QueryTaskStateString(merchant));
    EXPECT_EQ("", p->QueryTaskStateString(mentor));
    // Each text is its own string: a later call does not change it.
    const std::string first = p->QueryTaskStateString(merchant);
    // A held task takes the place of the offer in the role's own text, which now reads running:5.
    p->AddQuest(5);
    const std::string second = p->QueryNowHaveTaskState();
    EXPECT_EQ("accept:1001", first);
    EXPECT_EQ("running:5", second);
}

// The server's amounts are added in a wide sum: progress stays within 0 and the target (3).
TEST_F(QuestTest, ServerAmountsKeepProgressInRange)
{
    // The extremes of int are used because a plain int sum would overflow: 2 + 2147483647 is
    // 2147483649, which does not fit. The clamp is applied after each amount, so a large negative
    // amount leaves 0 and no debt, and a following 1 gives progress 1.
    const int nMin = std::numeric_limits<int>::min(), nMax = std::numeric_limits<int>::max();
    struct Case {
        const char* pszName;
        std::vector<int> vAmounts;
        int nProgress;
        int nState;
    } const cases[] = {
        {"two large negative amounts", {nMin, nMin}, 0, ETASK_RUNNING},
        {"negative below zero", {2, -5}, 0, ETASK_RUNNING},
        {"large positive after progress", {2, nMax}, 3, ETASK_FINISHED},
        {"largest negative then progress", {nMin, 1}, 1, ETASK_RUNNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new scene and player for each case, so progress starts at 0 and nothing carries over
        // from the case before.
        CPlayer* p = Enter(1);
        ASSERT_EQ(1, p->AddQuest(1000));
        for (int nAmount : c.vAmounts) {
            // The state passed in is ETASK_FINISHED in each call, yet the resulting state follows
            // the progress: the cases that stay below 3 remain running. The call returns 1 even
            // when the clamp leaves the progress unchanged.
            EXPECT_EQ(1, p->UpdateQuest(1000, nAmount, ETASK_FINISHED));
        }
        EXPECT_EQ(c.nProgress, p->GetTaskPross(1000));
        EXPECT_EQ(c.nState, p->GetTaskState(1000));
    }
}

// Follows task 1000 through its whole life: accepted, in progress, finished, turned in. AddQuest,
// UpdateQuest and ShellOutQuest return 1 when they changed the task and 0 when they refused it.
TEST_F(QuestTest, AcceptProgressAndTurnIn)
{
    CPlayer* p = Enter(1);
    EXPECT_EQ(0, p->AddQuest(8000)) << "withdrawn";
    EXPECT_EQ(0, p->AddQuest(424242)) << "not in the table";
    ASSERT_EQ(1, p->AddQuest(1000));
    EXPECT_EQ(1000, p->GetCurMainTaskId());
    EXPECT_EQ(ETASK_RUNNING, p->GetTaskState(1000));

    // Target 3 (the table's TASKALLTIME): 1 leaves the state, 5 clamps and finishes.
    EXPECT_EQ(1, p->UpdateQuest(1000, 1, 2));
    EXPECT_EQ(1, p->GetTaskPross(1000));
    EXPECT_EQ(ETASK_RUNNING, p->GetTaskState(1000));
    EXPECT_EQ(1, p->UpdateQuest(1000, 5, 2));
    EXPECT_EQ(3, p->GetTaskPross(1000));
    EXPECT_EQ(ETASK_FINISHED, p->GetTaskState(1000));
    EXPECT_EQ(1, p->GetIsHaveTaskCanShellout());
    EXPECT_EQ(0, p->UpdateQuest(7, 1, 2)) << "not held";

    EXPECT_EQ(1, p->ShellOutQuest(1000));
    EXPECT_EQ(ETASK_SHELLOUT, p->GetTaskState(1000));
    // Turning in a held task also raises the manager's flag for the task-over display.
    EXPECT_TRUE(m_pManager->GetIsRenderTaskOver());
    EXPECT_EQ(ETASK_CANACCEPT, p->GetTaskState(1001)) << "its pre-task is the turned-in main task";
    // Availability moves one step at a time: 1001 can be accepted now, but 1002 stays closed.
    EXPECT_EQ(ETASK_NOTAVAILABLE, p->GetTaskState(1002));

    // The occupation banner shows for 100002 although it is not held.
    m_pManager->SetIsRenderOccUp(false, "", false);
    EXPECT_EQ(0, p->ShellOutQuest(100002));
    EXPECT_TRUE(m_pManager->GetIsRenderOccUp());
    EXPECT_EQ("interfacetexture/jinzhichenggong.png", m_pManager->GetOccUpPicture());

    // A branch variable marks a never-held task as turned in.
    EXPECT_EQ(ETASK_NOTAVAILABLE, p->GetTaskState(7));
    // The task ID is part of the variable's name, so this affects task 7 alone. The check just
    // before shows that the state was different without the variable.
    p->SaveVarInt("taskbranch7_var", 1);
    EXPECT_EQ(ETASK_SHELLOUT, p->GetTaskState(7));
}

TEST_F(QuestTest, CircleTasksNamesAndClearing)
{
    CPlayer* p = Enter(1);
    // A task's name is looked up under string 30000 plus its ID: 30005 for task 5 and 30009 for
    // task 9.
    SetString(30005, "Five");
    SetString(30009, "Nine");
    ASSERT_EQ(1, p->AddQuest(5));
    ASSERT_EQ(1, p->AddQuest(9));
    // Task 9 is finished while task 5 still runs, so the name query below has to prefer the
    // finished task over the one accepted first.
    p->SetQuestFinish(9);
    // Starts as true, so that the EXPECT_FALSE below shows the call really writes the flag.
    bool near = true;
    EXPECT_EQ("Nine", p->GetTaskName(near, false));
    EXPECT_FALSE(near);
    ASSERT_EQ(1, p->AddQuest(2000001));
    // The NPC stands about 0.54 units from the player at (2, -2), well within talking distance.
    AddNpc(301, 2.5f, -2.2f);
    // With true as second argument the call also acts on the task. Since the NPC is already near,
    // one command is queued instead of the usual move and touch.
    p->GetTaskName(near, true);
    EXPECT_TRUE(near);
    EXPECT_EQ(1u, p->GetAutoCommandCount());

    // Attention count: three circle tasks running or finished.
    gm::GetPromptGuide()->DetectionTaskListNumber();
    EXPECT_EQ(3, gm::GetPromptGuide()->GetExistTaskNumber());
    // While the task page is open the count drops to 0, although the same three tasks are still
    // held.
    m_pInterface->GetTaskPage()->ShowWindow(true);
    gm::GetPromptGuide()->DetectionTaskListNumber();
    EXPECT_EQ(0, gm::GetPromptGuide()->GetExistTaskNumber());
    m_pInterface->GetTaskPage()->ShowWindow(false);

    p->ClearTask();
    EXPECT_TRUE(p->GetCircleTasks().empty());
    // Clearing the tasks must also empty the tracker's lines; otherwise a line would still refer
    // to a task the role no longer holds.
    for (int line = 0; line < CMiniMapPage::kLines; ++line) {
        for (int id : {5, 9, 2000001}) EXPECT_NE(id, Tracker()->GetCurQuestId(line)) << "line " << line;
    }
    EXPECT_EQ(0, p->DelQuest(5));
}

// The mark numbers seen here are 0 for no mark, 2 for a finished task to turn in at this NPC and 3
// for a task this NPC offers. A null NPC gives 0.
TEST_F(QuestTest, NpcMarksFollowTheTaskStates)
{
    CPlayer* p = Enter(4);
    CMonster* mentor = AddNpc(302, 5.0f, -2.0f);
    CMonster* merchant = AddNpc(303, 9.0f, -2.0f);
    CMonster* other = AddNpc(301, 12.0f, -2.0f);
    EXPECT_EQ(0, p->ChangeNpcTaskState(mentor)) << "task 1000 is accepted without an NPC";
    EXPECT_EQ(0, p->ChangeNpcTaskState(other)) << "another occupation's mentor";
    EXPECT_EQ(0, p->ChangeNpcTaskState(nullptr));
    p->AddQuest(1000);
    // The amount 3 equals the target, so the task is finished in one step, and the mark appears at
    // the merchant, where it is turned in, not at the mentor.
    p->UpdateQuest(1000, 3, 2);
    EXPECT_EQ(2, p->ChangeNpcTaskState(merchant));
    EXPECT_EQ(0, p->ChangeNpcTaskState(mentor));
    p->ShellOutQuest(1000);
    EXPECT_EQ(3, p->ChangeNpcTaskState(merchant)) << "the next task is offered here";
}

// The automation asks the real player script to accept task 1000.
TEST_F(QuestTest, AutomationCallsTheRequestOfThePlayerScript)
{
    CPlayer* p = Enter(4);
    p->StartScript("public_lua/publicfunction.lua", false);
    ASSERT_NE(p->GetLuaScript(), nullptr);
    lua_State* L = p->GetLuaScript()->GetLuaState();
    // Replaces the script's playernotify with a recorder, so each request becomes a text such as
    // s_addquest(1000) in the table asked. This must come after StartScript, or loading the script
    // could put its own function back.
    ASSERT_EQ(0, luaL_dostring(L, "asked = {} function playernotify(f, d) asked[#asked + 1] = f .. '(' .. d .. ')' end"));
    m_pManager->m_eGameState = E_MAINLOOP;
    p->CheckTasksAndSetCurTaskName();
    lua_getglobal(L, "asked");
    // Pushes the first recorded request on top of the table, which is why two values are popped
    // below. If nothing was recorded the value is nil, lua_tostring gives null and the string
    // check fails without a crash.
    lua_rawgeti(L, -1, 1);
    EXPECT_STREQ("s_addquest(1000)", lua_tostring(L, -1));
    lua_pop(L, 2);

    // The server's new-quest command accepts it.
    std::string cmd(26, '\0');
    cmd[0] = 1;
    cmd[1] = static_cast<char>(133);
    const int32_t values[] = {1, 1000, 1000, 0, 1};
    // Copied with memcpy because the values start at offset 6, which is not a multiple of 4, so
    // writing them through an int pointer would be misaligned.
    for (int i = 0; i < 5; ++i) std::memcpy(&cmd[6 + 4 * i], &values[i], 4);
    m_pManager->HandleNewUpDateQuest(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), static_cast<int>(cmd.size()));
    EXPECT_EQ(1000, p->GetCurMainTaskId());
    EXPECT_EQ(ETASK_RUNNING, p->GetTaskState(1000));
    // With 20 bytes only three and a half of the five values fit (14 / 4), so the handler must
    // refuse the command by its length.
    EXPECT_FALSE(m_pManager->HandleNewUpDateQuest(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), 20)) << "short";
}

// ---- Auto-walk ----

TEST_F(QuestTest, AutoGotoNpcResolvesMerchantAndMentor)
{
    CPlayer* p = Enter(4);
    AddNpc(302, 5.0f, -2.0f);
    // The mark stands in for a name and is resolved to an actual NPC. When none is in the scene,
    // the resolved name is kept as the walk target and no command is queued.
    p->AutoGotoNpc(kTaskMerchantMark, -1, -1);
    EXPECT_EQ(kMerchant, p->GetAutoWalkTarget()) << "no merchant here: the default one is looked for";
    EXPECT_EQ(0u, p->GetAutoCommandCount());
    AddNpc(303, 9.0f, -2.0f);
    p->AutoGotoNpc(kTaskMerchantMark, -1, -1);
    ASSERT_EQ(2u, p->GetAutoCommandCount());
    // The kind is checked before the static_cast, which does no check of its own.
    EXPECT_EQ(1, p->GetAutoCommands()[0]->m_nKind);
    // Half a unit in front of the NPC: -2.0 - 0.5 = -2.5.
    EXPECT_FLOAT_EQ(-2.5f, static_cast<ACAutoMoveTo*>(p->GetAutoCommands()[0])->m_fY);
    EXPECT_EQ(kMerchant, static_cast<ACAutoTouchNpC*>(p->GetAutoCommands()[1])->m_strName);

    // A new walk replaces the old one, so the count stays 2 instead of growing to 4. The mentor is
    // chosen by the player's occupation, here 4.
    p->AutoGotoNpc(kTaskMentorMark, -1, -1);
    ASSERT_EQ(2u, p->GetAutoCommandCount());
    EXPECT_EQ(kMentor4, static_cast<ACAutoTouchNpC*>(p->GetAutoCommands()[1])->m_strName);

    // The same walk twice leaves one move-to and one touch.
    ACAutoMoveTo* extra = new ACAutoMoveTo();
    extra->m_fX = 5.0f;
    extra->m_fY = -2.5f;
    p->AddAutoCommand(extra);
    p->AddAutoCommand(new ACAutoTouchNpC(kMentor4));
    p->AutoGotoNpcByID(302);
    EXPECT_EQ(2u, p->GetAutoCommandCount());
    // A null command matches nothing, so these calls must leave the queue as it is.
    p->DeleteSameMoveTo(nullptr);
    p->DeleteSameTouchNpc(nullptr);
    p->DeleteSameOpenMapGuide(nullptr);
    EXPECT_EQ(2u, p->GetAutoCommandCount());
}

// Cancelling drops moves and touches but keeps a delayed notify (kind 4), because its message is
// still owed to the script after the walk is given up.
TEST_F(QuestTest, CancelKeepsNotifiesAndRefusals)
{
    CPlayer* p = Enter(1);
    AddNpc(301, 5.0f, -2.0f);
    p->AddAutoCommand(new ACAutoMoveTo());
    p->AddAutoCommand(new ACDelayedNotify("OnGift", "x"));
    p->AddAutoCommand(new ACAutoTouchNpC(kMentor1));
    p->CancelAutoCommands();
    ASSERT_EQ(1u, p->GetAutoCommandCount());
    EXPECT_EQ(4, p->GetAutoCommands()[0]->m_nKind);
    EXPECT_FALSE(p->GerIsAutoXunLu());

    // Mining and auto-fight refuse the walk and change nothing.
    p->m_bGuaJi = true;
    p->AutoGotoNpcByID(301);
    EXPECT_EQ(1u, p->GetAutoCommandCount());
    // Lowered before mining begins, so that the second refusal is due to mining alone.
    p->m_bGuaJi = false;
    p->BeginMining();
    p->AutoGotoNpcByID(301);
    EXPECT_EQ(1u, p->GetAutoCommandCount());
    p->StopMining();
}

// The queue runs from the front, and a command that is not yet due holds back those behind it. The
// NPC is 0.2 units away, so the touch could be carried out at once if it were reached.
TEST_F(QuestTest, DelayedSceneChangeBlocksTheQueueUntilDue)
{
    CPlayer* p = Enter(1);
    AddNpc(301, 2.2f, -2.0f);
    p->AddAutoCommand(new ACAutoChangeScene(2001, vx::time::GetCurTime() + 2000));
    p->AddAutoCommand(new ACAutoTouchNpC(kMentor1));
    // Five steps of 300 ms make 1500 ms, and the last run happens at 1200 ms, both short of the
    // 2000 ms delay.
    for (int i = 0; i < 5; ++i) {
        p->RunAutoCommands();
        m_clock.AdvanceMillis(300);
    }
    EXPECT_EQ(2u, p->GetAutoCommandCount());
    EXPECT_EQ(0, p->GetAutoCommands()[0]->m_nKind);
}

TEST_F(QuestTest, AWalkWaitingForItsNpcContinuesAfterTheLoad)
{
    CPlayer* p = Enter(1);
    // The NPC is not in the scene yet, so the walk is only remembered by name.
    p->AutoGotoNpc(kMentor1, -1, -1);
    EXPECT_EQ(kMentor1, p->GetAutoWalkTarget());
    EXPECT_EQ(0u, p->GetAutoCommandCount());
    AddNpc(301, 6.0f, -2.0f);
    // The end of loading is what makes the player look again; the target then turns into commands
    // and its name is cleared.
    m_pManager->GetCurrentScene()->OnLoadingFinished();
    EXPECT_EQ("", p->GetAutoWalkTarget());
    ASSERT_EQ(2u, p->GetAutoCommandCount());
    // The stop is one unit from the NPC on the player's side: from x 2 towards 6 it is 5.
    const float fStop = p->GetPosX() <= 6.0f ? 5.0f : 7.0f;
    EXPECT_FLOAT_EQ(fStop, static_cast<ACAutoMoveTo*>(p->GetAutoCommands()[0])->m_fX);
}

// A walk to an NPC ends a unit beside him on the player's side and half a
// unit in front: near enough to talk (within 1.5), not on top of him.
TEST_F(QuestTest, AWalkToAnNpcEndsBesideHimOnThePlayersSide)
{
    CPlayer* p = Enter(4);
    AddNpc(303, 9.0f, -2.0f);
    struct Case {
        float fPlayerX, fStopX;
    };
    // The NPC stands at x 9: from 2 the stop is 8, from 14 it is 10, and at equal x the left side
    // is taken. One unit beside and half a unit in front is about 1.12 units away, inside the 1.5
    // limit.
    for (const Case& c : {Case{2.0f, 8.0f}, Case{14.0f, 10.0f}, Case{9.0f, 8.0f}}) {
        SCOPED_TRACE(c.fPlayerX);
        p->SetPosX(c.fPlayerX);
        p->AutoGotoNpc(kMerchant, -1, -1);
        ASSERT_EQ(2u, p->GetAutoCommandCount());
        const ACAutoMoveTo* pMove = static_cast<ACAutoMoveTo*>(p->GetAutoCommands()[0]);
        EXPECT_FLOAT_EQ(c.fStopX, pMove->m_fX);
        EXPECT_FLOAT_EQ(-2.5f, pMove->m_fY);
    }
}

}  // namespace

namespace {

// The task's state selects the NPC: the accepting one for a task that can be accepted, the
// turning-in one for a finished task. GoToNpcByQuestId finds the state itself from the task ID.
TEST_F(QuestTest, GoToTaskWalksToTheTaskNpcOfTheState)
{
    CPlayer* p = Enter(4);
    AddNpc(302, 5.0f, -2.0f);
    AddNpc(303, 9.0f, -2.0f);
    p->GoToTask(1000, ETASK_CANACCEPT);  // accepted at the mentor of occupation 4
    ASSERT_EQ(2u, p->GetAutoCommandCount());
    EXPECT_EQ(kMentor4, static_cast<ACAutoTouchNpC*>(p->GetAutoCommands()[1])->m_strName);
    EXPECT_TRUE(p->GerIsEnterGate());
    p->GoToTask(1000, ETASK_FINISHED);  // turned in at the merchant
    ASSERT_EQ(2u, p->GetAutoCommandCount());
    EXPECT_EQ(kMerchant, static_cast<ACAutoTouchNpC*>(p->GetAutoCommands()[1])->m_strName);
    // The queue also loses the commands of the previous walk here, so the player does not go on to
    // an outdated NPC.
    p->GoToTask(1000, ETASK_SHELLOUT);
    EXPECT_EQ(0u, p->GetAutoCommandCount()) << "no NPC for a turned-in task";
    p->GoToNpcByQuestId(1001);  // not held: its accept NPC
    ASSERT_EQ(2u, p->GetAutoCommandCount());
    EXPECT_EQ(kMerchant, static_cast<ACAutoTouchNpC*>(p->GetAutoCommands()[1])->m_strName);

    // The touch command reaches the NPC and names the guided fight's scene.
    p->CancelAutoCommands();
    ACAutoTouchNpC* touch = new ACAutoTouchNpC(kMerchant);
    // The scene ID travels with the touch command and is handed to the world map page when the
    // command runs.
    touch->m_nSceneID = 2001;
    p->AddAutoCommand(touch);
    p->RunAutoCommands();
    EXPECT_EQ(0u, p->GetAutoCommandCount());
    EXPECT_EQ(2001, m_pInterface->GetWorldMapPage()->m_nGuideSceneID);
    m_pInterface->GetWorldMapPage()->m_nGuideSceneID = -1;
}

TEST_F(QuestTest, DelayedNotifiesReachOnlyLuaFunctionsOfThePlayerScript)
{
    CPlayer* p = Enter(1);
    p->StartScript("public_lua/publicfunction.lua", false);
    ASSERT_NE(nullptr, p->GetLuaScript());
    // The first two names are C functions of the Lua library and the last is not defined. Each
    // must be refused with a log line, and the command still leaves the queue, so a bad name
    // cannot block the commands behind it.
    for (const char* name : {"print", "dofile", "GetMainPlayer", "missing"}) {
        SCOPED_TRACE(name);
        p->AddAutoCommand(new ACDelayedNotify(name, "x"));
        const std::string log = CaptureConsole([&] { p->RunAutoCommands(); });
        EXPECT_NE(std::string::npos, log.find("not a function of the script"));
        EXPECT_EQ(0u, p->GetAutoCommandCount());
    }
    p->AddAutoCommand(new ACDelayedNotify("OnQuestNotify", "{\"quest\":5}"));
    p->RunAutoCommands();
    lua_State* L = p->GetLuaScript()->GetLuaState();
    // Leaves the returned value on the stack: the script's handler stored the argument it got,
    // which must arrive unchanged, quotes included.
    luaL_dostring(L, "return answers.questnotify");
    EXPECT_STREQ("{\"quest\":5}", lua_tostring(L, -1));
    lua_pop(L, 1);

    // Daily tasks: turned in through the daily activity page's answer (task
    // 7101 is a daily task of the sample table).
    EXPECT_EQ(0, p->GetIsHvaeDailyTaskCanShellout());
    // Daily tasks are kept in a list of their own, with their own turn-in query and clearing.
    p->AddDailyTask(taskItem{7101, 1, ETASK_FINISHED, 0, 1});
    EXPECT_EQ(1, p->GetIsHvaeDailyTaskCanShellout());
    p->ClearDailyTask();
    EXPECT_TRUE(p->GetDailyTasks().empty());
}

}  // namespace

namespace {

// The smith of the second town is reached through the town's teleport NPC.
TEST_F(QuestTest, ACrossMapWalkTakesTheTeleportAndEndsAtTheTarget)
{
    CPlayer* p = Enter(1);
    AddNpc(305, 8.0f, -2.0f);
    p->AutoGotoNpc("N_town2_smith", -1, -1);
    ASSERT_EQ(3u, p->GetAutoCommandCount()) << "move, touch the teleport NPC, transfer";
    EXPECT_EQ("N_chuansong_1", static_cast<ACAutoTouchNpC*>(p->GetAutoCommands()[1])->m_strName);
    ASSERT_EQ(0, p->GetAutoCommands()[2]->m_nKind);
    EXPECT_EQ(1001, static_cast<ACAutoTranser2Map*>(p->GetAutoCommands()[2])->m_nSceneID);
    EXPECT_TRUE(p->GerIsAutoXunLu());
    // The final target stays remembered behind the three commands, because they end at the map
    // change and the rest of the walk is planned there.
    EXPECT_EQ("N_town2_smith", p->GetAutoWalkTarget());

    // In the second town the walk goes on to the smith once it has loaded.
    p->CancelAutoCommands();
    // Taken out of the old scene before joining the new one, so the player belongs to one scene at
    // a time.
    m_pManager->GetCurrentScene()->DetachObject(p);
    CScene* town2 = CScene::CreateScene(1001);
    m_pManager->SetCurrentScene(town2);
    town2->AddObject(p);
    AddNpc(306, 12.0f, -2.0f);
    p->CheckAutoCommands();
    ASSERT_EQ(2u, p->GetAutoCommandCount());
    EXPECT_EQ("N_town2_smith", static_cast<ACAutoTouchNpC*>(p->GetAutoCommands()[1])->m_strName);
    EXPECT_EQ("", p->GetAutoWalkTarget());
}

}  // namespace

namespace {

// Reads how often the script counted a touch function. A name without an entry gives 0, since
// lua_tointeger turns nil into 0, but the table npccalls itself must exist because indexing nil
// raises a Lua error. Both pushed values are popped, leaving the stack as it was.
int NpcCalls(CToLuaScript* pScript, const char* pszName)
{
    lua_State* L = pScript->GetLuaState();
    lua_getglobal(L, "npccalls");
    lua_getfield(L, -1, pszName);
    const int n = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 2);
    return n;
}

// The walk to the dungeon teleport over real frames: the player walks there,
// touches it (its touch function in the common skill script runs) and the
// chapter map opens on the walk's chapter and stage.
TEST_F(QuestTest, AWalkToTheDungeonTeleportTouchesItAndOpensTheChapterMap)
{
    PathAStar::Init();
    PathAStar::Clear();
    CToLuaScript* common = new CToLuaScript(false);
    common->ExecuteScriptFile("public_lua/commonskill.lua");
    m_pManager->SetGlobalScript(1, common);
    ConnectPlain();
    CPlayer* p = Enter(1);
    p->SaveVarInt("PLAYER_HP", 100);
    p->UpdatePlayerFinalProperty();
    p->SetHP(100);
    CMonster* teleport = AddNpc(304, 6.0f, -2.0f);
    teleport->SetTouchFunction("npc_touch_teleport");
    CCustomsSelectPage* chapters = m_pInterface->GetCustomsSelectPage();
    // Hidden beforehand, so that its being visible at the end shows the walk opened it.
    chapters->ShowWindow(false);
    m_pManager->m_eGameState = E_MAINLOOP;

    // The chapter 11 and stage 1101 add the third command; walks that pass -1 for both get just
    // the move and the touch.
    p->AutoGotoNpc(GetNpcNameKey(teleport), 11, 1101);
    ASSERT_EQ(3u, p->GetAutoCommandCount());
    EXPECT_EQ(3, p->GetAutoCommands()[2]->m_nKind) << "the chapter map follows the touch";
    // Runs frames until the queue is empty, 600 at most, so a walk that gets stuck fails the test
    // instead of hanging it. The streamed position shows where it stopped.
    ASSERT_TRUE(FramesUntil([&] { return p->GetAutoCommandCount() == 0; }, 600))
        << p->GetPosX() << "," << p->GetPosY() << " left " << p->GetAutoCommandCount() << " arrived " << p->IsArrive();
    // The distance is taken without its sign, so either side of the teleport passes, with half a
    // unit of tolerance for where the path ends.
    EXPECT_NEAR(1.0f, std::fabs(p->GetPosX() - 6.0f), 0.5f) << "a unit beside it";
    EXPECT_NEAR(-2.5f, p->GetPosY(), 0.5f);
    // Exactly one touch, although the queue is run over many frames.
    EXPECT_EQ(1, NpcCalls(common, "npc_touch_teleport"));
    EXPECT_TRUE(chapters->IsVisible());
    EXPECT_EQ(11u, chapters->m_nChapter);
    EXPECT_EQ(1101u, chapters->m_nTargetScene);
    EXPECT_EQ(1, chapters->m_nTaskID);
    EXPECT_FALSE(chapters->m_bShowTarget);
    chapters->ShowWindow(false);
    m_pManager->m_eGameState = E_SELECTROLE;
    // Empties the script slot this test filled, so the common skill script does not stay
    // registered.
    m_pManager->SetGlobalScript(1, nullptr);
}

// A command whose run replaces the queue (as a touch function starting
// another walk does) is freed only after its exec has returned.
TEST_F(QuestTest, ACommandMayReplaceTheQueueItRunsFrom)
{
    // Stands for a command whose run starts another walk. Its exec cancels the queue that holds it
    // and then reads its own member, which is valid only if the cancel has not freed the running
    // command.
    struct Replacer : CShapeAutoCommandBase {
        Replacer() : CShapeAutoCommandBase(2) {}
        int exec(CPlayer* pPlayer) override
        {
            pPlayer->CancelAutoCommands();
            pPlayer->AddAutoCommand(new ACAutoMoveTo());
            return m_nResult;  // read after the cancel
        }
        int m_nResult = 0;
    };
    CPlayer* p = Enter(1);
    // Both results are tried because the runner acts on the returned value after the queue was
    // replaced. In either case the new move must stay and the old touch must be gone.
    for (int nResult : {0, 1}) {
        SCOPED_TRACE(nResult);
        Replacer* r = new Replacer();
        r->m_nResult = nResult;
        p->AddAutoCommand(r);
        p->AddAutoCommand(new ACAutoTouchNpC(kMentor1));
        p->RunAutoCommands();
        ASSERT_EQ(1u, p->GetAutoCommandCount()) << "only the new walk";
        EXPECT_EQ(1, p->GetAutoCommands()[0]->m_nKind);
        p->CancelAutoCommands();
    }
}

}  // namespace
