// The opening of a scene when loading ends: the pages asked for before it
// loaded, the pages of the scene's kind, the town's prompts, the guides and
// the flags it clears; and the star player taken into the arena. Sample
// tables, real Lua scripts recording the requests and guides they are asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "interface/activities/GameActivityNotice.h"
#include "interface/activities/SignInRewardPage.h"
#include "interface/dungeons/WorldBossRankPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/BeStrongerPage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/MovingTargetPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/login/LoginPage.h"
#include "interface/results/FailPage.h"
#include "interface/results/SorcePage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "SimpleAudioEngine.h"
#include "support/user_default/CCUserDefault.h"
#include "vxUI/vxUIManager.h"

namespace {

// Records every call of a global whose name starts with one of the prefixes,
// as "name(arg arg)".
const char* const kRecorder = R"lua(
    calls = {}
    setmetatable(_G, {__index = function(t, name)
        if type(name) == "string" and (name:sub(1, 2) == "s_" or name:sub(1, 6) == "guide_"
                or name:sub(1, 6) == "goods_") then
            return function(...)
                local parts = {}
                for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
                calls[#calls + 1] = name .. "(" .. table.concat(parts, " ") .. ")"
                return 1
            end
        end
    end}))lua";

class SceneOpeningTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LoadSampleDataOnce();
        PathAStar::Init();
        PathAStar::Clear();
        ConnectPlain();
        m_player = new CPlayer();
        m_player->SetID(4242);
        m_player->SetName("Aster");
        m_player->SetLevel(20);
        m_pManager->SetMainPlayer(m_player);
        m_playerScript = Recorder();
        m_player->SetLuaScript(m_playerScript.get());
        m_pageScript = new CToLuaScript(true);
        ASSERT_EQ(0, luaL_dostring(m_pageScript->GetLuaState(), kRecorder));
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, m_pageScript);
        vx::ui::Manager::GetInstance()->EndPopup();
    }
    void TearDown() override
    {
        m_player->SetLuaScript(nullptr);
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, nullptr);
        m_pManager->m_listPopDialog.clear();
        vx::ui::Manager::GetInstance()->EndPopup();
        PathAStar::Clear();
        GameTest::TearDown();
        CleanObjGarbage(true);
        CleanScriptObjGarbage();
    }

    static std::unique_ptr<CToLuaScript> Recorder()
    {
        std::unique_ptr<CToLuaScript> s(new CToLuaScript(false));
        EXPECT_EQ(0, luaL_dostring(s->GetLuaState(), kRecorder));
        return s;
    }
    // The calls a script recorded since the last look, joined by ";".
    static std::string Calls(CToLuaScript* s)
    {
        lua_State* L = s->GetLuaState();
        luaL_dostring(L, "return table.concat(calls, ';')");
        std::string r = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        luaL_dostring(L, "calls = {}");
        return r;
    }
    std::string PlayerCalls() { return Calls(m_playerScript.get()); }
    std::string GuideCalls() { return Calls(m_pageScript); }

    // A new current scene of the id holding the main player; loading ends in
    // the game state given.
    CScene* Open(int nSceneID, int nFightMap, E_GAMESTATE eState, int nSceneType = 1)
    {
        m_pManager->SetCurrentScene(nullptr);
        CScene* scene = CScene::CreateScene(nSceneID);
        scene->isfightmap = nFightMap;
        scene->SceneType = nSceneType;  // 1 shared: no stage monsters, no general
        m_pManager->SetCurrentScene(scene);
        scene->AddObject(m_player);
        // A change of state shows the state's page set (hiding the others).
        if (m_pManager->GetGameState() != eState) m_pManager->SetGameState(eState);
        scene->OnLoadingFinished();
        return scene;
    }

    CPlayer* m_player = nullptr;
    std::unique_ptr<CToLuaScript> m_playerScript;
    CToLuaScript* m_pageScript = nullptr;
};

