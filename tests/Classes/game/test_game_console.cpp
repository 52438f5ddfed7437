// The desktop keys: the debug console with its command history (developer
// mode only), the debug toggles, and W/A/S/D movement.

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include <string>

#include "game/DebugConsole.h"
#include "GameTestSupport.h"
#include "LuaInterface/ToLuaScript.h"
#include "interface/framework/Interface.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/maincamera.h"
#include "vxInput/vxInput.h"
#include "vxUI/vxEditBox.h"

namespace {

// Keys go in as codes through DebugKeyDown, or as key states read by PlayerKeyMove, and the
// results are read from the console page, a Lua state and the debug globals. The history, its
// index and the developer flag are global, so SetUp and TearDown set them back.
class ConsoleTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_script = new CToLuaScript(false);
        m_pManager->SetGlobalScript(0, m_script);
        g_listCommand.clear();
        curCommandIndex = 0;
        g_bDeveloperMode = true;
        // Both this state and the start-up page's 7 below are needed for the keys to work; a
        // version check in progress makes the console ignore them.
        m_pManager->m_eGameState = E_MAINLOOP;
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(7);
    }
    void TearDown() override
    {
        g_bDeveloperMode = false;
        g_listCommand.clear();
        // Takes the test's script away from the manager before the base fixture is torn down.
        m_pManager->SetGlobalScript(0, nullptr);
        GameTest::TearDown();
    }

    vx::ui::Dialog* Page() { return m_pInterface->GetGmPage(); }
    // Null if the control is missing or is not an edit box, which Run checks before it types.
    vx::ui::EditBox* Edit() { return dynamic_cast<vx::ui::EditBox*>(Page()->GetControl(5002)); }

    // Opens the console, types the command, runs it with Enter.
    void Run(const std::string& command)
    {
        // Enter has two meanings: on a hidden page it opens the console, on a shown one it runs
        // the line. Run therefore has to start with the page hidden, and it leaves it hidden
        // again.
        DebugKeyDown(13);
        ASSERT_TRUE(Page()->IsVisible());
        ASSERT_NE(Edit(), nullptr);
        Edit()->InsertText(command.c_str());
        DebugKeyDown(13);
    }

    // Reads a global of the script set up by the fixture, not of a player's own script. A value
    // that is missing or not a number gives -1, so -1 is no use as an expected result. The pop
    // leaves the Lua stack as it was.
    double LuaNumber(const char* name)
    {
        lua_State* L = m_script->GetLuaState();
        lua_getglobal(L, name);
        const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
        lua_pop(L, 1);
        return value;
    }

    CToLuaScript* m_script = nullptr;
};

TEST_F(ConsoleTest, EnterRunsTheTypedLuaAndHidesThePage)
{
    Run("answer = 6 * 7");
    EXPECT_EQ(LuaNumber("answer"), 42);
    EXPECT_FALSE(Page()->IsVisible());
    EXPECT_TRUE(g_listCommand.empty()) << "without a main player nothing is kept";
}

TEST_F(ConsoleTest, HistoryKeepsElevenCommandsAndBrowses)
{
    // Commands are kept in the history only when there is a main player.
    m_pManager->SetMainPlayer(new CPlayer());
    for (int i = 1; i <= 12; ++i) {
        Run("n = " + std::to_string(i));
    }
    EXPECT_EQ(LuaNumber("n"), 12);
    // Twelve commands were run and eleven are kept, so "n = 1" has dropped out at the front.
    // Counting the rest from 0 to 10, the keys below visit 9, 10, 0 and 10: the walk wraps round
    // at both ends.
    ASSERT_EQ(g_listCommand.size(), 11u);
    EXPECT_EQ(g_listCommand.front(), "n = 2");
    EXPECT_EQ(g_listCommand.back(), "n = 12");

    DebugKeyDown(13);  // open again
    DebugKeyDown(38);  // up: one older than the newest
    EXPECT_STREQ(Edit()->GetEditTextUTF8(), "n = 11");
    DebugKeyDown(40);
    EXPECT_STREQ(Edit()->GetEditTextUTF8(), "n = 12");
    DebugKeyDown(40);  // below the newest: the oldest
    EXPECT_STREQ(Edit()->GetEditTextUTF8(), "n = 2");
    DebugKeyDown(38);  // past the oldest: the newest
    EXPECT_STREQ(Edit()->GetEditTextUTF8(), "n = 12");
}

