// The role skill page (slot 183): the occupation's list and its states, the
// stage display and the next-stage blink, the learn and upgrade gates and
// requests, the prompt answer against the four hint slots, the attribute
// templates, the page's own side-bar entry and the script entry points, on
// the test's small tables. Taps go through SDL, the view and the UI manager
// under the pinned clock; scripts run in real Lua.

#include <gtest/gtest.h>

#include <jansson.h>

#include <cstring>
#include <string>

#include "game/GameServices.h"
#include "GrowthPageTest.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/SkillPageParts.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "LuaEval.h"
#include "PageTap.h"
#include "scene/Effect.h"
#include "scene/maincamera.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"

namespace {

using Skill = CRoleSkillPage::_SKILL_ATTRIBUTE_;

// Occupation 1's skills by position: 22 (1), 23 (2), 21 (3), 24 (4, opens at
// 40), 25 (5), 26 (6); 27 is another occupation's, 28 a passive skill.
const char kSkills[] =
    "skill\n"
    "ID,POS,SKILLTYPE,OCC,UNLOCKLEV,CONSUMETYPR,SKILLMAXLEVEL,SKILLNAME,ATTRIBUTR,ATTRIBUTR_NEXT,SKILLNORMALICON,"
    "IMAGESETID,DAMAGE\n"
    "21,3,0,1,1,1,10,192011,196590,196591,40,5,12500\n"
    "22,1,0,1,1,1,10,192012,196590,196591,43,5,0\n"
    "23,2,0,1,1,1,3,192013,196590,196591,29,5,0\n"
    "24,4,0,1,40,1,10,192014,196590,196591,25,5,0\n"
    "25,5,0,1,1,2,10,192015,196590,196591,25,5,0\n"
    "26,6,0,1,1,1,10,192016,196590,196591,25,5,0\n"
    "27,1,0,2,1,1,10,192010,196590,196591,25,5,0\n"
    "28,7,1,1,1,1,10,192010,196590,196591,25,5,0\n";
// Cost type 1: 100 money and 1 critter a step; the step to level 7 needs role level 35.
const char kCosts[] =
    "cost\n"
    "LEVEL,1_money,1_gold,1_critters,1_levellimit,2_money,2_gold,2_critters,2_levellimit,POWER\n"
    "1,100,9,1,1,10,0,0,1,7\n"
    "2,100,9,1,1,10,0,0,1,7\n"
    "4,100,9,1,1,10,0,0,1,7\n"
    "5,100,9,1,1,10,0,0,1,7\n"
    "6,100,9,1,1,10,0,0,1,8\n"
    "7,100,9,1,35,10,0,0,1,9\n";
const char kParams[] =
    "param\n"
    "LEVEL,DMG,LONGCOLUMNXX,RATE\n"
    "1,30,0.25,2.5\n"
    "6,40,0.5,3.5\n";

class RoleSkillPageTest : public GrowthPageTest {
protected:
    void SetUp() override
    {
        GrowthPageTest::SetUp();
        // The page scenes come with the game's resources, as in the game.
        if (!m_pManager->GetPageScene(0)) m_pManager->initResource();
        m_page = m_pInterface->GetRoleSkillPage();
        m_page->Close();
        OwnTables({{"data/skill.csv", kSkills},
                   {"data/skillupgradeparam.csv", kCosts},
                   {"data/skillupgrade.csv", kParams}});
        m_main->SaveVarInt("mainbar_hicon_7", 1);
        m_main->SetMoney(1000, false);
        m_main->SetCritters(5, false);
        Learn({{21, 5}, {22, 6}, {23, 3}});
        m_public = new CToLuaScript(false);
        m_public->ExecuteString("ran = '' function GoToSkillupgradePage() ran = ran .. 'skills;' end "
                                "function GoToFreshRoleAttributePage() ran = ran .. 'sheet;' end");
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC, m_public);
    }
    void TearDown() override
    {
        m_page->Close();
        m_page->ClearRoleSkill();
        m_pInterface->GetGoldSupplementaryMaterialshPage()->Close();
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC, nullptr);
        GrowthPageTest::TearDown();
    }
    void Reread() override
    {
        m_page->ReadAllSkill();
        m_page->ClearRoleSkill();
    }
    void Learn(std::initializer_list<std::pair<int, int>> levels)
    {
        std::string text = "{\"skillarray\":[";
        for (const auto& l : levels) {
            if (text.back() != '[') text += ",";
            text += "{\"id\":" + std::to_string(l.first) + ",\"level\":" + std::to_string(l.second) + "}";
        }
        text += "]}";
        json_error_t error;
        json_t* root = json_loads(text.c_str(), 0, &error);
        m_main->DecodeSkillMaps(root);
        json_decref(root);
    }
    void OpenPage()
    {
        m_page->Open();
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
    }
    void TapSlot(int i) { TapAt(hud::Rect(m_page, 4000u + static_cast<unsigned int>(i))); }
    const Skill& Selected() { return m_page->GetSkills().at(m_page->GetSelected()); }
    bool ButtonShown() { return m_page->GetControl(1002)->IsVisible(); }
    std::string Stage(int nStage, int nStep) { return Formatted(11951, nStage, nStep); }
    static std::string Expand(const char* pszTemplate, const Skill& s, int nRow, bool bNext)
    {
        char sz[CRoleSkillPage::kTextMax + 1];
        CRoleSkillPage::ExpandTemplate(pszTemplate, s, nRow, bNext, sz, sizeof(sz));
        return sz;
    }

    CRoleSkillPage* m_page = nullptr;
    CToLuaScript* m_public = nullptr;
};

