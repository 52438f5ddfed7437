// The game manager's class frame, state, scene, camera and guide members as
// page scripts call them: real Lua through the full package, the one game
// manager, the game frame under the manual clock.

#include "SceneMsgSupport.h"
#include "ScriptTestSupport.h"

#include <cmath>

extern "C" {
#include <lauxlib.h>
}

#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "LuaEval.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxTime.h"

namespace {

// Fixture with one full script host, in which the Lua global gm stands for the game manager. The
// manager outlives each test, so TearDown has to put back by hand whatever the rows changed on it.
class GmBindingTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_host = std::make_unique<CToLuaScript>(true);
        Do("gm = GameManager:GetInstance()");
    }
    void TearDown() override
    {
        m_host.reset();
        // What these members changed on the one manager, as a fresh game has it.
        GameManager& gm = *m_pManager;
        gm.SetKillNum(0, 0);
        gm.m_nPreSceneID = 0;
        gm.DisableInput(false);
        gm.m_bShowReadyGo = gm.m_bShowReady = false;
        gm.SetGuideState(false);
        gm.m_bForceGuide = gm.m_bTouchInGuideControl = true;
        gm.m_rcGuide = gm.m_rcGuidePage = RECTF{0, 0, 0, 0};
        gm.m_strGuidePage.clear();
        gm.m_nGuideControlID = 0;
        gm.m_bShowTakeInBagArrow = false;
        gm.m_szTakeInBagArrowName[0] = '\0';
        // Ending the guide clears its flag, and ClearFly empties the list of flying icons. The
        // remaining guide fields are reset one by one afterwards, so the next test does not depend
        // on how much those two calls cover.
        gm.NewGuide_EndGuideState();
        gm.NewGuide_ClearFly();
        gm.NewGuide_IsBegin = gm.NewGuide_TouchScreen = gm.NewGuide_FullShadow = false;
        gm.NewGuide_IndicateRect = RECTF{0, 0, 0, 0};
        gm.NewGuide_RcallFunction.clear();
        gm.NewGuide_RcallParam.clear();
        gm.NewGuide_TaskFunction.clear();
        gm.NewGuide_TaskParam.clear();
        gm.NewGuide_TaskID = -1;
        gm.NewGuide_EffectTime = 0;
        gm.m_bNewGuideBlockedInput = false;
        ScriptTest::TearDown();
    }

    // Runs a chunk for its effect. A Lua error is recorded as a failure without stopping the test,
    // and its message is popped so that the stack is balanced for the next chunk.
    void Do(const std::string& code)
    {
        lua_State* L = m_host->GetLuaState();
        if (luaL_dostring(L, code.c_str()) != 0) {
            ADD_FAILURE() << code << ": " << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }
    // Takes an expression or a "do ... return" block and gives the result as text; a Lua error
    // comes back as text beginning with "error: ", so rows can expect failures as well.
    std::string Eval(const std::string& code) { return RunLuaRow(m_host->GetLuaState(), code); }
    // Taking the array by reference lets the compiler deduce its length. Rows run in order in one
    // Lua state and on one manager, so a later row may build on an earlier one. The comparison is
    // looser than equality: an expected error may give just part of the message.
    template <size_t N>
    void CheckRows(const LuaRow (&rows)[N])
    {
        for (const LuaRow& r : rows) {
            SCOPED_TRACE(r.code);
            const std::string got = Eval(r.code);
            EXPECT_TRUE(LuaRowMatches(r.expect, got)) << "want: " << r.expect << "\n got: " << got;
        }
    }
    // Puts a scene and a main player on the manager for the members that need them. Tests that
    // skip this call run with neither.
    void EnterTown(int nSceneID = 1000)
    {
        CScene* pScene = CScene::CreateScene(nSceneID);
        pScene->SetConnect(false);
        m_pManager->SetCurrentScene(pScene);
        m_pManager->SetMainPlayer(new CPlayer());
    }
    // Compares field by field as floats. Mind the two orders: C++ braces fill left, right, top,
    // bottom, while Lua's RECTF takes left, top, right, bottom, so RECTF(1, 2, 3, 4) in a script
    // equals RECTF{1, 3, 2, 4} here.
    static void ExpectRect(const RECTF& want, const RECTF& got)
    {
        EXPECT_FLOAT_EQ(want.left, got.left);
        EXPECT_FLOAT_EQ(want.right, got.right);
        EXPECT_FLOAT_EQ(want.top, got.top);
        EXPECT_FLOAT_EQ(want.bottom, got.bottom);
    }

    std::unique_ptr<CToLuaScript> m_host;
};

