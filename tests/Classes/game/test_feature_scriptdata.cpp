// Fight results and page data handed in by scripts, called from real Lua
// through the script packages: the offline-arena settlement text, the boss and
// overlord pages, the defence tips, the trial returns, and the JSON answers
// that fill the shops, the mall and the lucky draw. Texts a case depends on are
// loaded by the test; the JSON texts are built in the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/ScriptResults.h"
#include "interface/activities/LiBaoOpenPage.h"
#include "interface/activities/RewardPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/dungeons/EliteBossPage.h"
#include "interface/dungeons/FailInWorldBossPage.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/dungeons/SummonBossPage.h"
#include "interface/dungeons/TestPlacePage.h"
#include "interface/dungeons/WorldBossRankPage.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/ChargeSuccessPage.h"
#include "interface/items/ShopConvertPage.h"
#include "interface/items/ShoppingLingPaiPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "interface/items/ShoppingScorePage.h"
#include "interface/results/CopyActivityTallyPage.h"
#include "interface/results/FailPage.h"
#include "interface/social/ShoppingUnionPage.h"
#include "platform/CCRandom.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "ScriptTestSupport.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxUIManager.h"

namespace {

// The player script records the requests its functions receive.
const char* const kPlayerScript =
    "calls = ''\n"
    "for _, n in ipairs({'s_requestshoppinginfo', 's_reliveEx'}) do\n"
    "  _G[n] = function(...)\n"
    "    local t = {}\n"
    "    for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end\n"
    "    calls = calls .. n .. '(' .. table.concat(t, ',') .. ')'\n"
    "    return 1\n"
    "  end\n"
    "end\n";

// Tier t of the test's advance table needs 100·t points.
std::string AdvanceTable()
{
    // The text opens with a title line and a line of column names, then one row per tier, so tier
    // 1 reads 100 and tier 21, the last row, reads 2,100.
    std::string text = "ladder grades\nID,advancepoint\n";
    for (int t = 1; t <= 21; ++t) {
        text += std::to_string(t) + "," + std::to_string(100 * t) + "\n";
    }
    return text;
}

// Fixture for script calls that end in pages, texts or requests. SetUp builds a player in scene
// 1000 and the Lua scripts; a case then feeds text through Lua() or SceneLua() and reads the
// result from the page objects, from a Lua global or from PlayerCalls(). The player and the
// monsters hold plain pointers to scripts that the unique_ptrs here own, so scripts are detached
// from them before they are freed. The pages and the manager's dialog queue are cleared both
// before and after a case.
class ScriptDataTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        LoadSampleDataOnce();
        vx::language::Init("EngineConfig");
        // The round numbers replace the "advance" table under its own name, so the settlement
        // cases can state exact point gaps. TearDown loads the file's table again.
        const std::string advance = AdvanceTable();
        ASSERT_EQ(1, zConfigDB::GetInstance()->loadtableFromMemory("advance", advance.data(), advance.size()));
        m_pInterface->HideAll();
        vx::ui::Manager::GetInstance()->EndPopup();
        m_pManager->m_listPopDialog.clear();
        m_pInterface->GetPromptPage()->m_listPrompt.clear();