// ---- List and states ----

TEST_F(RoleSkillPageTest, ListsTheOccupationsActiveSkillsByPositionWithTheirStates)
{
    OpenPage();
    const auto& list = m_page->GetSkills();
    ASSERT_EQ(list.size(), 6u) << "another occupation's skill and the passive one are left out";
    const int ids[6] = {22, 23, 21, 24, 25, 26};
    const int states[6] = {3, 4, 3, 1, 2, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list[i].nSkillID, ids[i]) << i;
        EXPECT_EQ(list[i].nState, states[i]) << i;
    }
    EXPECT_EQ(list[0].nLevel, 6);
    EXPECT_EQ(list[0].nNextLevelLimit, 35) << "the levellimit column of row level + 1";
}

// Each slot's selection: stage and step, the button, the level panel's text
// and the blink that marks a step opening a new stage.
TEST_F(RoleSkillPageTest, SelectionShowsStageStepButtonAndBlink)
{
    OpenPage();
    struct Case {
        int slot;
        int stage, step;
        bool button;
        bool blink;
        int panelText;
        bool nextTexts;
    };
    const Case cases[] = {
        {2, 1, 5, true, true, 0, true},        // skill 21 at level 5: the next step opens stage 2
        {0, 2, 1, true, false, 0, true},       // skill 22 at level 6
        {1, 1, 3, false, false, 11956, false}, // skill 23 at its maximum 3
        {3, 1, 0, false, false, 10355, false}, // skill 24 locked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        TapSlot(c.slot);
        EXPECT_EQ(m_page->GetSelected(), static_cast<unsigned int>(c.slot));
        EXPECT_EQ(m_page->PanelText(0), Stage(c.stage, c.step));
        EXPECT_EQ(ButtonShown(), c.button);
        EXPECT_EQ(m_page->StageBlinks(), c.blink);
        EXPECT_EQ(m_page->LevelPanelTextID(), c.panelText);
        EXPECT_EQ(!m_page->PanelText(2).empty(), c.nextTexts);
        EXPECT_EQ(!m_page->PanelText(4).empty(), c.nextTexts);
    }
    TapSlot(2);
    EXPECT_EQ(m_page->PanelText(2), Stage(2, 1)) << "the next level 6";
}

// The two level lines are plated and named: the current one always, the next
// stage's only while the skill can still be raised; white strokes on the plates.
TEST_F(RoleSkillPageTest, TheLevelLinesArePlatedAsCurrentAndNextStage)
{
    EXPECT_STREQ(vx::language::GetStringByID(skillpages::kCurrentMark), "当前");
    EXPECT_STREQ(vx::language::GetStringByID(skillpages::kNextMark), "下一阶");
    OpenPage();
    struct Case {
        int slot;
        bool next;
    };
    const Case cases[] = {{0, true}, {1, false}};  // skill 22 at level 6; skill 23 at its maximum
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        TapSlot(c.slot);
        Tick(16);
        const RECTF cur = skillpages::LevelMarkRect(m_page, 6005);
        EXPECT_GT(ReadLightStrokes(cur.left, cur.top, cur.right, cur.bottom).count, 10) << "current plate";
        const RECTF next = skillpages::LevelMarkRect(m_page, 6007);
        const int nNext = ReadLightStrokes(next.left, next.top, next.right, next.bottom).count;
        if (c.next) {
            EXPECT_GT(nNext, 10) << "next-stage plate";
        } else {
            EXPECT_EQ(nNext, 0) << "no next stage";
        }
    }
}