TEST_F(GmBindingTest, ClassFrameStateAndCameraMembers)
{
    // Gives GetLastSceneID a known value to return in the rows below.
    m_pManager->m_nPreSceneID = 1000;
    // Whether a camera exists depends on the setup, so the expected type is read from the manager.
    // The string must outlive the rows, because one of them keeps its c_str() pointer.
    const std::string camera = m_pManager->GetMainCamera() ? "CMainCamera" : "nil";
    // The out vector starts at 9, 9, 9 so that a changed x and z prove it was written. The view
    // position is handed out live: v is fetched first, the position is then set to 8, and v.x
    // reads 8. The last row leaves input disabled, which reads as game state 3 and is checked
    // after the loop.
    const LuaRow rows[] = {
        // GetInstance takes the class table, not an object.
        {"gm:GetInstance()", "error: error in function 'GetInstance'"},
        {"GameManager:GetInstance() == gm", "true"},
        // The out point is required; the two input numbers of the projection are required but unused.
        {"gm:Coordinate2DTo3D(1, 2, nil)", "error: error in function 'Coordinate2DTo3D'"},
        {"gm:Coordinate3DTo2D(kmVec3(0, 0, 0))", "error: error in function 'Coordinate3DTo2D'"},
        {"select('#', gm:Coordinate3DTo2D(kmVec3(0, 0, 0), 0, 0))", "2"},
        {"do local a, b = gm:Coordinate3DTo2D(kmVec3(1, 2, 0), 0, 0) "
         "local c, d = gm:Coordinate3DTo2D(kmVec3(1, 2, 0), 77, -9) return a == c and b == d",
         "true"},
        {"do local v = kmVec3(9, 9, 9) gm:Coordinate2DTo3D(480, 320, v) return v.x ~= 9 and v.z ~= 9", "true"},
        // The view position is the manager's own member; y is always 0.
        {"do gm:SetCurViewPos(5, 7) local v = gm:GetCurViewPos() return v.x .. ',' .. v.y", "5,0"},
        {"do local v = gm:GetCurViewPos() gm:SetCurViewPos(8, 1) return v.x", "8"},
        {"do local p, q = gm:GetWorldBossSkillPosByIndex(6), gm:GetWorldBossSkillPosByIndex(-1) "
         "return p.x .. p.y .. q.x .. q.y .. tolua.type(p)",
         "0000kmVec2"},
        {"do gm:SetKillNum(10, 3) return gm:GetKillTNum() .. ',' .. gm:GetKillENum()", "10,3"},
        {"tolua.type(gm:GetMainFrustum())", "vx::math::Frustum"},
        {"tolua.type(gm:GetPromptGuide())", "CPromptGuide"},
        {"gm:GetMainCamera() == nil and 'nil' or tolua.type(gm:GetMainCamera())", camera.c_str()},
        {"gm:GetLastSceneID()", "1000"},
        {"GameManager.GetCurViewPos(nil)", "error: invalid 'self' in function 'GetCurViewPos'"},
        {"gm:GetIsBaWangFightting()", "false"},
        {"do gm:AutoMoveCamera(10, 2) local a = gm:IsAutoMoveCamera() gm:SetIsAutoMoveCamera(false) "
         "return tostring(a) .. ',' .. tostring(gm:IsAutoMoveCamera())",
         "true,false"},
        {"do gm:DisableInput(true) return gm:GetGameState()", "3"},
    };
    CheckRows(rows);
    EXPECT_TRUE(m_pManager->IsInputDisabled());
    m_pManager->DisableInput(false);
    // The script's SetIsAutoMoveCamera(false) must have reached the manager's own record, not just
    // the answer the script saw.
    EXPECT_FALSE(m_pManager->m_autoMoveCamera.bActive);

    // The running flag is set directly, so the getter is tested without starting a fight.
    m_pManager->m_bBaWangRunning = true;
    m_pManager->m_fightPower.nLast = 500;
    EXPECT_EQ("true", Eval("gm:GetIsBaWangFightting()"));
    Do("gm:ResetPlayerFightPower()");
    EXPECT_EQ(0, m_pManager->m_fightPower.nLast);
    // TearDown does not reset this flag, so the test has to do it.
    m_pManager->m_bBaWangRunning = false;
}