// Spider caves and drill grounds open the cave pages with their captions and
// the drill row's target text; the world-boss scene starts an empty ranking.
TEST_F(SceneOpeningTest, PagesOfTheScenesKind)
{
    struct Case {
        int scene;
        E_GAMESTATE state;  // after loading
        int line1, line2;   // the caption's texts, 0: not opened
        int hint;           // the information page's target text, -1: untouched
    };
    // Scene 1 is a spider cave of the sample table; the drill rows are data/yanwu.csv.
    const Case cases[] = {
        {1, E_SPIDERCAVE, 11358, 11359, -1},       {985, E_SPIDERCAVE, 40081, 40082, 40484},
        {974, E_SPIDERCAVE, 40471, 40472, 40487},  {972, E_SPIDERCAVE, 40473, 40474, 40491},
        {980, E_FIGHTLOOP, 0, 0, 40481},           {2001, E_FIGHTLOOP, 0, 0, -1},
    };
    // The captions' texts as the shipped language tables hold them.
    for (int id : {11358, 11359, 40081, 40082, 40471, 40472, 40473, 40474}) SetString(id, "caption " + std::to_string(id));
    CMovingTargetPage* caption = m_pInterface->GetMovingTargetPage();
    CEssentialInformation* info = m_pInterface->GetEssentialInformation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        caption->ShowWindow(false);
        caption->m_nLine[0] = caption->m_nLine[1] = 0;
        info->m_nHintTextID = -1;
        Open(c.scene, 1, E_FIGHTLOOP);
        EXPECT_EQ(m_pManager->GetGameState(), c.state);
        EXPECT_EQ(caption->IsVisible(), c.line1 != 0);
        EXPECT_EQ(caption->m_nLine[0], c.line1);
        EXPECT_EQ(caption->m_nLine[1], c.line2);
        EXPECT_EQ(info->m_nHintTextID, c.hint);
    }

    CWorldBossRankPage* rank = m_pInterface->GetWorldBossRankPage();
    rank->AddHurtInfo(1, 1, 77, "Boss hunter", 5000, 1, 0.5f);
    Open(1110, 1, E_JINGJICHANG);
    EXPECT_EQ(rank->m_lines[0].nPlayerID, 77);
    Open(1111, 1, E_FIGHTLOOP);
    EXPECT_EQ(rank->m_lines[0].nPlayerID, 0);
    EXPECT_EQ(rank->m_lines[0].strName, "");
}

// The fail page's be-stronger request and a new role's way to its first
// quest are taken up by the next scene; the sign-in reward page starts what
// it was left when it closes.
TEST_F(SceneOpeningTest, PagesAskedForBeforeTheSceneLoaded)
{
    CFailPage* fail = m_pInterface->GetFailPage();
    CBeStrongerPage* stronger = m_pInterface->GetBeStrongerPage();
    CSignInRewardPage* sign = m_pInterface->GetSignInRewardPage();
    stronger->ShowWindow(false);
    Open(1000, 0, E_MAINLOOP);
    EXPECT_FALSE(stronger->IsVisible()) << "not asked for";
    EXPECT_FALSE(sign->m_bFirstQuestGuide) << "the last region was not the first fight";

    fail->m_bBeStronger = true;
    m_player->SaveVarInt("lastregion", 998);
    Open(1000, 0, E_MAINLOOP);
    EXPECT_TRUE(stronger->IsVisible());
    EXPECT_FALSE(fail->m_bBeStronger);
    EXPECT_TRUE(sign->m_bFirstQuestGuide);
    stronger->ShowWindow(false);

    PlayerCalls();
    GuideCalls();
    sign->m_strGuide = "guide_held";
    sign->ShowWindow(true);
    sign->Close();
    EXPECT_FALSE(sign->IsVisible());
    EXPECT_EQ(PlayerCalls(), "s_savevarint(init_main_quest 1 0)");
    EXPECT_EQ(GuideCalls(), "guide_xunlu_special();guide_held()");
    EXPECT_FALSE(sign->m_bFirstQuestGuide);
    EXPECT_TRUE(sign->m_strGuide.empty());

    m_player->SaveVarInt("init_main_quest", 1);
    Open(1000, 0, E_MAINLOOP);
    EXPECT_FALSE(sign->m_bFirstQuestGuide) << "the first quest was led to once";
}