TEST_F(RoleSkillPageTest, ASkillLockedWhenTheListWasBuiltStaysLockedUntilTheListIsRebuilt)
{
    OpenPage();
    ASSERT_EQ(m_page->GetSkills()[3].nState, 1);
    m_page->Close();
    m_main->SetLevel(50);
    OpenPage();
    EXPECT_EQ(m_page->GetSkills()[3].nState, 1) << "role level 50 reaches 40, the built list keeps it locked";
    m_page->Close();
    m_page->ClearRoleSkill();
    OpenPage();
    EXPECT_EQ(m_page->GetSkills()[3].nState, 2) << "a new list (after log-out)";
}

// The main bar's answer looks at every skill; the page's hint flags only at the first four.
TEST_F(RoleSkillPageTest, PromptLooksAtTheWholeListHintsAtTheFirstFour)
{
    m_main->SetMoney(0, false);
    OpenPage();
    EXPECT_EQ(m_page->DetectionSkillPrompt(), 1) << "skills 25 and 26 (fifth and sixth) can be learnt";
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(m_page->GetHint(i)) << i;
    m_main->SetMoney(1000, false);
    m_page->DetectionCurPagePrompt();
    EXPECT_TRUE(m_page->GetHint(2)) << "skill 21 can be raised with money and critters";
    EXPECT_FALSE(m_page->GetHint(0)) << "skill 22's next step needs role level 35";
    EXPECT_FALSE(m_page->GetHint(1)) << "at its maximum";
    EXPECT_FALSE(m_page->GetHint(3)) << "locked";
    m_main->SaveVarInt("mainbar_hicon_7", 0);
    EXPECT_EQ(m_page->DetectionSkillPrompt(), 0) << "the feature closed";
}

// ---- Requests ----

TEST_F(RoleSkillPageTest, LearnAndUpgradeGatesAndRequests)
{
    Learn({{21, 5}, {23, 3}});  // skill 22 (slot 0) is not learnt: state 2
    struct Case {
        const char* what;
        int slot;
        int critters;
        int level;
        const char* sent;   // request text, or null
        int toast;          // toast id, or 0
        bool materials;     // the buy-missing-materials page opens
    };
    const Case cases[] = {
        {"learn short of critters", 0, 0, 30, nullptr, 10453, false},
        {"learn", 0, 5, 30, "s_addskill", 0, false},
        {"upgrade short of critters", 2, 0, 30, nullptr, 0, true},
        {"upgrade", 2, 5, 30, "s_updateskill", 0, false},
    };
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetSent();
        ForgetPrompts();
        m_pInterface->GetGoldSupplementaryMaterialshPage()->Close();
        m_page->BeginPopup();
        m_main->SetCritters(static_cast<uint32_t>(c.critters), false);
        m_main->SetLevel(c.level);
        TapSlot(c.slot);
        m_page->OntouchStudyOrUpSkill();
        if (c.sent) {
            EXPECT_TRUE(SentText(c.sent));
        } else {
            EXPECT_FALSE(SentText("s_addskill") || SentText("s_updateskill"));
        }
        if (c.toast) {
            EXPECT_TRUE(Toasted(c.toast));
        }
        EXPECT_EQ(m_pInterface->GetGoldSupplementaryMaterialshPage()->IsVisible(), c.materials);
    }
    m_pInterface->GetGoldSupplementaryMaterialshPage()->Close();
    m_page->BeginPopup();
    // The learn request names the skill and its position; below the next step's level limit nothing is sent.
    ForgetSent();
    TapSlot(0);
    m_page->OntouchStudyOrUpSkill();
    EXPECT_TRUE(SentText("22,1"));
    Learn({{21, 6}, {23, 3}});
    m_page->ReadPlayerOrdinarySkill(false);
    ForgetSent();
    TapSlot(2);
    m_page->OntouchStudyOrUpSkill();
    EXPECT_FALSE(SentText("s_updateskill")) << "level 7 needs role level 35";
}