TEST_F(GmBindingTest, LifeCycleStepsAndTheRawSendAreRefused)
{
    // Connected on purpose: without a connection, the empty queue checked at the end would not
    // show that SendMsgToServer had been refused.
    ConnectPlain();
    // The interface and the game state are remembered before the calls, so that any step that did
    // run would show up as a difference afterwards.
    CInterface* pInterface = m_pManager->GetInterface();
    const E_GAMESTATE eState = m_pManager->GetGameState();
    // Each refusal is a Lua error that names the member, raised in place of running the step.
    // SendMsgToServer is called with nil and a length of 4096, so the refusal has to come before
    // those arguments are used.
    const LuaRow rows[] = {
        {"gm:onEnter()", "error: GameManager:onEnter is run by the game, not by scripts"},
        {"gm:onExit()", "error: GameManager:onExit is run by the game"},
        {"gm:init()", "error: GameManager:init is run by the game"},
        {"gm:initResource()", "error: GameManager:initResource is run by the game"},
        {"gm:visit()", "error: GameManager:visit is run by the game"},
        {"gm:registerWithTouchDispatcher()", "error: GameManager:registerWithTouchDispatcher is run by the game"},
        {"gm:SendMsgToServer(nil, 4096)", "error: GameManager:SendMsgToServer is run by the game"},
        // The names are there for scripts that test for them.
        {"type(gm.onExit) .. type(gm.SendMsgToServer)", "functionfunction"},
    };
    CheckRows(rows);
    // Nothing was torn down or sent.
    EXPECT_EQ(pInterface, m_pManager->GetInterface());
    EXPECT_EQ(eState, m_pManager->GetGameState());
    EXPECT_TRUE(QueuedCommands().empty());
}