        m_pPlayer = new CPlayer();
        m_pPlayer->SetID(7001);
        m_pPlayer->SetName("Aster");
        m_pPlayer->SetMaxHP(1000);
        m_pPlayer->SetHP(1000);
        m_pManager->SetMainPlayer(m_pPlayer);
        // Attached to the player, this script turns a request such as s_reliveEx into text in its
        // global "calls", which PlayerCalls() reads back.
        m_playerScript = Run("playercalls.lua", kPlayerScript);
        m_pPlayer->SetLuaScript(m_playerScript.get());
        m_pScene = CScene::CreateScene(1000);
        m_pScene->SetConnect(false);
        m_pScene->AddObject(m_pPlayer);
        m_pManager->SetCurrentScene(m_pScene);
        // Some script calls do nothing while a scene is loading, as the defence tips case shows,
        // so the cases start in the main loop state.
        m_pManager->m_eGameState = E_MAINLOOP;
        // Both scripts start from an empty text and differ in the last argument to Run. They stay
        // alive for the whole case, so a global set by one snippet can be read after it.
        m_page = Run("results.lua", "", true);
        m_scene = Run("sceneresults.lua", "", false);
    }

    void TearDown() override
    {
        // Detaching comes first: the scripts are freed further down, and a monster or player that
        // still pointed at one would be left with a dangling pointer.
        for (CMonster* p : m_monsters) {
            p->SetLuaScript(nullptr);
        }
        m_pPlayer->SetLuaScript(nullptr);
        m_pManager->SetCurrentScene(nullptr);
        m_pManager->SetMainPlayer(nullptr);
        m_pManager->m_listPopDialog.clear();
        m_pInterface->HideAll();
        m_page.reset();
        m_scene.reset();
        m_playerScript.reset();
        m_monsterScript.reset();
        // Without this reload, tests that run later in the same process would read the
        // 100-per-tier rows from SetUp.
        zConfigDB::GetInstance()->loadtable("advance", "data/advance.csv");
        // The base class goes last because the lines above still use the manager and interface
        // pointers that it provides.
        ScriptTest::TearDown();
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the test's later
    // checks still run. The snippet is printed with the failure.
    void Lua(const std::string& text) { ASSERT_EQ(0, m_page->ExecuteString(text.c_str())) << text; }
    void SceneLua(const std::string& text) { ASSERT_EQ(0, m_scene->ExecuteString(text.c_str())) << text; }
    // A Lua string literal of the text.
    static std::string Q(const std::string& text)
    {
        // Only the backslash and the single quote are escaped, which is enough for JSON: its
        // double quotes may stand as they are inside a single-quoted Lua string. Line breaks and
        // zero bytes are not handled, so texts that may hold such bytes must be pushed through the
        // Lua API instead, as DamagedTextsOpenNothing does.
        std::string out = "'";
        for (char c : text) {
            if (c == '\\' || c == '\'') out += '\\';
            out += c;
        }
        return out + "'";
    }
    // The record grows for the whole case and is not reset between calls, so comparing it with a
    // single request also shows that no earlier call sent one.
    std::string PlayerCalls() { return Text(*m_playerScript, "calls"); }

    // A monster of the current scene whose script counts its "DeadEffect" calls.
    CMonster* AddMonster(uint32_t dwID, const char* pszName)
    {
        CMonster* p = new CMonster();
        p->SetID(dwID);
        p->SetName(pszName);
        p->SetMaxHP(500);
        p->SetHP(500);
        // The script is made for the first monster and shared by the later ones, so "deaths"
        // counts the dead of the whole case, also across MoveToScene().
        if (!m_monsterScript) {
            m_monsterScript = Run("boss.lua", "deaths = 0\nfunction DeadEffect() deaths = deaths + 1 return 1 end\n");
        }
        p->SetLuaScript(m_monsterScript.get());
        m_pScene->AddObject(p);
        // Kept so that TearDown() and MoveToScene() can detach the script from each monster.
        m_monsters.push_back(p);
        return p;
    }

    // Moves the test into a fresh scene of that id (the main player goes along).
    void MoveToScene(int nSceneID)
    {
        // The old scene's monsters are detached and forgotten before the scene is replaced, so
        // TearDown() does not touch them afterwards. A caller that kept a monster pointer has to
        // add the monster again, as the world-boss case does.
        for (CMonster* p : m_monsters) {
            p->SetLuaScript(nullptr);
        }
        m_monsters.clear();
        m_pScene = CScene::CreateScene(nSceneID);
        m_pScene->SetConnect(false);
        m_pScene->AddObject(m_pPlayer);
        m_pManager->SetCurrentScene(m_pScene);
    }

    // Looks for the text anywhere inside a prompt, so a prompt that adds something around it still
    // counts.
    bool Prompted(const std::string& text) const
    {
        for (const CPromptPage::PROMPT1& prompt : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (prompt.strText.find(text) != std::string::npos) return true;
        }
        return false;
    }

    static std::string Formatted(int nID, int nValue)
    {
        // Meant for language texts with one integer conversion; the expected text goes through the
        // same formatter as the product's own texts.
        char sz[256];
        vx::format::Format(sz, sizeof(sz), vx::language::GetStringByID(nID), nValue);
        return sz;
    }

    CPlayer* m_pPlayer = nullptr;
    CScene* m_pScene = nullptr;
    std::vector<CMonster*> m_monsters;
    std::unique_ptr<CToLuaScript> m_page;
    std::unique_ptr<CToLuaScript> m_scene;
    std::unique_ptr<CToLuaScript> m_playerScript;
    std::unique_ptr<CToLuaScript> m_monsterScript;
};

// ---- Offline-arena settlement ----