// The script's button entry acts only for the learn/upgrade button; the
// answer's script call sets the level and the page reads it again.
TEST_F(RoleSkillPageTest, ScriptEntriesDriveTheButtonAndTheAnswer)
{
    OpenPage();
    TapSlot(2);
    ForgetSent();
    m_player->ExecuteString("OnTouchSkillPageBt(1001)");
    EXPECT_FALSE(SentText("s_updateskill"));
    m_player->ExecuteString("OnTouchSkillPageBt(1002)");
    EXPECT_TRUE(SentText("s_updateskill"));
    m_player->ExecuteString("OnSkillChanged('21,6')");
    EXPECT_EQ(Selected().nLevel, 6);
    EXPECT_EQ(m_page->PanelText(0), Stage(2, 1));
    EXPECT_FALSE(m_page->StageBlinks());
}

TEST_F(RoleSkillPageTest, ItsOwnSideBarEntryIsInert)
{
    m_pInterface->GetFreshRoleAttributePage()->ReadFunctionData();
    OpenPage();
    // Sort id 3 is this page's entry (GoToSkillupgradePage), third on the bar.
    TapAt(hud::Rect(m_page, 3002));
    EXPECT_EQ(EvalLua(m_public->GetLuaState(), "ran"), "");
    EXPECT_TRUE(m_page->IsVisible());
    TapAt(hud::Rect(m_page, 3000));
    EXPECT_EQ(EvalLua(m_public->GetLuaState(), "ran"), "sheet;") << "another entry runs its function";
}

// ---- Templates ----

TEST_F(RoleSkillPageTest, TemplatesFillPlaceholdersFromTheThreeTables)
{
    Skill s;
    s.nSkillID = 21;
    s.nCostType = 1;
    s.nLevel = 6;
    struct Case {
        const char* tmpl;
        int row;
        bool next;
        const char* want;
    };
    const Case cases[] = {
        {"hurt $DAMAGE@B$s", 1, false, "hurt 12.5s"},     // skill table 12,500 / 1,000
        {"$DMG@2$", 1, false, "15"},                       // parameter 30 / 2
        {"$DMG@2@3$", 1, false, "45"},                     // x 3
        {"$DMG@0$", 1, false, "30"},                       // kind 0: the value
        {"$DMG@x$", 1, false, "30"},                       // not a number: the value
        {"$LONGCOLUMNXX@1$", 6, false, "50"},              // 11 or more characters: x 100
        {"$RATE@1$", 6, false, "4"},                       // rounded
        {"$1_money@A$", 7, false, "100"},                  // cost table
        {"$X@C$", 7, true, "35"},                          // next level's role level
        {"$X@C$", 7, false, ""},                           // only in next-level texts
        {"a$DMG$b", 1, false, "ab"},                       // no kind: nothing
        {"a$$b", 1, false, "ab"},                          // empty placeholder
        {"a$DMG@2", 1, false, "a"},                        // unclosed: the text ends
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.tmpl, s, c.row, c.next), c.want) << c.tmpl;
    }
    // 1,280 bytes at most, cut before a three-byte character.
    std::string longText;
    for (int i = 0; i < 500; ++i) longText += "\xe6\x8a\x80";  // 技
    const std::string out = Expand(longText.c_str(), s, 1, false);
    EXPECT_EQ(out.size(), 1278u);
    EXPECT_EQ(out.compare(out.size() - 3, 3, "\xe6\x8a\x80"), 0);
    const std::string grown = Expand(("$DAMAGE@B$" + longText).c_str(), s, 1, false);
    EXPECT_LE(grown.size(), 1280u);
    EXPECT_EQ((grown.size() - 4) % 3, 0u) << "whole characters after \"12.5\"";
}

// ---- Live demonstration ----