TEST_F(GmBindingTest, RequestEnterSceneSendsItsDefaultsOverTheConnection)
{
    EnterTown();
    ConnectPlain();
    struct Case {
        const char* call;
        uint32_t scene, level, object, line;
    } cases[] = {
        {"gm:RequestEnterScene(1001)", 1001, 0, 0, 1},
        {"gm:RequestEnterScene(1001, 2, 7, 3)", 1001, 2, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Cleared before each call so that the second row starts from the same state as the first.
        g_sendRequestEnterSceneMsg = false;
        Do(c.call);
        Frame(16);  // the frame flushes the command to the peer
        // A message starts with a four-byte header whose low 16 bits hold the length of the
        // command after it. Both parts are read in full, which leaves the stream at the next
        // header for the following row.
        const std::string head = m_pPeer->recv(4, 2000);
        ASSERT_EQ(4u, head.size());
        const std::string cmd = m_pPeer->recv(LE32(head, 0) & 0xFFFF, 2000);
        // An assertion, because the reads below go up to byte 21 and need the full length.
        ASSERT_EQ(67u, cmd.size());
        // The first two bytes identify the command, 1 and 63; this is the same 63 by which the
        // scene and sound tests pick out EnterLine's request.
        EXPECT_EQ(1, cmd[0]);
        EXPECT_EQ(63, cmd[1]);
        // Four little-endian numbers of four bytes each lie side by side from byte 6. Their order
        // is line, scene, level, object, whereas the Lua call takes scene, level, object, line.
        EXPECT_EQ(c.line, LE32(cmd, 6));
        EXPECT_EQ(c.scene, LE32(cmd, 10));
        EXPECT_EQ(c.level, LE32(cmd, 14));
        EXPECT_EQ(c.object, LE32(cmd, 18));
    }
    g_sendRequestEnterSceneMsg = false;
}

TEST_F(GmBindingTest, ReadyCountDownsTakeTheirDefaults)
{
    EnterTown(1001);
    struct Case {
        const char* call;
        bool readyGo;
        int step;
        // The duration is divided among the counted steps plus one for "go". The defaults, 3 steps
        // and 1000 ms, give 1000 / 4 = 250; 4 steps in 2000 ms give 2000 / 5 = 400.
        uint32_t duration;
    } cases[] = {
        {"gm:SetShowReadyGo()", true, 250, 1000},
        {"gm:SetShowReadyGo(4, 2000)", true, 400, 2000},
        {"gm:SetShowReady()", false, 250, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The clock is manual and stands still during the call, so the end time can be compared
        // exactly.
        const uint32_t dwNow = vx::time::GetCurTime();
        Do(c.call);
        // The two countdowns keep separate steps and end times, so each row reads the pair that
        // its own call sets.
        EXPECT_EQ(c.step, c.readyGo ? m_pManager->m_nReadyGoStep : m_pManager->m_nReadyStep);
        EXPECT_EQ(dwNow + c.duration, c.readyGo ? m_pManager->m_dwReadyGoEnd : m_pManager->m_dwReadyEnd);
    }
    // Three counted steps of 250 ms, the "go" step, then the overlay is gone.
    Do("gm:SetShowReadyGo()");
    EXPECT_EQ("true", Eval("gm:GetShowReadyGo()"));
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        // The frames fall at 10, 260, 510 and 760 ms after the start, one in each step of 250 ms,
        // which gives 3, 2, 1 and then 0 for "go". Starting 10 ms in keeps every sample clear of
        // the step borders.
        Frame(i == 0 ? 10 : 250);
        shown.push_back(m_pManager->m_nReadyGoShown);
    }
    EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), shown);
    // Brings the time to 1060 ms, past the end at 1000, so this frame takes the overlay down.
    Frame(300);
    EXPECT_EQ("false", Eval("gm:GetShowReadyGo()"));
}

TEST_F(GmBindingTest, SceneAndPageGuideMembers)
{
    // OpenGuideNow takes either a rectangle as left, top, right, bottom or a page name; an unknown
    // page answers false. The arrow query returns two values: without a matching arrow the number
    // passed in comes back (7), and with one the arrow's own number does (4). The arrow rows
    // depend on their order.
    const LuaRow rows[] = {
        {"gm:OpenGuideNow(10, 20, 110, 70, 0)", "true"},
        {"gm:OpenGuideNow('nosuchpage', 5, 0)", "false"},
        {"do local ok, v = gm:GetIsShowTakeUpGoodsInScene(7, 'bluestone') return tostring(ok) .. ',' .. v",
         "false,7"},
        {"do gm:ShowTakeInBagGoodsArrow(4, 'bluestone') local ok, v = gm:GetIsShowTakeUpGoodsInScene(7, 'bluestone') "
         "return tostring(ok) .. ',' .. v",
         "true,4"},
        // The name defaults to "": an arrow for no name answers no name.
        {"do gm:ShowTakeInBagGoodsArrow(5) local ok, v = gm:GetIsShowTakeUpGoodsInScene(7, '') "
         "return tostring(ok) .. ',' .. v",
         "false,7"},
        {"do gm:SetGuideFunName('simpleinfopage') gm:SetGuideID(1004) return 1", "1"},
    };
    CheckRows(rows);
    // Read after all rows, so these also show that the failed call for an unknown page left the
    // earlier rectangle in place.
    ExpectRect(RECTF{10, 110, 20, 70}, m_pManager->m_rcGuide);
    ExpectRect(RECTF{10, 110, 20, 70}, m_pManager->m_rcGuidePage);
    EXPECT_TRUE(m_pManager->GetGuideState());
    EXPECT_TRUE(m_pManager->GetIsQiangZhiGuide());
    EXPECT_EQ("simpleinfopage", m_pManager->m_strGuidePage);
    EXPECT_EQ(1004, m_pManager->m_nGuideControlID);
    // A nil name is taken as the empty string and clears the page; it is not an error.
    Do("gm:SetGuideFunName(nil)");
    EXPECT_EQ("", m_pManager->m_strGuidePage);
    m_pManager->SetGuideState(false);
    m_pManager->CloseTakeInBagGoodsArrow();
}