// A town in the main loop re-checks the skill and meridian hints; a fight
// scene leaves them.
TEST_F(SceneOpeningTest, TheTownRechecksTheHints)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    // An occupation-1 skill that opens at level 1 can be learnt: the page answers 1.
    m_player->GetPlayerProperty().occ = 1;
    m_pInterface->GetRoleSkillPage()->ReadAllSkill();
    m_pInterface->GetRoleSkillPage()->ClearRoleSkill();
    m_player->SaveVarInt("mainbar_hicon_7", 1);
    struct Case {
        const char* name;
        int fightMap;
        E_GAMESTATE state;
        bool hint;
    };
    const Case cases[] = {
        {"town", 0, E_MAINLOOP, true},
        {"fight scene", 1, E_FIGHTLOOP, false},
        {"town outside the main loop", 0, E_JINGJICHANG, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->m_bRoleSkill = false;
        Open(1000, c.fightMap, c.state);
        EXPECT_EQ(bar->m_bRoleSkill, c.hint);
    }
}

// The guides of the opening: the level guide's variables in the town, the
// accepted main quest's guide, the activity notice once after a login (the
// guide then waits for the sign-in page) and the level notices.
TEST_F(SceneOpeningTest, GuidesOfTheOpening)
{
    CMiniMapPage* mini = m_pInterface->GetMiniMapPage();
    CSignInRewardPage* sign = m_pInterface->GetSignInRewardPage();
    CLoginPage* login = m_pInterface->GetLoginPage();
    login->m_bNoticeFlag = false;

    // Level guide rows 3 and 6 (data/levelguide.csv) at level 6; row 6 only
    // while the gift was not bought; a variable already set is left.
    m_player->SetLevel(6);
    m_player->GetMainTask() = taskItem{1000, 0, ETASK_FINISHED, 0, 1};
    Open(1000, 0, E_MAINLOOP);
    EXPECT_EQ(PlayerCalls(),
              "s_savevarint(mainbar_hicon_7 1 0);s_savevarint(skill_open_seen 1 0);"
              "s_savevarint(function_zhunxiang 1 0);s_savevarint(zhunxiang_open_seen 1 0)");
    m_player->SaveVarInt("mainbar_hicon_7", 1);
    m_player->SaveVarInt("DW_BUY_ZHUNXIANGLIBAO", 1);
    Open(1115, 0, E_MAINLOOP);
    EXPECT_EQ(PlayerCalls(), "");
    m_player->SaveVarInt("DW_BUY_ZHUNXIANGLIBAO", 0);
    m_pManager->SetGuideState(true);
    Open(1000, 0, E_MAINLOOP);
    EXPECT_EQ(PlayerCalls(), "") << "a running guide holds the level guide back";
    m_pManager->SetGuideState(false);
    m_player->SaveVarInt("function_zhunxiang", 1);

    // The main quest just accepted (task 1000 of data/task.csv, on the
    // tracker's first line) starts its guide.
    m_player->GetMainTask() = taskItem{1000, 0, ETASK_RUNNING, 0, 1};
    mini->SetMinimapTask();
    Open(1002, 0, E_MAINLOOP);
    EXPECT_EQ(mini->GetCurQuestId(0), 1000);
    EXPECT_EQ(GuideCalls(), "guide_quest_1000()");
    m_player->SaveVarInt("Q1000_GUIDE_DONE", 1);
    Open(1002, 0, E_MAINLOOP);
    EXPECT_EQ(GuideCalls(), "") << "its variable is set";
    m_player->SaveVarInt("Q1000_GUIDE_DONE", 0);

    // After a login the activity notice is queued once; the guide waits.
    m_player->SaveVarInt("function_gameactivitynotice", 1);
    login->m_bNoticeFlag = true;
    Open(1000, 0, E_MAINLOOP);
    const auto& pops = m_pManager->m_listPopDialog;
    EXPECT_EQ(std::count(pops.begin(), pops.end(), m_pInterface->GetGameActivityNoticePage()), 1);
    EXPECT_FALSE(login->m_bNoticeFlag);
    EXPECT_EQ(sign->m_strGuide, "guide_quest_1000");
    EXPECT_EQ(GuideCalls(), "");
    sign->m_strGuide.clear();
    Open(1000, 0, E_MAINLOOP);
    EXPECT_EQ(pops.size(), 1u);
    EXPECT_EQ(GuideCalls(), "guide_quest_1000()") << "no login since: the guide starts at once";

    // An open popup holds every guide back.
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    box->ShowWindow(true);
    box->BeginPopup();
    Open(1000, 0, E_MAINLOOP);
    EXPECT_EQ(GuideCalls(), "");
    box->ShowWindow(false);
    vx::ui::Manager::GetInstance()->EndPopup();
    m_player->GetMainTask().state = ETASK_FINISHED;
    mini->SetMinimapTask();

    // Levels 7, 11 and 14 show the notice once.
    PlayerCalls();
    for (int level : {7, 8, 11, 14}) {
        SCOPED_TRACE(level);
        m_player->SetLevel(level);
        Open(1002, 0, E_MAINLOOP);
        const std::string expect =
            level == 8 ? "" : "s_savevarint(Level_" + std::to_string(level) + "_TNotify 1 0)";
        EXPECT_EQ(PlayerCalls(), expect);
    }
    m_player->SaveVarInt("Level_7_TNotify", 1);
    m_player->SetLevel(7);
    Open(1002, 0, E_MAINLOOP);
    EXPECT_EQ(PlayerCalls(), "");
}