// The same skills with the demonstration columns: 22 (slot 0) on monster 101
// waiting 300 ms, 23 (slot 1) on 102 with no wait, 21 (slot 2) without a
// monster (the default one) and no wait.
const char kDemoSkills[] =
    "skill\n"
    "ID,POS,SKILLTYPE,OCC,UNLOCKLEV,CONSUMETYPR,SKILLMAXLEVEL,SKILLNAME,ATTRIBUTR,ATTRIBUTR_NEXT,SKILLNORMALICON,"
    "IMAGESETID,DAMAGE,DEMOMONSTERID,PLAYERDEMEX,MONSTERDEMOX,WAITTIME\n"
    "21,3,0,1,1,1,10,192011,196590,196591,40,5,12500,0,5,9,0\n"
    "22,1,0,1,1,1,10,192012,196590,196591,43,5,0,101,4,10,300\n"
    "23,2,0,1,1,1,3,192013,196590,196591,29,5,0,102,6,8,0\n"
    "24,4,0,1,40,1,10,192014,196590,196591,25,5,0,0,5,9,0\n"
    "25,5,0,1,1,2,10,192015,196590,196591,25,5,0,0,5,9,0\n"
    "26,6,0,1,1,1,10,192016,196590,196591,25,5,0,0,5,9,0\n";

class RoleSkillDemoTest : public RoleSkillPageTest {
protected:
    void SetUp() override
    {
        RoleSkillPageTest::SetUp();
        OwnTables({{"data/skill.csv", kDemoSkills}});
    }
    CScene* Scene() { return m_pManager->GetPageScene(0); }
    uint32_t Now() { return vx::time::GetCurTime(); }
    // Frames of 16 ms until the demonstration is idle (at most 10 s).
    bool UntilIdle()
    {
        for (int i = 0; i < 625 && m_page->DemoRunning(); ++i) {
            Tick(16);
        }
        return !m_page->DemoRunning();
    }
};

TEST_F(RoleSkillDemoTest, EachSkillCastsOnItsOwnMonsterAtItsColumns)
{
    OpenPage();
    ASSERT_NE(m_page->GetDemoCamera(), nullptr);
    ASSERT_EQ(m_page->GetDemoScene(), Scene());
    EXPECT_EQ(Scene()->GetObjectNum(), 2);
    CPlayer* p = m_page->GetDemoPlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, m_main);
    EXPECT_EQ(p->GetModelID(), m_main->GetModelID());
    EXPECT_EQ(p->GetOcupation(), m_main->GetOcupation());
    struct Case {
        int slot;
        uint32_t monster;
        float playerX, monsterX;
        uint32_t wait;
    };
    const Case cases[] = {
        {2, 410, 5.0f, 9.0f, 0},   // no monster named: the default one
        {1, 102, 6.0f, 8.0f, 0},
        {0, 101, 4.0f, 10.0f, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        TapSlot(c.slot);
        // The release's frame already cast.
        EXPECT_FALSE(m_page->DemoStartRequested());
        EXPECT_TRUE(m_page->DemoRunning());
        EXPECT_EQ(m_page->DemoStartTime(), Now());
        EXPECT_EQ(m_page->DemoWaitTime(), c.wait);
        CMonster* m = m_page->GetDemoMonster();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetOrigID(), c.monster);
        EXPECT_EQ(m->GetID(), 1u);
        EXPECT_FLOAT_EQ(m->GetPosX(), c.monsterX);
        EXPECT_FLOAT_EQ(p->GetPosX(), c.playerX);
        EXPECT_FLOAT_EQ(p->GetPosY(), -1.0f);
        EXPECT_EQ(p->GetHP(), 100000u);
        EXPECT_EQ(m->GetHP(), 100000u);
        EXPECT_NEAR(p->GetDirAngle(), 90.0f, 0.01f);
        EXPECT_NEAR(m->GetDirAngle(), -90.0f, 0.01f);
        EXPECT_EQ(Scene()->GetObjectNum(), 2) << "the monster is rebuilt in place";
        EXPECT_FALSE(g_renderForPage) << "set only while the demonstration draws";
    }
}