TEST_F(GmBindingTest, CloseGuideStateFollowsTheGameStateAndTheConnection)
{
    struct Case {
        const char* call;
        bool waiting, connected;
        const char* expect;
    } cases[] = {
        {"gm:IsGameInNeedCloseGuideState()", true, true, "true"},
        {"gm:IsGameInNeedCloseGuideState(false)", true, true, "true"},
        {"gm:IsGameInNeedCloseGuideState()", false, false, "true"},
        {"gm:IsGameInNeedCloseGuideState(false)", false, false, "false"},
        {"gm:IsGameInNeedCloseGuideState()", false, true, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + (c.waiting ? " waiting" : "") + (c.connected ? " connected" : ""));
        SetWaitingToEnterScene(c.waiting);
        SetConnected(c.connected);
        EXPECT_EQ(c.expect, Eval(c.call));
    }
    // This fixture's TearDown does not touch these two states, so the test puts back "not waiting"
    // and "connected" itself.
    SetWaitingToEnterScene(false);
    SetConnected(true);
}

TEST_F(GmBindingTest, NewGuideRecordAndFields)
{
    // A new record starts with all the listed fields at zero, whether made by a call or by
    // new_local. Assigning nil depends on the field: a text field becomes empty, while a rectangle
    // or the list raises an error. ClearFly comes before AddFly so that the list holds one entry,
    // whatever went before.
    const LuaRow rows[] = {
        {"do local s = GameManager.NewGuide_Single() return table.concat({tolua.type(s), s.NewGuide_ImasetId, "
         "s.NewGuide_IconId, s.NewGuide_DestRect.left, s.NewGuide_DestRect.bottom, s.NewGuide_StartPos.x, "
         "s.NewGuide_SelfRect.right, s.NewGuide_Anim.dwAnimID, s.NewGuide_Anim.dwCurTime, s.NewGuide_Anim.dwTimes}, ',')",
         "GameManager::NewGuide_Single,0,0,0,0,0,0,0,0,0"},
        {"do local s = GameManager.NewGuide_Single:new_local() s.NewGuide_IconId = 9 s.NewGuide_DestRect = RECTF(1, 2, 3, 4) "
         "return s.NewGuide_IconId .. ',' .. s.NewGuide_DestRect.right",
         "9,3"},
        {"do local s = GameManager.NewGuide_Single() s.NewGuide_DestRect = nil",
         "error: invalid type in variable assignment"},
        {"do gm.NewGuide_RcallFunction = 'step' gm.NewGuide_RcallFunction = nil return '[' .. gm.NewGuide_RcallFunction .. ']'",
         "[]"},
        {"do gm:NewGuide_ClearFly() gm:NewGuide_AddFly(3, 4, RECTF(1, 2, 3, 4)) return tolua.type(gm.NewGuide_SingleTable)",
         "std::vector<GameManager::NewGuide_Single>"},
        {"do gm.NewGuide_SingleTable = gm.NewGuide_SingleTable return 1", "1"},
        {"do gm.NewGuide_SingleTable = nil", "error: invalid type in variable assignment"},
        {"do local r = gm:NewGuide_GetPos(false) return tolua.type(r) .. r.left .. r.right .. r.top .. r.bottom",
         "RECTF0000"},
    };
    CheckRows(rows);
    // Exactly one entry also shows that assigning the list to itself, and the refused nil, left
    // its contents alone. The entry's icon id is the second argument of AddFly.
    ASSERT_EQ(1u, m_pManager->NewGuide_SingleTable.size());
    EXPECT_EQ(4u, m_pManager->NewGuide_SingleTable[0].NewGuide_IconId);
    m_pManager->NewGuide_ClearFly();
}