// The flags the opening clears and what it shows by the scene's kind.
TEST_F(SceneOpeningTest, FlagsItClearsAndTheResultPages)
{
    CSorcePage* score = m_pInterface->GetScorePage();
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    m_player->SetIsWinInCopy(true);
    m_player->SetCurSceneGotExp(50);
    m_player->SetCurSceneGotMoney(60);
    m_player->SetNeedGuideFlag(true);
    score->m_vReward.push_back({1, "potion", 2});
    box->m_vExerciseTip.push_back({1, 3, 4});
    box->ShowWindow(false);
    // Skill 5 of the sample table cools down for 10 s; the opening ends it.
    m_player->RecordSkillUse(5);
    ASSERT_FALSE(m_player->CheckSkillCooldown(5));
    m_player->SetFloating(true);
    CScene* town = Open(1000, 0, E_MAINLOOP);
    EXPECT_TRUE(m_player->CheckSkillCooldown(5)) << "skill cool-downs cleared";
    EXPECT_FALSE(m_player->IsFloating());
    EXPECT_TRUE(town->GetIsSceneLoadFinish());
    EXPECT_TRUE(m_player->GetIsWinInCopy()) << "kept outside fights";
    EXPECT_FALSE(m_player->GetIsNewEnterIn()) << "read by the opening";
    EXPECT_EQ(m_player->GetCurSceneGotExp(), 0u);
    EXPECT_EQ(m_player->GetCurSceneGotMoney(), 0u);
    EXPECT_EQ(score->m_vReward.size(), 1u);
    EXPECT_TRUE(box->IsVisible()) << "the exercise tips";
    EXPECT_TRUE(box->m_vExerciseTip.empty());
    EXPECT_FALSE(m_player->GetNeedGuideFlag());
    EXPECT_EQ(GuideCalls(), "goods_touch_gomap2()");
    box->ShowWindow(false);
    vx::ui::Manager::GetInstance()->EndPopup();

    Open(2001, 1, E_FIGHTLOOP);
    EXPECT_FALSE(m_player->GetIsWinInCopy());
    EXPECT_TRUE(score->m_vReward.empty());
    EXPECT_EQ(GuideCalls(), "") << "the need-guide flag was cleared";
}

// The anger fills up except in the arena and activity 2's scenes; the fight
// chat page's music settings are applied; a scene of type 4 hides the clock.
TEST_F(SceneOpeningTest, AngerMusicAndTheSceneClock)
{
    m_player->SetMaxNq(100);
    const struct {
        int scene;
        int anger;
    } scenes[] = {{1101, 10}, {2004, 10}, {1110, 10}, {1000, 100}};
    for (const auto& c : scenes) {
        SCOPED_TRACE(c.scene);
        m_player->SetNq(10);
        Open(c.scene, 0, E_MAINLOOP);
        EXPECT_EQ(c.anger, m_player->GetNq());
    }

    cc::CCUserDefault::sharedUserDefault()->setIntegerForKey("isplaybackmusic", 0);
    ccaudio::SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(1.0f);
    Open(1000, 0, E_MAINLOOP);
    EXPECT_EQ(0.0f, ccaudio::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume());
    cc::CCUserDefault::sharedUserDefault()->setIntegerForKey("isplaybackmusic", 1);

    CEssentialInformation* info = m_pInterface->GetEssentialInformation();
    for (int type : {1, 4}) {
        info->SetSceneShowTime(true);
        Open(2001, 1, E_FIGHTLOOP, type);
        EXPECT_EQ(type != 4, info->GetSceneShowTime()) << "scene type " << type;
    }
}

}  // namespace