// After each cast: idle once the cast stopped and the wait passed, then the
// spinner's 800 ms, then the next cast.
TEST_F(RoleSkillDemoTest, RepeatsAfterTheWaitAndTheSpinner)
{
    OpenPage();
    const int slots[] = {2, 0};  // wait 0, wait 300
    for (int slot : slots) {
        SCOPED_TRACE(slot);
        if (m_page->GetSelected() != static_cast<unsigned int>(slot)) TapSlot(slot);
        const uint32_t dwWait = m_page->DemoWaitTime();
        const uint32_t dwCast = m_page->DemoStartTime();
        for (int round = 0; round < 2; ++round) {
            uint32_t dwStart = m_page->DemoStartTime();
            uint32_t dwEnd = 0;
            for (int i = 0; i < 625 && m_page->DemoRunning(); ++i) {
                Tick(16);
                if (!m_page->DemoRunning()) dwEnd = Now();
            }
            ASSERT_NE(dwEnd, 0u) << "the cast never ended";
            EXPECT_GT(dwEnd - dwStart, dwWait);
            EXPECT_FALSE(m_page->GetDemoPlayer()->IsSkillRunning());
            // Idle through the spinner, casting on the first frame past 800 ms.
            while (!m_page->DemoRunning()) {
                ASSERT_LE(Now() - dwEnd, 800u + 16u);
                Tick(16);
            }
            EXPECT_GT(Now() - dwEnd, 800u);
            EXPECT_TRUE(m_page->DemoStartRequested());
            EXPECT_EQ(m_page->DemoWaitTime(), dwWait) << "the wait is read again";
            Tick(16);
            EXPECT_FALSE(m_page->DemoStartRequested());
            EXPECT_EQ(m_page->DemoStartTime(), Now());
            EXPECT_GT(m_page->DemoStartTime(), dwCast);
        }
    }
}

TEST_F(RoleSkillDemoTest, ANewPickMidCastRestartsAndClearsTheOldEffects)
{
    OpenPage();
    TapSlot(0);  // waits 300 ms
    Tick(16);
    ASSERT_TRUE(m_page->DemoRunning());
    CPlayer* p = m_page->GetDemoPlayer();
    const uint32_t kMark = 987654;
    p->AddEffect(kMark, 100000, 0);
    const uint32_t dwFirst = m_page->DemoStartTime();
    TapSlot(1);
    Tick(16);
    EXPECT_EQ(m_page->GetDemoMonster()->GetOrigID(), 102u);
    EXPECT_GT(m_page->DemoStartTime(), dwFirst);
    EXPECT_FLOAT_EQ(p->GetPosX(), 6.0f);
    for (const auto& entry : p->GetChildMap()) {
        if (entry.second->GetType() == TYPE_EFFECT) {
            EXPECT_TRUE(static_cast<CShape*>(entry.second)->GetModelID() != kMark || entry.second->IsDelete())
                << "the old cast's effect is left";
        }
    }
}

TEST_F(RoleSkillDemoTest, SummonsAreKilledBeforeACast)
{
    OpenPage();
    ASSERT_TRUE(UntilIdle());
    CMonster* pSummon = new CMonster();
    ASSERT_TRUE(pSummon->CreateByID(101, true, false));
    pSummon->SetID(7);
    pSummon->SetMaxHP(500);
    pSummon->SetHP(500);
    pSummon->SetSummonSourceShape(TYPE_PLAYER, 3);
    Scene()->AddObject(pSummon);
    ASSERT_EQ(Scene()->IsThereSummonMonster(), 1);
    while (!m_page->DemoRunning()) Tick(16);
    Tick(16);
    // Killed at once: gone from the scene or at 0 HP.
    if (Scene()->FindChildObject(pSummon)) {
        EXPECT_EQ(pSummon->GetHP(), 0u);
    }
    EXPECT_GT(m_page->GetDemoMonster()->GetHP(), 0u) << "the target is no summon";
}

TEST_F(RoleSkillDemoTest, CloseEmptiesThePageSceneAndReopeningBuildsNewActors)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        OpenPage();
        ASSERT_NE(m_page->GetDemoPlayer(), nullptr);
        EXPECT_EQ(Scene()->GetObjectNum(), 2);
        EXPECT_EQ(Scene()->FindChildObject(m_page->GetDemoPlayer()), 1);
        EXPECT_TRUE(m_page->DemoStartRequested()) << "the first frame's spinner asks for a cast at once";
        Tick(16);
        EXPECT_EQ(m_page->DemoStartTime(), Now());
        m_page->Close();
        EXPECT_EQ(Scene()->GetObjectNum(), 0);
        EXPECT_EQ(m_page->GetDemoPlayer(), nullptr);
        EXPECT_EQ(m_page->GetDemoMonster(), nullptr);
        EXPECT_EQ(m_page->GetDemoCamera(), nullptr);
        Tick(16);
        EXPECT_FALSE(g_renderForPage);
    }
}

}  // namespace