TEST_F(GmBindingTest, NewGuideStepForms)
{
    EnterTown();
    struct Case {
        const char* call;
        bool touchBefore, touchScreen, rectShadow, fullShadow, inputBlocked;
        RECTF rect;
        const char* function;
    } cases[] = {
        // No argument: the any-touch form.
        {"gm:NewGuide_SetTouchRect()", false, true, false, true, false, RECTF{-1, -1, -1, -1}, ""},
        {"gm:NewGuide_SetTouchRect(RECTF(1, 2, 3, 4), 'tap')", true, false, false, true, false, RECTF{1, 3, 2, 4}, "tap"},
        {"gm:NewGuide_SetTouchShadow(true)", true, true, true, false, false, RECTF{-1, -1, -1, -1}, "old"},
        // A zero rectangle and nothing else: any touch, other input blocked.
        {"gm:NewGuide_Begin(false, RECTF(0, 0, 0, 0))", false, true, false, true, true, RECTF{-1, -1, -1, -1}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Every field is preset before the call, the rectangle and function to marker values, so
        // an untouched field can be told from one that was set, and no row inherits the result of
        // the one before.
        m_pManager->NewGuide_TouchScreen = c.touchBefore;
        m_pManager->NewGuide_IsRectShadow = false;
        m_pManager->NewGuide_FullShadow = true;
        m_pManager->NewGuide_IndicateRect = RECTF{-1, -1, -1, -1};
        m_pManager->NewGuide_RcallFunction = "old";
        m_pManager->DisableInput(false);
        Do(c.call);
        EXPECT_EQ(c.touchScreen, m_pManager->NewGuide_TouchScreen);
        EXPECT_EQ(c.rectShadow, m_pManager->NewGuide_IsRectShadow);
        EXPECT_EQ(c.fullShadow, m_pManager->NewGuide_FullShadow);
        EXPECT_EQ(c.inputBlocked, m_pManager->IsInputDisabled());
        ExpectRect(c.rect, m_pManager->NewGuide_IndicateRect);
        EXPECT_EQ(c.function, m_pManager->NewGuide_RcallFunction);
    }
    // The last row leaves a guide begun and input blocked. Ending the guide, freeing the input and
    // clearing the begin mark are three separate steps here.
    Do("gm:NewGuide_EndGuideState()");
    m_pManager->DisableInput(false);
    m_pManager->NewGuide_IsBegin = false;
}

TEST_F(GmBindingTest, GuideAndTalkMembersWithoutPlayerOrScene)
{
    // Assertions, because with a player or a scene present the calls below would take other paths
    // and no longer test this case.
    ASSERT_EQ(nullptr, m_pManager->GetMainPlayer());
    ASSERT_EQ(nullptr, m_pManager->GetCurrentScene());
    Do("gm:NewGuide_Begin(true, RECTF(1, 2, 3, 4), -1, -1, 'step', 'a')");
    EXPECT_TRUE(m_pManager->NewGuide_IsBegin);
    EXPECT_TRUE(m_pManager->NewGuide_GuideFlag);
    EXPECT_EQ("step", m_pManager->NewGuide_RcallFunction);
    // The second argument is the mode: 1 stores the task's id, function name and parameter, all
    // three read back below.
    Do("gm:NewGuide_TaskBegin(5, 1, 'task', 'b')");
    EXPECT_EQ("5,task,b", Eval("gm:NewGuide_GetTaskID() .. ',' .. gm:NewGuide_GetTaskFunctionName() .. ',' .. "
                               "gm:NewGuide_GetTaskFunctionParam()"));
    Do("gm:NewGuide_TaskBegin(6, 0)");  // another mode changes nothing
    EXPECT_EQ(5, m_pManager->NewGuide_GetTaskID());
    Do("gm:NewGuide_EndGuideState()");
    EXPECT_FALSE(m_pManager->NewGuide_GuideFlag);
    Do("gm:setTalkState(3)");
    EXPECT_EQ(3, m_pManager->getTalkState());
    // Called directly from C++, where a stopped effect has a null start time; scripts see the same
    // as nil.
    BlackEffect(false, 1000);
    EXPECT_EQ(nullptr, GetBlackEffectTime());
}

}  // namespace