TEST_F(ScriptDataTest, SettlementTextFollowsTierPointsAndRank)
{
    // The expected values rest on a score S: the points plus 120 for each tier above the first,
    // with tiers held to 1 to 21. Tier 5 with 40 points gives 40 + 4 · 120 = 520. The first and
    // last players' saved points and tiers are added up in the same way: 200 points in tier 10
    // give 200 + 9 · 120 = 1,280.
    struct Case {
        const char* name;
        int tier, points, rank;
        int firstPoint, firstDan, lastPoint, lastDan;
        int textID;  // 0: nothing shown
        int value;
    };
    // Text 10860 gives the gap to the own tier's table value, as long as S is above 0 and below
    // it. Otherwise the rank decides. Ranks 2 to 100 are measured against the first player
    // (10861): rank 7 lacks 1,280 - 520 = 760. Rank 0 or 101 is measured against the last player
    // (10862): 2,380 - 520 = 1,860. Text 10863 has no number; rank 1 gets it even when the saved
    // first score is higher.
    const Case cases[] = {
        // Tier 0 counts as tier 1: S = 30 below A = 100.
        {"tier 0", 0, 30, 0, 0, 0, 0, 0, 10860, 70},
        // Tier 30 counts as tier 21: S = 2,450 (past A = 2,100) is below the last player's 2,900.
        {"tier 30", 30, 50, 0, 0, 0, 500, 21, 10862, 450},
        // S = 0 is no progress: the ranking texts decide.
        {"no points yet", 1, 0, 0, 0, 0, 0, 0, 10863, 0},
        // The last player's tier above 21 counts 2,400: L = 2,500.
        {"unranked below the last", 21, 10, 0, 0, 0, 100, 30, 10862, 90},
        {"rank 101 is off the list", 5, 40, 101, 0, 0, 100, 20, 10862, 100 + 2280 - 520},
        {"rank 1 below the first", 5, 40, 1, 200, 10, 0, 0, 10863, 0},
        {"rank 7 below the first", 5, 40, 7, 200, 10, 0, 0, 10861, 200 + 1080 - 520},
        {"rank 100 below both", 5, 40, 100, 200, 10, 100, 20, 10861, 200 + 1080 - 520},
        {"first tier above 21", 5, 40, 7, 9, 22, 0, 0, 10861, 9 + 2400 - 520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pInterface->HideAll();
        m_pPlayer->SetArenaValues(c.tier, c.points, c.rank);
        // All four values are written in every round, zeros included, because the same player
        // serves the whole table and would otherwise carry over the previous row's values.
        m_pPlayer->SaveVarInt("fx_offline_arena_first_point", c.firstPoint);
        m_pPlayer->SaveVarInt("fx_offline_arena_first_dan", c.firstDan);
        m_pPlayer->SaveVarInt("fx_offline_arena_last_point", c.lastPoint);
        m_pPlayer->SaveVarInt("fx_offline_arena_last_dan", c.lastDan);
        // Opened before the call, so that the check at the end of the round proves it was closed
        // and not merely never shown.
        m_pInterface->GetJingJiChangMyHpPage()->ShowWindow(true);
        Lua("Settlement('victory', 4000)");
        CCopyActivityTallyPage* tally = m_pInterface->GetCopyActivityTallyPage();
        // 10863 is compared as it stands in the language table; the other three texts have the gap
        // formatted into them.
        const std::string expected =
            c.textID == 10863 ? vx::language::GetStringByID(10863) : Formatted(c.textID, c.value);
        EXPECT_EQ(tally->m_strMessage, expected);
        EXPECT_EQ(tally->m_nKind, 10);
        EXPECT_FALSE(m_pInterface->GetJingJiChangMyHpPage()->IsVisible()) << "closed for the tally";
    }
}

TEST_F(ScriptDataTest, SettlementBooksTheLastFightsRewardsWhateverTheResult)
{
    // If the first record were booked instead of the last, "jingjijifen" would show 99 and not 12.
    sArenaReocrd older;
    older.nValue[0] = 99;
    sArenaReocrd last;
    // As the checks below show, the five numbers are, in order, the amounts of "jingjijifen",
    // "money" and "rongyuzhi", and the counts of the goods named in szText1 and szText2. The -5
    // therefore stands for money, which must not appear among the rewards.
    const int values[5] = {12, -5, 30, 2, 4};
    std::copy(values, values + 5, last.nValue);
    std::strcpy(last.szText1, "sword_01");
    // A key that fills its whole field has no terminator of its own.
    std::memset(last.szText2, 'x', sizeof(last.szText2));
    // Exactly as long as the field: a read that ran on past its end would give a longer key, and
    // the lookup below would find nothing under this one.
    const std::string fullKey(sizeof(last.szText2), 'x');
    m_pPlayer->GetArenaRecords() = {older, last};

    struct Case {
        const char* result;
        bool shown;
    };
    for (const Case& c : {Case{"draw", false}, Case{"", false}, Case{"failure", true}}) {
        SCOPED_TRACE(c.result);
        m_pInterface->HideAll();
        CCopyActivityTallyPage* tally = m_pInterface->GetCopyActivityTallyPage();
        // Emptied in each round, so that the counts and the text come from this one call.
        tally->m_mapReward.clear();
        tally->m_strMessage.clear();
        Lua(std::string("Settlement(") + Q(c.result) + ", 0)");
        // The size is checked before the lookups because operator[] would add a missing key and
        // hide the gap. For the same reason "money" is tested with count().
        ASSERT_EQ(tally->m_mapReward.size(), 4u);
        EXPECT_EQ(tally->m_mapReward[fullKey].nCount, 4);
        EXPECT_EQ(tally->m_mapReward["jingjijifen"].nCount, 12);
        EXPECT_EQ(tally->m_mapReward["rongyuzhi"].nCount, 30);
        EXPECT_EQ(tally->m_mapReward["sword_01"].nCount, 2);
        EXPECT_EQ(tally->m_mapReward.count("money"), 0u) << "a negative amount books nothing";
        EXPECT_EQ(!tally->m_strMessage.empty(), c.shown);
    }
}

TEST_F(ScriptDataTest, SettlementFailureShowsOneOfFourSeededTexts)
{
    // Each of the four texts carries its own number, so the message shown tells which one was
    // drawn.
    for (int n = 28200; n <= 28203; ++n) {
        SetString(n, "lost " + std::to_string(n) + " %d");
    }
    for (uint32_t seed : {1u, 7u, 99u}) {
        // The generator is seeded twice with the same value: once to learn which number the range
        // gives, and once more so that the script's call repeats that draw. This holds only while
        // Settlement takes the text number as its first draw after seeding.
        cc::random::Seed(seed);
        const int expected = vx::math::MathRandNumber(28200, 28203);
        cc::random::Seed(seed);
        Lua("Settlement('failure', 0)");
        // A failure text is shown as it stands: a conversion in it stays literal.
        EXPECT_EQ(m_pInterface->GetCopyActivityTallyPage()->m_strMessage, "lost " + std::to_string(expected) + " %d")
            << seed;
    }
}

// ---- Boss and overlord pages ----

TEST_F(ScriptDataTest, OverlordLogNamesTheSceneMonsterThroughTheCheckedFormat)
{
    AddMonster(31, "Warlord");
    AddMonster(32, "%n%s%x");
    CEssentialInformation* info = m_pInterface->GetEssentialInformation();
    info->m_listFeed.clear();
    // The enter text is fixed here so that the expected lines can be written out. The leave text
    // 180144 is used as loaded, and its expected line is built from the same string.
    SetString(180142, "%s enters");
    SceneLua("AddBaWangEnterInfo(31) AddBaWangLeaveInfo(31) AddBaWangEnterInfo(32) AddBaWangEnterInfo(77)");
    std::vector<std::string> lines;
    for (const auto& line : info->m_listFeed) {
        lines.push_back(line.strText);
    }
    const std::string leave = [] {
        char sz[256];
        vx::format::Format(sz, sizeof(sz), vx::language::GetStringByID(180144), "Warlord");
        return std::string(sz);
    }();
    EXPECT_EQ(lines, (std::vector<std::string>{"Warlord enters", leave, "%n%s%x enters"}))
        << "a name is an argument, never a format; no line for a missing monster";
}

TEST_F(ScriptDataTest, DamageRankingOnlyInFightMaps)
{
    CWorldBossRankPage* rank = m_pInterface->GetWorldBossRankPage();
    // The check after the first call expects player ID 0 in the first row, so rows left by an
    // earlier test have to go.
    rank->ClearData();
    m_pScene->isfightmap = 0;
    SceneLua("AddBossHurtList(1, 1, 7001, 'Aster', 5000, 2, 0.5)");
    EXPECT_EQ(rank->m_lines[0].nPlayerID, 0);
    EXPECT_FALSE(rank->IsVisible());
    m_pScene->isfightmap = 1;
    // The same call as before with only the map flag changed, so the flag alone explains the
    // difference.
    SceneLua("AddBossHurtList(1, 1, 7001, 'Aster', 5000, 2, 0.5)");
    EXPECT_EQ(rank->m_lines[0].nPlayerID, 7001);
    EXPECT_EQ(rank->m_lines[0].strName, "Aster");
    EXPECT_EQ(rank->m_lines[0].nHurt, 5000);
    EXPECT_FLOAT_EQ(rank->m_lines[0].fShare, 0.5f);
    EXPECT_TRUE(rank->IsVisible());
}

TEST_F(ScriptDataTest, WorldBossSkillPositionsOutsideTheTableAreZero)
{
    // Each of the six rows gets its own values, none of them zero: row 0 holds (10, -1) and row 5
    // holds (60, -6). A zero result can then only come from an index outside the table.
    for (int i = 0; i < 6; ++i) {
        m_pManager->m_worldBossSkillPos[i][0] = 10 * (i + 1);
        m_pManager->m_worldBossSkillPos[i][1] = -(i + 1);
    }
    struct Case {
        int index;
        double x, y;
    };
    for (const Case& c : {Case{0, 10, -1}, Case{5, 60, -6}, Case{6, 0, 0}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(c.index);
        const std::string i = std::to_string(c.index);
        // The lookup is tried in both forms that scripts can use: a global function in the scene
        // script, and a method of the GameManager in the page script. The fields are copied to the
        // globals x and y because Number() reads a global by its name.
        SceneLua("p = GetWorldBossSkillPosByIndex(" + i + ") x, y = p.x, p.y");
        EXPECT_EQ(Number(*m_scene, "x"), c.x);
        EXPECT_EQ(Number(*m_scene, "y"), c.y);
        Lua("p = GameManager:GetInstance():GetWorldBossSkillPosByIndex(" + i + ") x, y = p.x, p.y");
        EXPECT_EQ(Number(*m_page, "x"), c.x);
        EXPECT_EQ(Number(*m_page, "y"), c.y);
    }
}

TEST_F(ScriptDataTest, DefenceTipsByKindWithTheMonstersName)
{
    AddMonster(41, "Gate");
    struct Case {
        int kind;
        int textID;  // 0: nothing
    };
    for (const Case& c : {Case{0, 130114}, Case{1, 130115}, Case{2, 130119}, Case{3, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.kind);
        CDaojishiPage* countdown = m_pInterface->GetDaojishiPage();
        // Closing the page and emptying its caption keeps the previous kind's tip from satisfying
        // this round's checks.
        countdown->Close();
        countdown->m_strCaption.clear();
        SceneLua("ShowForeverGuardPlayerTips(41, " + std::to_string(c.kind) + ")");
        if (c.textID == 0) {
            EXPECT_FALSE(countdown->IsVisible());
            continue;
        }
        // As large as the tip's own text buffer, so a language text too long for it would be cut
        // at the same place on both sides.
        char sz[50];
        vx::format::Format(sz, sizeof(sz), vx::language::GetStringByID(c.textID), "Gate");
        EXPECT_TRUE(countdown->IsVisible());
        EXPECT_EQ(countdown->m_strCaption, sz);
    }
    m_pInterface->GetDaojishiPage()->Close();
    SceneLua("ShowForeverGuardPlayerTips(42, 0)");
    EXPECT_FALSE(m_pInterface->GetDaojishiPage()->IsVisible()) << "no such monster";
    // Only this one call runs in the loading state. The main loop state is put back at once,
    // because the long-name part below needs its tip to appear.
    m_pManager->m_eGameState = E_WAITINGENTERSCENE;
    SceneLua("ShowForeverGuardPlayerTips(41, 0)");
    m_pManager->m_eGameState = E_MAINLOOP;
    EXPECT_FALSE(m_pInterface->GetDaojishiPage()->IsVisible()) << "not while a scene loads";
    // A long name is cut on a character boundary inside the 50-byte text.
    AddMonster(43, "\xe5\xae\x88\xe5\x8d\xab\xe5\xae\x88\xe5\x8d\xab\xe5\xae\x88\xe5\x8d\xab\xe5\xae\x88\xe5\x8d\xab"
                   "\xe5\xae\x88\xe5\x8d\xab\xe5\xae\x88\xe5\x8d\xab\xe5\xae\x88\xe5\x8d\xab");
    SceneLua("ShowForeverGuardPlayerTips(43, 0)");
    // The name has fourteen characters of three bytes each, 42 bytes in all. A length that is a
    // multiple of three shows that no character was split, as long as the language text before the
    // cut consists of three-byte characters too. With 49 bytes of room, the longest such caption
    // has 48.
    const std::string& caption = m_pInterface->GetDaojishiPage()->m_strCaption;
    EXPECT_LT(caption.size(), 50u);
    EXPECT_EQ(caption.size() % 3, 0u) << caption;
}

TEST_F(ScriptDataTest, WorldBossBoxRevivesAndKillsTheBossOnlyInSceneTen)
{
    CMonster* boss = AddMonster(888, "Boss");
    // A dead player is the one whose revival is requested, so the empty effect of the first call
    // is due to the scene and not to the player's health.
    m_pPlayer->SetHP(0);
    Lua("OpenWorldMsgBox('won', true)");
    EXPECT_FALSE(m_pInterface->GetMsgBoxPage()->IsVisible()) << "town 1000 is not the world-boss scene";
    EXPECT_EQ(boss->GetHP(), 500u);

    MoveToScene(10);
    // The boss has to be added again, since MoveToScene() forgot the one in town.
    boss = AddMonster(888, "Boss");
    m_pInterface->GetFailInWorldBossPage()->ShowWindow(true);
    m_pInterface->GetFailPage()->ShowWindow(true);
    Lua("OpenWorldMsgBox('won', true)");
    EXPECT_TRUE(m_pInterface->GetMsgBoxPage()->IsVisible());
    EXPECT_FALSE(m_pInterface->GetFailInWorldBossPage()->IsVisible());
    EXPECT_FALSE(m_pInterface->GetFailPage()->IsVisible());
    // One request and, below, one death after two calls: the call made in town added nothing to
    // either count.
    EXPECT_EQ(PlayerCalls(), "s_reliveEx(0,0,0)");
    EXPECT_EQ(boss->GetHP(), 0u);
    EXPECT_EQ(Number(*m_monsterScript, "deaths"), 1.0);
}

TEST_F(ScriptDataTest, ProtecterEscapePutsCampTwoToSleep)
{
    CMonster* guard = AddMonster(51, "Guard");
    // Camp 2 is the side that must vanish from view; the camp 1 monster is there to show that the
    // others stay.
    guard->SetCamp(2);
    CMonster* friendly = AddMonster(52, "Friend");
    friendly->SetCamp(1);
    SetString(193400, "The escort fled");
    SetString(30136, "OK");
    Lua("NotifyProtecterEscape(193400)");
    EXPECT_TRUE(m_pInterface->GetMsgBoxPage()->IsVisible());
    // The box's one button carries the OK caption.
    vx::ui::Control* ok = m_pInterface->GetMsgBoxPage()->GetControl(1001);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->IsVisible());
    EXPECT_STREQ(ok->GetWindowText(), "OK");
    EXPECT_FALSE(guard->IsVisible());
    EXPECT_TRUE(friendly->IsVisible());
}

TEST_F(ScriptDataTest, TrialResultsQueueTheirPagesWithTheOutcome)
{
    struct Case {
        const char* call;
        int winState;
        bool resultMode;  // the won page animates the passed stage's stamp
    };
    // The loss follows a win: it must clear the result mode the win left.
    for (const Case& c : {Case{"ShiLianZhiDiWin()", 1, true}, Case{"ShiLianZhiDiFail()", 0, false}}) {
        SCOPED_TRACE(c.call);
        // Cleared in each round, because the comparison below wants exactly one queued page.
        m_pManager->m_listPopDialog.clear();
        SceneLua(c.call);
        EXPECT_EQ(m_pInterface->GetTestPlacePage()->m_nWinState, c.winState);
        EXPECT_EQ(m_pInterface->GetTestPlacePage()->m_bOpenFlag, c.resultMode);
        EXPECT_EQ(m_pManager->m_listPopDialog, std::list<vx::ui::Dialog*>{m_pInterface->GetTestPlacePage()});
    }
    m_pManager->m_listPopDialog.clear();
    SceneLua("MasterTestWin()");
    EXPECT_TRUE(m_pInterface->GetMasterTestPage()->m_bWin);
    EXPECT_EQ(m_pManager->m_listPopDialog, std::list<vx::ui::Dialog*>{m_pInterface->GetMasterTestPage()});
}

TEST_F(ScriptDataTest, ReliveByFightFailClosesBothFailPagesAndRevivesTheDead)
{
    m_pInterface->GetFailPage()->ShowWindow(true);
    m_pInterface->GetFailInWorldBossPage()->ShowWindow(true);
    SceneLua("ReliveByFightFail()");
    EXPECT_FALSE(m_pInterface->GetFailPage()->IsVisible());
    EXPECT_FALSE(m_pInterface->GetFailInWorldBossPage()->IsVisible());
    EXPECT_EQ(PlayerCalls(), "") << "a living player is not revived";
    // The same call again with only the health changed; the request must now appear exactly once.
    m_pPlayer->SetHP(0);
    SceneLua("ReliveByFightFail()");
    EXPECT_EQ(PlayerCalls(), "s_reliveEx(0,0,0)");
}

TEST_F(ScriptDataTest, BossPagesTakeTheirJsonOrStayAsTheyWere)
{
    CSummonBossPage* summon = m_pInterface->GetSummonBossPage();
    m_pPlayer->SetLevel(30);
    // The second boss and the closing bracket are the same for every list; a case writes only the
    // opening bracket and the first boss.
    const std::string second = ",{\"bossindex\":2,\"isopen\":1,\"haveboss\":0,\"bosslev\":30}]";
    struct Case {
        std::string json;
        bool open;
        int index;  // boss 1's index afterwards
    };
    // The rows build on each other and must keep their order. The second text names index 2, yet 1
    // is expected, because that is what the first row left. The third list is refused, but its 2
    // has already been stored; the fourth lacks "haveboss" and still stores its 1.
    const Case cases[] = {
        {"[{\"bossindex\":1,\"isopen\":1,\"haveboss\":0,\"bosslev\":30}" + second, true, 1},
        // Not JSON: the page stays as it was.
        {"[{\"bossindex\":2,\"isopen\":1,\"haveboss\":0,\"bosslev\":30}" + second + " x", true, 1},
        // Refused lists close the shown page and leave what was read.
        {"[{\"bossindex\":2,\"isopen\":1,\"haveboss\":0,\"bosslev\":20}" + second, false, 2},
        {"[{\"bossindex\":1,\"isopen\":1,\"bosslev\":30}" + second, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Shown before each call, so a closed page is the work of the refusal and an open one can
        // also mean that nothing was touched.
        summon->ShowWindow(true);
        Lua(std::string("OpenSummonBossPage(") + Q(c.json) + ")");
        EXPECT_EQ(summon->IsVisible(), c.open);
        EXPECT_EQ(summon->m_boss[0].bossindex, c.index);
    }
    summon->Close();
    CEliteBossPage* elite = m_pInterface->GetEliteBossPage();
    elite->ShowWindow(true);
    Lua("OpenEliteBossPage('not json')");
    EXPECT_TRUE(elite->IsVisible()) << "a text that is not JSON leaves the page as it was";
    elite->ShowWindow(false);
    Lua("OpenEliteBossPage('[{}, {}]')");
    EXPECT_FALSE(elite->IsVisible()) << "entries without their boss ids are refused";
    // Boss ids count from 1 and slots from 0: current boss 2 lands in m_slots[1] and next boss 3
    // in m_slots[2].
    Lua("OpenEliteBossPage('[{\"curbossid\":2,\"curbosstime\":60,\"nextbossid\":3,\"nextbosstime\":90}]')");
    EXPECT_TRUE(elite->IsVisible());
    EXPECT_TRUE(elite->m_slots[1].bCurrent);
    EXPECT_TRUE(elite->m_slots[2].bNext);
    elite->ShowWindow(false);
    Lua("OpenEliteBossPage()");
    EXPECT_TRUE(elite->IsVisible()) << "the form without data still opens the page";
}

// ---- Shop, draw and notice data ----

// A token or score shop answer with six goods.
std::string PointShop(const std::string& shoptype, int total)
{
    // The shop type comes in as a ready piece of JSON with its key and comma, so a case can leave
    // it out or give an odd number such as 2.9. The total is independent of the list, which has
    // six goods whatever the total says.
    std::string goods;
    for (int i = 0; i < 6; ++i) {
        goods += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i) +
                 ",\"maxsell\":3,\"issell\":1,\"num\":1,\"scorecost\":50,\"origname\":\"sword_01\"}";
    }
    return "{" + shoptype + "\"lasttime\":30,\"totalnum\":" + std::to_string(total) + ",\"goods\":[" + goods + "]}";
}

TEST_F(ScriptDataTest, ShopTypeChoosesTheScoreOrTokenShop)
{
    struct Case {
        const char* name;
        std::string json;
        bool score, token, notice;
    };
    // Type 1 leads to the score shop and type 2 to the token shop; a fraction is dropped, so 2.9
    // counts as 2. Other or missing types open neither. Of the refusals, only the token shop's
    // brings up a notice, here for a total of 5 where six are needed.
    const Case cases[] = {
        {"score shop", PointShop("\"shoptype\":1,", 9), true, false, false},
        {"2.9 is the token shop", PointShop("\"shoptype\":2.9,", 6), false, true, false},
        {"3", PointShop("\"shoptype\":3,", 6), false, false, false},
        {"missing", PointShop("", 6), false, false, false},
        {"token shop refuses 5", PointShop("\"shoptype\":2,", 5), false, false, true},
        {"score shop refusal is silent", "{\"shoptype\":1,\"lasttime\":3}", false, false, false},
        {"not JSON", "shoptype=2", false, false, false},
    };
    SetString(160137, "token shop refused");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pInterface->HideAll();
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        Lua("InitShoppingScoreData(" + Q(c.json) + ")");
        EXPECT_EQ(m_pInterface->GetShoppingScorePage()->IsVisible(), c.score);
        EXPECT_EQ(m_pInterface->GetShoppingLingPaiPage()->IsVisible(), c.token);
        EXPECT_EQ(Prompted("token shop refused"), c.notice);
    }
    // Read after the loop, so the refused score answer further down the table must not have
    // disturbed these values. In the token shop's sixth cell, a maxsell of 3 less a num of 1
    // leaves 2.
    EXPECT_EQ(m_pInterface->GetShoppingScorePage()->m_data.nCellsInUse, 6) << "a total of 9 uses six cells";
    EXPECT_EQ(m_pInterface->GetShoppingLingPaiPage()->m_data.cells[5].Remaining(), 2);
}

TEST_F(ScriptDataTest, PlainShopsOpenOnAnObjectOnly)
{
    using Getter = vx::ui::Dialog* (*)(CInterface*);
    struct Shop {
        const char* function;
        Getter page;
    };
    // A new shop needs only its script function and its page here; the lambda's return type turns
    // the page into a plain Dialog pointer, so different page classes fit in one table.
    const Shop shops[] = {
        {"InitConverShopData", [](CInterface* t) -> vx::ui::Dialog* { return t->GetShopConvertPage(); }},
    };
    struct Case {
        const char* json;
        bool open;
    };
    const Case cases[] = {
        {"{\"cellnum\":2,\"goods\":[{},{}]}", true}, {"[1,2]", false}, {"{\"goods\":[]", false}, {"", false}};
    for (const Shop& s : shops) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.function) + " " + c.json);
            m_pInterface->HideAll();
            Lua(std::string(s.function) + "(" + Q(c.json) + ")");
            EXPECT_EQ(s.page(m_pInterface)->IsVisible(), c.open);
        }
    }
}