TEST_F(ConsoleTest, NothingWithoutDeveloperMode)
{
    g_bDeveloperMode = false;
    // Remembered instead of assumed, because the flag is global and may have either value here.
    const bool box = g_bShowBox;
    DebugKeyDown(13);
    DebugKeyDown(112);
    EXPECT_FALSE(Page()->IsVisible());
    EXPECT_EQ(g_bShowBox, box);
}

TEST_F(ConsoleTest, KeysAreIgnoredWhileTheVersionIsChecked)
{
    m_pManager->m_eGameState = E_VERSIONUPDATE;
    // The game state is part of the condition too: SetUp uses E_MAINLOOP with state 7, and there
    // the same key opens the page.
    versionupdate::CVersionUpdatePage::GetInstance()->SetState(2);
    DebugKeyDown(13);
    EXPECT_FALSE(Page()->IsVisible());
}

TEST_F(ConsoleTest, ToggleKeys)
{
    struct Case {
        unsigned int key;
        bool* flag;
    };
    const Case cases[] = {{112, &g_bShowBox}, {114, &g_bFreeCamera}, {115, &g_showModelInfo},
                          {120, &g_showBattleInfo}, {122, &g_showRoad}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Compared with its earlier value, since the starting values are not known here. The
        // second press also puts the global back for the tests that follow.
        const bool before = *c.flag;
        DebugKeyDown(c.key);
        EXPECT_NE(*c.flag, before);
        DebugKeyDown(c.key);
        EXPECT_EQ(*c.flag, before);
    }
}

TEST_F(ConsoleTest, CommandsRunInThePlayersScriptOnceItHasOne)
{
    CPlayer* player = new CPlayer();
    m_pManager->SetMainPlayer(player);
    Run("where = 1");
    EXPECT_EQ(LuaNumber("where"), 1) << "a player without a script: the global script";
    // This script has a Lua state of its own, so the same name can hold 1 in the global script and
    // 2 here, which shows where a command ran.
    CToLuaScript own(false);
    player->SetLuaScript(&own);
    Run("where = 2");
    EXPECT_EQ(LuaNumber("where"), 1);
    lua_State* L = own.GetLuaState();
    lua_getglobal(L, "where");
    EXPECT_EQ(lua_tonumber(L, -1), 2);
    lua_pop(L, 1);
    // The script is a local object, so the player has to let go of it before the player is deleted
    // and the script goes out of scope.
    player->SetLuaScript(nullptr);
    m_pManager->DeleteMainPlayer();
}