// The mall's answer: "count" item offers "goods_0" .. on the item tab.
std::string MallAnswer(int count)
{
    // The count must be at least 1, because the extra element at the end of the list is written
    // with a comma before it. That element has no "origname" and is not included in "sellitemnum".
    std::string items;
    for (int i = 0; i < count; ++i) {
        items += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i + 1) +
                 ",\"viplevel\":0,\"origname\":\"goods_" + std::to_string(i) +
                 "\",\"goodstype\":0,\"costtype\":0,\"cost\":10,\"limittype\":0}";
    }
    return "{\"shoptype\":1,\"sellitemnum\":" + std::to_string(count) +
           ",\"sellgoldnum\":0,\"sellvipnum\":0,\"sellmaterilnum\":0,\"sellitem\":[" + items + ",{\"index\":9}]}";
}

TEST_F(ScriptDataTest, MallOpensAtTheNamedGoodsThenPlainly)
{
    CShoppingMallPage* mall = m_pInterface->GetShoppingMallPage();
    // This call only remembers the name and sends the request; the mall opens when the answer
    // arrives through InitItemTowerData.
    Lua("OpenShoppingMallPageByGoods('goods_5', 1, nil)");
    EXPECT_EQ(PlayerCalls(), "s_requestshoppinginfo(1,0,0)");
    Lua("InitItemTowerData(" + Q(MallAnswer(10)) + ")");
    EXPECT_TRUE(mall->IsVisible());
    EXPECT_EQ(mall->GoldOffers(1).size(), 10u) << "the element without \"origname\" is skipped";
    EXPECT_FLOAT_EQ(mall->m_fScrollOffset, 340.0f) << "row 2, clamped to the largest offset of ten offers";
    EXPECT_TRUE(mall->m_strOpenGoods.empty()) << "the name is forgotten";

    // Hidden first, so that the visible check belongs to the second answer. The data is the same
    // as before; only the remembered name is gone, and so the list starts at the top.
    mall->ShowWindow(false);
    Lua("InitItemTowerData(" + Q(MallAnswer(10)) + ")");
    EXPECT_TRUE(mall->IsVisible());
    EXPECT_FLOAT_EQ(mall->m_fScrollOffset, 0.0f) << "the second answer opens the mall plainly";

    // Refused data: the page stays closed and the stored parent is dropped.
    struct Case {
        const char* name;
        std::string json;
    };
    const Case refused[] = {
        {"a count missing", "{\"shoptype\":1,\"sellitemnum\":1,\"sellgoldnum\":0,\"sellvipnum\":0}"},
        {"not JSON", "{"},
        {"an array", "[]"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        mall->ShowWindow(false);
        // A parent is set in each round, so the null pointer afterwards shows that the refusal
        // dropped it.
        mall->m_pParent = m_pInterface->GetBackpackPage();
        Lua("InitItemTowerData(" + Q(c.json) + ")");
        EXPECT_FALSE(mall->IsVisible());
        EXPECT_EQ(mall->m_pParent, nullptr);
    }
}

TEST_F(ScriptDataTest, LuckyDrawListsGoodsUntilABrokenElement)
{
    zConfigTable* goods = GetGoodsTable();
    ASSERT_NE(goods, nullptr);
    CLiBaoOpenPage* libao = m_pInterface->GetLiBaoOpenPage();
    CRewardPage* reward = m_pInterface->GetRewardPage();
    struct Case {
        const char* name;
        const char* json;
        std::vector<std::pair<std::string, int>> rewards;
        bool cleared;
    };
    // Amounts lose their fraction and equal names are added together: 2.7 counts as 2, and 2 + 3
    // gives one entry of 5. The walk stops at the first broken element, so the 4 after it is not
    // added, while the goods before it stay. The old list is emptied as soon as "goodsarray" has
    // an element, even one that cannot be used.
    const Case cases[] = {
        {"two goods", "{\"goodsarray\":[{\"goodsname\":\"sword_01\",\"goodsnum\":2.7},{\"goodsname\":\"sword_01\",\"goodsnum\":3}]}",
         {{"sword_01", 5}}, true},
        {"second lacks goodsnum",
         "{\"goodsarray\":[{\"goodsname\":\"sword_01\",\"goodsnum\":1},{\"goodsname\":\"sword_01\"},"
         "{\"goodsname\":\"sword_01\",\"goodsnum\":4}]}",
         {{"sword_01", 1}}, true},
        {"a name that is no text ends the walk", "{\"goodsarray\":[{\"goodsname\":7,\"goodsnum\":1}]}", {}, true},
        {"empty goodsarray", "{\"goodsarray\":[]}", {}, false},
        {"missing goodsarray", "{\"goods\":[1]}", {}, false},
        {"not JSON", "{\"goodsarray\":[{}]", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reward->m_vGoods.clear();
        reward->ShowWindow(false);
        libao->ClearGoodsData();
        // One item is put in beforehand, so that a list that was emptied can be told from one left
        // alone.
        libao->AddGoods("sword_01", 0, 0, 1, false);
        Lua(std::string("GetLuckDrawGoods(") + Q(c.json) + ")");
        std::vector<std::pair<std::string, int>> got;
        for (const GameManager::goodsDropOut& d : reward->m_vGoods) {
            got.emplace_back(d.strName, d.nCount);
            // Icon and quality are not part of the answer, so they are compared with the goods
            // table's own row for the name.
            EXPECT_EQ(d.nIconID, goods->cellToInt32("sword_01", "iconid"));
            EXPECT_EQ(d.nQuality, goods->cellToInt32("sword_01", "pinzhi"));
            EXPECT_FLOAT_EQ(d.fAlpha, 255.0f);
            EXPECT_FALSE(d.bStarted);
        }
        EXPECT_EQ(got, c.rewards);
        EXPECT_EQ(reward->IsVisible(), !c.rewards.empty());
        EXPECT_EQ(libao->m_listGoods.empty(), c.cleared);
    }
}

TEST_F(ScriptDataTest, NoticesAndTopUpResult)
{
    CPublicNotifyPage* notices = m_pInterface->GetPublicNotifyPage();
    notices->m_listNotify.clear();
    // Neither an empty notice nor AddLiBaoGoods may add a line to the notice list.
    SceneLua("AddPublicNotify('') AddLiBaoGoods('sword_01', 3)");
    EXPECT_TRUE(notices->m_listNotify.empty());
    SceneLua("AddPublicNotify('Server restarts at noon')");
    ASSERT_EQ(notices->m_listNotify.size(), 1u);
    EXPECT_EQ(notices->m_listNotify[0].strText, "Server restarts at noon");
    EXPECT_EQ(notices->m_listNotify[0].nValue, 1);

    // The page is queued and not shown at once; its last argument, 60, ends up as the amount left.
    Lua("InitChargeSuccessData('thanks', 3, 120, 60)");
    EXPECT_EQ(m_pManager->m_listPopDialog, std::list<vx::ui::Dialog*>{m_pInterface->GetChargeSuccessPage()});
    EXPECT_EQ(m_pInterface->GetChargeSuccessPage()->m_nAmountLeft, 60);
    m_pManager->m_listPopDialog.clear();
    // With nil in place of the text, no page may be queued.
    Lua("InitChargeSuccessData(nil, 3, 120, 60)");
    EXPECT_TRUE(m_pManager->m_listPopDialog.empty());
}

// Damaged script texts reach every reader under AddressSanitizer. Text that
// is not one JSON document opens nothing; documents of the wrong shape are
// refused by the readers that check their keys.
TEST_F(ScriptDataTest, DamagedTextsOpenNothing)
{
    const char* const functions[] = {"InitConverShopData", "InitShoppingBlackData", "InitShoppingUnionData",
                                     "InitShoppingScoreData", "InitItemTowerData", "GetLuckDrawGoods",
                                     "OpenSummonBossPage", "OpenEliteBossPage", "OpenBawangCaculatePage"};
    // The text is pushed with its length as a real argument to a small chunk that passes it on.
    // Zero bytes and broken UTF-8 thus reach the reader unchanged, which a quoted literal would
    // not guarantee. A failed ASSERT leaves only the lambda.
    auto call = [&](const char* f, const std::string& text) {
        m_pInterface->HideAll();
        m_pInterface->GetRewardPage()->m_vGoods.clear();
        lua_State* L = m_page->GetLuaState();
        ASSERT_EQ(0, luaL_loadstring(L, (std::string(f) + "(...)").c_str()));
        lua_pushlstring(L, text.data(), text.size());
        ASSERT_EQ(0, lua_pcall(L, 1, 0, 0)) << lua_tostring(L, -1);
    };
    // Besides cut-off documents, the list holds a zero byte inside a string (kept by giving the
    // length), bytes that are not UTF-8, 5,000 open brackets to strain nested parsing, two
    // documents in one text, and a bare null.
    const std::string broken[] = {
        "", "{", "{\"goodsarray\":", std::string("{\"a\":\"\0\"}", 10), "\xff\xfe{}", std::string(5000, '['),
        "[1] [2]", "{\"goodsarray\":[{\"goodsname\":\"sword_01\",\"goodsnum\":1}]", "null",
    };
    for (const std::string& text : broken) {
        for (const char* f : functions) {
            SCOPED_TRACE(std::string(f) + " " + text.substr(0, 40));
            call(f, text);
            // The whole dialog list is searched, not just the page that belongs to the function,
            // so a page opened by mistake is found too. Entries may be null.
            for (vx::ui::Dialog* p : vx::ui::Manager::GetInstance()->GetDialogList()) {
                EXPECT_FALSE(p && p->IsVisible());
            }
        }
    }
    // These are complete JSON documents with wrong types, missing keys or numbers out of range,
    // such as 1e300 as a shop type or a total of -7. Each one goes to every function, also to
    // those it was not written for.
    const std::string shapes[] = {
        "{\"shoptype\":\"2\"}",
        "{\"shoptype\":1e300,\"goodsarray\":{\"0\":1}}",
        "{\"goodsarray\":[null,{\"goodsname\":null,\"goodsnum\":null}]}",
        "{\"goodsarray\":[{\"goodsname\":[\"sword_01\"],\"goodsnum\":{}}]}",
        "{\"shoptype\":2,\"lasttime\":1,\"totalnum\":6,\"goods\":[{\"index\":1}]}",
        "{\"shoptype\":1,\"lasttime\":1,\"totalnum\":-7,\"goods\":[null]}",
        "[{\"bossindex\":null,\"isopen\":1,\"haveboss\":1,\"bosslev\":\"30\"}]",
    };
    for (const std::string& text : shapes) {
        for (const char* f : functions) {
            SCOPED_TRACE(std::string(f) + " " + text.substr(0, 40));
            call(f, text);
            // Only the pages whose readers check their keys are named here. The plain convert shop
            // is left out, because it opens on a JSON object.
            EXPECT_FALSE(m_pInterface->GetShoppingScorePage()->IsVisible());
            EXPECT_FALSE(m_pInterface->GetShoppingLingPaiPage()->IsVisible());
            EXPECT_FALSE(m_pInterface->GetShoppingMallPage()->IsVisible());
            EXPECT_FALSE(m_pInterface->GetSummonBossPage()->IsVisible());
            EXPECT_TRUE(m_pInterface->GetRewardPage()->m_vGoods.empty());
        }
    }
}

}  // namespace