// Escape asks for the town unless the player cannot move or talks.
TEST_F(ConsoleTest, EscapeAsksForTheTown)
{
    LoadSampleDataOnce();
    ConnectPlain();
    CPlayer* player = new CPlayer();
    m_pManager->SetMainPlayer(player);
    struct {
        const char* name;
        int talk;
        bool asks;
    } cases[] = {{"talking", 1, false}, {"free", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->setTalkState(c.talk);
        // The request flag and its time are global; clearing them keeps an earlier request from
        // affecting this row.
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
        vx::net::g_curSendSize = 0;
        DebugKeyDown(27);
        // The command starts after four bytes of the buffer and its number is the second byte,
        // hence 4 + 1.
        const bool sent = vx::net::g_curSendSize > 0 && vx::net::g_sendBuffer[4 + 1] == 63;
        EXPECT_EQ(sent, c.asks);
    }
    // With the talk state and the request flag cleared, a request would be sent as in the "free"
    // row, so the developer flag is the only thing left to stop it.
    m_pManager->setTalkState(0);
    g_sendRequestEnterSceneMsg = false;
    g_sendRequestEnterSceneTime = 0;
    g_bDeveloperMode = false;
    vx::net::g_curSendSize = 0;
    DebugKeyDown(27);
    EXPECT_EQ(vx::net::g_curSendSize, 0) << "not without --dev";
    m_pManager->DeleteMainPlayer();
}

// F6 reads the skills and their scripts again while a scene is open: the
// cached script texts are dropped so that the next run reads the files.
TEST_F(ConsoleTest, F6ReadsTheSkillScriptsAgainInAScene)
{
    LoadSampleDataOnce();
    const struct {
        const char* what;
        bool scene;
    } cases[] = {{"no scene", false}, {"in a scene", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pManager->SetCurrentScene(c.scene ? CScene::CreateScene(1000) : nullptr);
        // Put in anew for each row. Without a scene the entry must survive the key; with one it
        // must be gone.
        g_scriptFileName2Content["skill_cached.lua"] = "x = 1";
        DebugKeyDown(117);
        EXPECT_EQ(g_scriptFileName2Content.count("skill_cached.lua"), c.scene ? 0u : 1u);
    }
    m_pManager->SetCurrentScene(nullptr);
    g_scriptFileName2Content.erase("skill_cached.lua");
}

// F8 reloads the resources: new global scripts.
TEST_F(ConsoleTest, F8LoadsTheResourcesAgain)
{
    LoadSampleDataOnce();
    DebugKeyDown(119);
    EXPECT_NE(m_pManager->GetGlobalScript(0), m_script);
    EXPECT_NE(m_pManager->GetGlobalScript(0), nullptr);
    // The manager now holds another script, so the fixture's pointer no longer names the one in
    // use.
    m_script = nullptr;
}

TEST_F(ConsoleTest, WheelMovesTheFreeCameraWithinItsRange)
{
    CMainCamera* camera = m_pManager->GetMainCamera();
    ASSERT_NE(camera, nullptr);
    camera->FreeCamera(false);
    camera->OnMouseWheel(120);
    EXPECT_FLOAT_EQ(camera->m_fDistance, 40.0f) << "only in free-camera mode";
    camera->FreeCamera(true);
    struct {
        short delta;
        float distance;
    } steps[] = {{120, 39.0f}, {-360, 42.0f}, {-30000, 292.0f}, {-30000, 400.0f}, {32000, 133.333f}, {32000, 1.0f}};
    for (const auto& step : steps) {
        camera->OnMouseWheel(step.delta);
        EXPECT_NEAR(camera->m_fDistance, step.distance, 0.01f) << step.delta;
    }
    camera->FreeCamera(false);
}

TEST_F(ConsoleTest, WasdMovesThePlayer)
{
    CPlayer* player = new CPlayer();
    m_pManager->SetMainPlayer(player);
    vx::input::Manager* input = vx::input::Manager::GetInstance();
    struct Case {
        unsigned char key;
        bool CPlayer::*flag;
    };
    // The codes are those of W, S, A and D, each with the member flag it must set.
    const Case cases[] = {{87, &CPlayer::m_bKeyUp}, {83, &CPlayer::m_bKeyDown}, {65, &CPlayer::m_bKeyLeft},
                          {68, &CPlayer::m_bKeyRight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        input->SetKeyState(c.key, true);
        // The key state is polled, so a press or a release takes effect only with the next call.
        PlayerKeyMove();
        EXPECT_TRUE(g_bKeyBoardMode);
        EXPECT_TRUE(player->*c.flag);
        input->SetKeyState(c.key, false);
        PlayerKeyMove();
        EXPECT_FALSE(g_bKeyBoardMode);
    }
    // A dialogue on screen leaves the flags alone.
    player->KeyMoveClear();
    // The flags were cleared just before, so a flag that is set afterwards could only come from
    // the key pressed during the dialogue.
    m_pManager->m_nTalkState = 1;
    input->SetKeyState(87, true);
    PlayerKeyMove();
    EXPECT_FALSE(player->m_bKeyUp);
    // The input manager is a singleton, and a key left down would still be held in the next test.
    input->SetKeyState(87, false);
}

}  // namespace
