// The general skill page (slot 193) on the test's small tables: the skill
// texts and their tokens, the list of a general's skills with stage and step,
// the upgrade gates and the 331 request and reply, the prompt answer, and the
// live demonstration in the second page scene. Taps go through SDL, the view
// and the UI manager under the pinned clock.

#include <gtest/gtest.h>
#include <jansson.h>

#include <string>

#include "interface/growth/GrowthPageTest.h"
#include "interface/activities/PrayPage.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "scene/CGeneral.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxTime.h"

namespace {

using Page = CMilitaryOfficerSkillPage;
using Skill = CMilitaryOfficerSkillPage::MILITARYOFFICERSKILLDATA;

// 901-904, 906-908 active, 905 passive raising five properties. Demonstration:
// 901 on the default monster (model 201) waiting 300 ms; 902 names model 201
// (the same target stays) with no wait; 903 names monster 110 (model 202).
const char kSkills[] =
    "skill\n"
    "ID,TYPE,IMAGESETID,SKILLNORMALICON,SKILLNAME,SKILLDESC,ATTRIBUTR,ATTRIBUTR_NEXT,CONSUMETYPR,SKILLMAXLEVEL,"
    "HARDSTRAIGHTSTAR,DMG,DEMOMONSTERID,MODELID,PLAYERDEMEX,MONSTERDEMOX,WAITTIME,PASSTIVEATTR,PASSTIVE_A,"
    "PASSTIVE_B\n"
    "901,0,5,25,197201,197220,197290,197291,1,10,2,1500,0,201,5,9,300,,,\n"
    "902,1,5,40,197202,197221,197290,197291,1,10,0,0,101,201,4,8,0,,,\n"
    "903,0,5,43,197203,197222,197290,197291,1,10,0,0,110,202,6,10,0,,,\n"
    "904,0,5,29,197204,197223,197290,197291,1,10,0,0,0,201,5,9,0,,,\n"
    "905,2,5,5,197205,197224,197290,197291,1,5,0,0,0,201,5,9,0,"
    "ERP_BASEHP@ERP_BASEMP@ERP_BASEATTACKADD@ERP_BASEDEFENSEADD@ERP_BASEHIT,1,50\n"
    "906,0,5,11,197206,197225,197290,197291,1,10,0,0,0,201,5,9,0,,,\n"
    "907,0,5,25,197207,197226,197290,197291,1,10,0,0,0,201,5,9,0,,,\n"
    "908,0,5,25,197207,197226,197290,197291,1,10,0,0,0,201,5,9,0,,,\n";
// Consume type 1: 100 money and 2 critters a level; level 5 needs general
// level 9, levels 6 and up 10.
const char kCosts[] =
    "cost\n"
    "LEVEL,1_levellimit,1_money,1_gold,1_critters\n"
    "1,1,100,999999,2\n2,1,100,999999,2\n3,1,100,999999,2\n4,1,100,999999,2\n5,9,100,999999,2\n"
    "6,10,100,999999,2\n7,10,100,999999,2\n8,10,100,999999,2\n9,10,100,999999,2\n10,10,100,999999,2\n"
    "11,10,100,999999,2\n";
const char kParams[] =
    "param\n"
    "LEVEL,RATE\n"
    "1,0.25\n2,0.5\n5,0.3\n6,0.35\n7,0.4\n";
// General 7: eight pieces, a duplicate first number (3:908), two bad pieces.
// General 8 starts with a skill it has not learned.
const char kGenerals[] =
    "generals\n"
    "index,skills\n"
    "7,1:901@2:902@3:903@4:904@5:905@6:906@7:907@3:908@bad@1:2:3\n"
    "8,1:906@2:901\n"
    "9,bad@1:2:3\n";
// At VIP level 0 one free prayer is allowed and no paid one, so a FREE_BLESS_COUNT of 1 already
// uses up the offer in the upgrade cases.
const char kVip[] =
    "vip\n"
    "LEVEL,freebless,paybless\n"
    "0,1,0\n3,0,0\n";
// canviplevel 2 splits the critter cases: VIP 0 gets only a toast, VIP 3 gets the purchase page.
const char kFees[] =
    "fees\n"
    "KEY,canviplevel,showviplevel,functionnameid\n"
    "PLA_GENERALS_UPGRADE,2,0,40240\n";

// Fixture around the interface's own skill page, which outlives each test, so SetUp and TearDown
// both close it and put shared state back. The player gets general 7, fighting and with most
// skills learned, and general 8, idle and with one. Tests drive the page by taps, Tick and fed
// messages, then read its fields directly.
class GeneralSkillPageTest : public GrowthPageTest {
protected:
    void SetUp() override
    {
        GrowthPageTest::SetUp();
        // A game clock well past its start, as in play: the first pause after
        // opening (end time 0) is already over.
        vx::time::SetCurTime(10000);
        // The demonstration tests draw into page scene 1, so the resources are initialised here,
        // but only if no earlier test has done it.
        if (!m_pManager->GetPageScene(1)) m_pManager->initResource();
        m_page = m_pInterface->GetMilitaryOfficerSkillPage();
        m_page->Close();
        // Mind the pairing: the costs go in as skillupgradeparam.csv and the text parameters as
        // skillupgrade.csv. Swapping them would leave RATE and the level limits without their
        // columns.
        OwnTables({{"data/skill.csv", kSkills},
                   {"data/skillupgradeparam.csv", kCosts},
                   {"data/skillupgrade.csv", kParams},
                   {"data/general.csv", kGenerals},
                   {"data/viplist.csv", kVip},
                   {"data/materialfeefunction.csv", kFees}});
        // These are the current and next texts that every skill row names. With row 1 of the
        // parameters the first one reads "rate 25%".
        SetString(197290, "rate $RATE@1$%");
        SetString(197291, "next $RATE@1$% at $X@C$");
        // Enough for one upgrade at 100 money and 2 critters. Level 30 is also high enough for the
        // prayer offer, which the upgrade cases withhold at level 20.
        m_main->SetMoney(1000, false);
        m_main->SetCritters(5, false);
        m_main->SetLevel(30);
        // 906 is left out although the general's table row lists it. The levels cover the
        // interesting spots: 4 and 5 on either side of a stage end, 6 just after it, and 10 at the
        // maximum.
        m_seven = Give(7, 9, 1, "{\"skillid\":901,\"skilllev\":4},{\"skillid\":902,\"skilllev\":5},"
                                "{\"skillid\":903,\"skilllev\":6},{\"skillid\":904,\"skilllev\":10},"
                                "{\"skillid\":905,\"skilllev\":1},{\"skillid\":907,\"skilllev\":1},"
                                "{\"skillid\":908,\"skilllev\":1}");
        Give(8, 20, 0, "{\"skillid\":901,\"skilllev\":1}");
        CMilitaryOfficerMainPage* roster = m_pInterface->GetMilitaryOfficerMainPage();
        // The roster page keeps its own map of generals apart from the player's, so both are
        // entered by hand, with the same states that Give used.
        for (uint32_t id : {7u, 8u}) {
            CMilitaryOfficerMainPage::GENERALHAVELIST r;
            r.id = id;
            r.modelid = 201;
            r.state = id == 7 ? 1 : 0;
            roster->rosterMap[id] = r;
        }
        // Drops whatever the set-up itself sent or prompted, so the tests count only what their
        // own taps cause.
        ForgetSent();
        ForgetPrompts();
    }
    void TearDown() override
    {
        m_page->Close();
        // The prompt test works on the records of a page that is already closed, so they are
        // emptied here explicitly and not left to Close.
        m_page->skillsByOrder.clear();
        m_page->skillsById.clear();
        m_pInterface->GetMsgBoxPage()->Close();
        m_pInterface->GetPrayPage()->Close();
        m_pInterface->GetGoldSupplementaryMaterialshPage()->Close();
        CMilitaryOfficerMainPage* roster = m_pInterface->GetMilitaryOfficerMainPage();
        roster->rosterMap.erase(7);
        roster->rosterMap.erase(8);
        // Give allocated these two. They are deleted and erased before the base tear-down, so the
        // player keeps no pointer to a freed general. A test that gives another id has to remove
        // it itself.
        for (int id : {7, 8}) {
            delete m_main->GetGeneral()[id];
            m_main->GetGeneral().erase(id);
        }
        vx::ui::Manager::GetInstance()->EndPopup();
        GrowthPageTest::TearDown();
    }
    // Creates a general from the JSON skill list and adds it to the player. The pointer stays
    // valid until TearDown deletes it, so tests can decode new data into it later.
    CGeneral* Give(int id, int level, int state, const std::string& skills)
    {
        CGeneral* g = new CGeneral();
        Decode(g, id, level, state, skills);
        EXPECT_EQ(1, m_main->AddGeneral(g));
        return g;
    }
    // Takes the skills as comma-separated JSON objects without the brackets. It serves both to
    // fill a new general and to play the general update that comes before a 331 reply. It returns
    // void because ASSERT_NE needs that, and a failed parse leaves only this helper, not the
    // calling test.
    void Decode(CGeneral* g, int id, int level, int state, const std::string& skills)
    {
        const std::string text = "{\"index\":" + std::to_string(id) + ",\"level\":" + std::to_string(level) +
                                 ",\"state\":" + std::to_string(state) + ",\"skills\":[" + skills + "]}";
        json_error_t error;
        json_t* root = json_loads(text.c_str(), 0, &error);
        ASSERT_NE(root, nullptr) << text;
        EXPECT_EQ(1, g->GeneralJsonDecode(root, m_main));
        json_decref(root);
    }
    void OpenPage(uint32_t general = 7)
    {
        m_page->Open(general, 12.0f);
        ASSERT_TRUE(m_page->IsVisible());
    }
    // Row i of the list as drawn now (no scroll).
    void TapRow(int i)
    {
        // Control 3010 is the first row's rectangle. Rows go down the screen as y falls, so row 2
        // lies two row heights below it, at a negative offset.
        TapAt(hud::Moved(hud::Rect(m_page, 3010), 0.0f, -static_cast<float>(i) * m_page->rowHeight));
    }
    // Dereferences without a check, so call it only while a skill is selected, not for an empty
    // list.
    const Skill& Selected() { return *m_page->Selected(); }
    std::string Stage(int stage, int step) { return Formatted(11951, stage, step); }
    bool ButtonShown() { return m_page->GetControl(1008)->IsVisible(); }
    CScene* Scene() { return m_pManager->GetPageScene(1); }
    uint32_t Now() { return vx::time::GetCurTime(); }

    Page* m_page = nullptr;
    CGeneral* m_seven = nullptr;
};

// ---- Texts ----

TEST_F(GeneralSkillPageTest, TokensOfATemplate)
{
    // A token is $column@kind@factor$, and the column may come from any of the three tables: RATE
    // from the parameters, DMG from the skill row, 1_money from the costs. The numbers fit value
    // times 100 divided by kind: 0.25 gives 25 for kind 1, 50 with factor 2, and 0.25, rounded to
    // 0, for kind 100. A zero kind yields 0 and does not divide.
    struct Case {
        const char* what;
        const char* text;
        int row;
        bool next;
        const char* want;
    } cases[] = {
        {"0.25 by kind 1", "$RATE@1$%", 1, false, "25%"},
        {"times a third part", "$RATE@1@2$", 1, false, "50"},
        {"kind 100 rounds to 0", "$RATE@100$", 1, false, "0"},
        {"divisor 0", "$RATE@0$", 1, false, "0"},
        {"C in a current text", "[$X@C$]", 1, false, "[0]"},
        {"C in a next text", "[$X@C$]", 1, true, "[12]"},
        {"doubled dollar vanishes", "a$$b", 1, false, "ab"},
        {"thousandths", "$DMG@B$s", 1, false, "1.5s"},
        {"cost integer", "$1_money@A$", 1, false, "100"},
        {"missing cell", "$NONE@1$", 1, false, "0"},
        {"no kind", "x$RATE$y", 1, false, "xy"},
        {"unclosed runs to the end", "x $RATE@1", 1, false, "x 25"},
        {"row 2", "$RATE@1$", 2, false, "50"},
    };
    for (const Case& c : cases) {
        std::string out;
        // The 12 is what kind C prints, but only in a next-level text. With the flag off the same
        // token gives 0.
        Page::ExpandTemplate(c.text, 901, c.row, c.next, 12, out);
        EXPECT_EQ(out, c.want) << c.what;
    }
    // Long texts are not cut.
    std::string longText(3000, 'x');
    // The token sits behind 3000 plain characters, so a fixed-size buffer anywhere on the way
    // would lose it.
    std::string out;
    Page::ExpandTemplate((longText + "$RATE@1$").c_str(), 901, 1, false, 0, out);
    EXPECT_EQ(out, longText + "25");
}

// Stage/step, button label, next-level texts and the requirement colour for
// each learned level; general 7 is level 9.
TEST_F(GeneralSkillPageTest, LevelsStagesLabelsAndRequirement)
{
    OpenPage();
    // Two maps hold the list: one by order number, which makes the rows, and one by skill id. The
    // first 3: entry keeps slot 3, so 908 has a record but no row.
    EXPECT_EQ(m_page->skillsByOrder.size(), 7u) << "3:908 loses to 3:903, bad pieces skipped";
    EXPECT_EQ(m_page->skillsById.size(), 8u) << "908 is kept by id";
    EXPECT_EQ(m_page->selectedSkillId, 901u);
    // Five levels make a stage: stage is (level - 1) / 5 + 1 and step is (level - 1) % 5 + 1, so
    // level 5 is 1/5 and level 6 is 2/1. Label 11955 appears when the next level opens a new
    // stage, 11954 otherwise. Row 1 goes first because row 0 is already selected on opening.
    struct Case {
        int row;
        uint32_t skill;
        int stage, step, nextStage, nextStep;
        int label;
        bool red;
    } cases[] = {
        {1, 902, 1, 5, 2, 1, 11955, true},   // level 6 needs 10
        {0, 901, 1, 4, 1, 5, 11954, false},  // level 5 needs 9: equal passes
        {2, 903, 2, 1, 2, 2, 11954, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        TapRow(c.row);
        ASSERT_EQ(m_page->selectedSkillId, c.skill);
        // State 2 is a learned skill below its maximum, the only state here that shows the button.
        // State 1 is not learned and state 3 is at the maximum.
        EXPECT_EQ(Selected().skillState, 2);
        EXPECT_TRUE(ButtonShown());
        EXPECT_EQ(m_page->UpgradeLabelId(), c.label);
        EXPECT_EQ(m_page->DetailText(0), Stage(c.stage, c.step));
        EXPECT_EQ(m_page->DetailText(2), Stage(c.nextStage, c.nextStep));
        // The requirement comes from the cost row of the next level, not the current one: 902 at
        // level 5 reads row 6 and shows 10.
        EXPECT_EQ(m_page->DetailText(4), Formatted(11952, c.red ? 10 : 9));
        EXPECT_EQ(m_page->RequirementColour(), c.red ? 0xFFD90000u : 0xFFFFFFFFu);
    }
    // Level 10 of 10: state 3, no button, no next texts; current row 10.
    TapRow(3);
    EXPECT_EQ(Selected().skillState, 3);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(m_page->UpgradeLabelId(), 0);
    EXPECT_EQ(m_page->DetailText(0), Stage(2, 5));
    for (int i = 2; i < 5; ++i) EXPECT_EQ(m_page->DetailText(i), "") << i;
    // A reply for a skill the page does not hold changes nothing; one for
    // another skill updates its record and leaves the selected skill's texts.
    m_page->RefreshGeneralSkill(7, 999, false);
    EXPECT_EQ(m_page->selectedSkillId, 904u);
    // RefreshGeneralSkill is given only ids and takes the level from the general, so the new data
    // must be decoded before the call.
    Decode(m_seven, 7, 9, 1, "{\"skillid\":901,\"skilllev\":6},{\"skillid\":904,\"skilllev\":10}");
    m_page->RefreshGeneralSkill(7, 901, false);
    EXPECT_EQ(m_page->skillsById.at(901).skillLevel, 6);
    EXPECT_EQ(m_page->skillsByOrder.at(1).skillLevel, 6);
    EXPECT_EQ(m_page->DetailText(0), Stage(2, 5));
    EXPECT_FALSE(ButtonShown());
}

// An unlearned skill counts as level 0, which shows as stage 1 step 0, yet its text uses parameter
// row 1 because there is no row 0. A passive skill shows no template but one line for each raised
// property, cut after four.
TEST_F(GeneralSkillPageTest, UnlearnedSkillUsesRowOneAndPassiveListsFourProperties)
{
    OpenPage(8);
    EXPECT_EQ(Selected().skillId, 906u);
    EXPECT_EQ(Selected().skillState, 1);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(m_page->DetailText(0), Stage(1, 0));
    EXPECT_EQ(m_page->DetailText(1), "rate 25%") << "row 1 of the parameters";
    EXPECT_EQ(m_page->DetailText(2), "");
    m_page->Close();

    OpenPage();
    TapRow(4);
    ASSERT_EQ(Selected().skillId, 905u);
    zConfigTable* order = GetAttributeOrderTable();
    ASSERT_NE(order, nullptr);
    // Builds the expected line from the game's own attribute table and texts, so the test does not
    // depend on the wording of the property names.
    auto line = [&](int prop, int value) {
        return Formatted(14411, Text(order->cellToInt32(static_cast<uint32_t>(prop), "ATTRIBUTENAME")).c_str(),
                         value);
    };
    const std::string sep = Text(14413);
    EXPECT_EQ(m_page->DetailText(1), line(1, 50) + sep + line(2, 50) + sep + line(3, 50) + sep + line(4, 50))
        << "the fifth property (hit) is dropped";
    // PASSTIVE_A 1 and PASSTIVE_B 50 give 50 at level 1 and at level 2, so both texts must be
    // equal.
    EXPECT_EQ(m_page->DetailText(3), m_page->DetailText(1)) << "level 2 of a flat passive";
    // The actors still exist for a passive skill and are only hidden, as there is no cast to show.
    EXPECT_FALSE(m_page->demoGeneral->IsVisible());
    EXPECT_FALSE(m_page->demoTarget->IsVisible());
}

// ---- Upgrade ----

TEST_F(GeneralSkillPageTest, UpgradeGatesRequestAndReply)
{
    OpenPage();
    // Level limit: 902 at level 5 needs general level 10.
    TapRow(1);
    TapAt(hud::Rect(m_page, 1008));
    EXPECT_TRUE(Prompted(Formatted(10526, 10)));
    EXPECT_TRUE(SentOf(247, 331).empty());

    TapRow(0);
    // Row 0 is 901 going to level 5, whose limit of 9 the general just meets, so only the 100
    // money and 2 critters can stop it. Money is short at 50 and critters at 1. A notice or toast
    // of 0 means that none is looked for.
    struct Case {
        const char* what;
        uint32_t money, critters;
        int level, freeUsed;
        uint32_t vip;
        int notice, toast;
        bool box, buy;
    } cases[] = {
        {"money short below 21", 50, 5, 20, 0, 0, 10455, 0, false, false},
        {"money short, prayers used", 50, 5, 30, 1, 0, 10455, 0, false, false},
        {"money short, prayer offered", 50, 5, 30, 0, 0, 0, 0, true, false},
        {"critters short, VIP below", 1000, 1, 30, 0, 0, 0, 10456, false, false},
        {"critters short, VIP enough", 1000, 1, 30, 0, 3, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->SetMoney(c.money, false);
        m_main->SetCritters(c.critters, false);
        m_main->SetLevel(c.level);
        m_main->SaveVarInt("FREE_BLESS_COUNT", c.freeUsed);
        m_main->GetPlayerProperty().viplevel = c.vip;
        // The first two cases expect the same notice 10455, so without this the second would pass
        // on the prompt of the first.
        ForgetPrompts();
        TapAt(hud::Rect(m_page, 1008));
        if (c.notice) {
            EXPECT_TRUE(Prompted(c.notice));
        }
        if (c.toast) {
            EXPECT_TRUE(Toasted(c.toast));
        }
        EXPECT_EQ(m_pInterface->GetMsgBoxPage()->IsVisible(), c.box);
        EXPECT_EQ(m_pInterface->GetGoldSupplementaryMaterialshPage()->IsVisible(), c.buy);
        EXPECT_TRUE(SentOf(247, 331).empty());
        if (c.box) {
            // Yes: the prayer page opens for this page.
            Page::GeneralSkillTopUpMoneyNew(nullptr);
            EXPECT_TRUE(m_pInterface->GetPrayPage()->IsVisible());
            EXPECT_EQ(m_pInterface->GetPrayPage()->m_pOpener, m_page);
            m_pInterface->GetPrayPage()->Close();
            m_pInterface->GetMsgBoxPage()->Close();
        }
        m_pInterface->GetGoldSupplementaryMaterialshPage()->Close();
        // The pages opened by a case take over as popup. Ending that and making the skill page the
        // popup again lets the next tap reach its button.
        vx::ui::Manager::GetInstance()->EndPopup();
        m_page->BeginPopup();
    }
    // The last case left 1 critter and VIP level 3, so the full purse and VIP 0 are restored
    // before the successful upgrade.
    m_main->SetMoney(1000, false);
    m_main->SetCritters(5, false);
    m_main->GetPlayerProperty().viplevel = 0;

    // Everything there: the 22-byte request; gold is never checked.
    TapAt(hud::Rect(m_page, 1008));
    // The cases above sent nothing, so exactly one message must be there: 10 bytes, then general
    // id, skill id and a zero, four bytes each. The cost row asks 999999 gold and still does not
    // block it.
    const auto sent = SentOf(247, 331);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 22u);
    EXPECT_EQ(LE32(sent[0], 10), 7u);
    EXPECT_EQ(LE32(sent[0], 14), 901u);
    EXPECT_EQ(LE32(sent[0], 18), 0u);
    EXPECT_EQ(Selected().skillLevel, 4) << "nothing changes before the reply";

    // The reply: the general's new level (from the general update) is shown.
    Decode(m_seven, 7, 9, 1,
           "{\"skillid\":901,\"skilllev\":5},{\"skillid\":902,\"skilllev\":5},{\"skillid\":903,\"skilllev\":6},"
           "{\"skillid\":904,\"skilllev\":10},{\"skillid\":905,\"skilllev\":1}");
    // The reply is 18 bytes and carries only the general and skill ids, no level. General 7's data
    // already says level 5, so a page that ignored the general id would wrongly refresh here.
    MsgBytes other = MsgBytes::Ext(331, 18);
    other.u32(10, 8).u32(14, 901);
    Feed(other);
    EXPECT_EQ(Selected().skillLevel, 4) << "a reply for a general not shown";
    MsgBytes reply = MsgBytes::Ext(331, 18);
    reply.u32(10, 7).u32(14, 901);
    Feed(reply);
    EXPECT_EQ(Selected().skillLevel, 5);
    EXPECT_EQ(m_page->skillsByOrder.at(1).skillLevel, 5) << "the ordered copy follows";
    EXPECT_EQ(m_page->DetailText(0), Stage(1, 5));
    EXPECT_EQ(m_page->UpgradeLabelId(), 11955);
    // The record's limit moves on with the level: at level 5 it holds row 6's limit of 10, where
    // it was 9 before.
    EXPECT_EQ(Selected().levelLimit, 10u) << "costs of level 6";
}

// The prompt answer follows the stored records, or the general's data once the page closed.
TEST_F(GeneralSkillPageTest, PromptAnswerAndRowHints)
{
    // General 7 fights: a row hint runs on each drawn row whose skill can be raised
    // now (901 in row 0, 905 in row 4), no other; rows past the fifth have none.
    ASSERT_EQ(m_main->getCurrentFightGeneralID(), 7);
    OpenPage();
    // Zeroing the timers first means that a value above 0 after the two frames can only come from
    // a hint drawn in them.
    for (auto& a : m_page->m_hintAnims) a.dwCurTime = 0;
    Tick(16);
    Tick(16);
    ASSERT_GE(m_page->visibleRows, 5u);
    // Row 0 needs level 9 and row 4 level 1, which general 7 meets. Rows 1 and 2 need level 10,
    // and row 3 is at its maximum.
    const bool expected[5] = {true, false, false, false, true};
    for (int row = 0; row < 5; ++row) {
        // The row hints start at index 2 of the animation array.
        EXPECT_EQ(m_page->m_hintAnims[row + 2].dwCurTime > 0, expected[row]) << "row " << row;
    }
    m_page->Close();
    EXPECT_TRUE(m_page->skillsById.empty());
    // With the page closed and no records left, setting the id by hand forces the answer to come
    // from the general's own data.
    m_page->generalId = 7;
    m_page->skillsById.clear();
    EXPECT_EQ(m_page->IsWuJiangCanUpSkill(), 1) << "901 at level 4 is affordable";
    // Cleared before each further question, so that records left by the previous answer cannot
    // decide the next one.
    m_page->skillsById.clear();
    m_main->SetCritters(1, false);
    // One critter is less than the 2 that each level costs, so no skill of general 7 can be
    // raised.
    EXPECT_EQ(m_page->IsWuJiangCanUpSkill(), 0);
    m_page->skillsById.clear();
    m_main->SetCritters(5, false);
    m_page->generalId = 8;
    EXPECT_EQ(m_page->IsWuJiangCanUpSkill(), 1) << "901 at level 1 of general 8 (level 20)";
}

// A general without a valid skill shows an empty list: no selection, no texts and
// no upgrade button of the general shown before.
TEST_F(GeneralSkillPageTest, AGeneralWithoutSkillsKeepsNothingOfTheLastOne)
{
    OpenPage(7);
    // Checks that general 7 really left a text and a button behind, otherwise finding them gone
    // for general 9 would prove nothing.
    ASSERT_FALSE(m_page->DetailText(1).empty());
    ASSERT_TRUE(ButtonShown());
    m_page->Close();
    // General 9's table row holds only malformed pieces, and the player does not own this general
    // either.
    OpenPage(9);
    EXPECT_TRUE(m_page->skillsByOrder.empty());
    EXPECT_EQ(m_page->selectedSkillId, 0u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(m_page->DetailText(i).empty()) << "text " << i << ": " << m_page->DetailText(i);
    }
    EXPECT_FALSE(ButtonShown());
    // Drawing a frame with no selection has no result to check; it only has to run through.
    Tick(16);
}

// ---- Demonstration ----

TEST_F(GeneralSkillPageTest, DemoCastsOnTheFirstFramesAndRestartsAfterThePause)
{
    OpenPage();
    ASSERT_EQ(m_page->demoScene, Scene());
    ASSERT_NE(m_page->demoCamera, nullptr);
    EXPECT_EQ(Scene()->GetObjectNum(), 2);
    EXPECT_EQ(m_page->demoGeneral->GetModelID(), 201u);
    EXPECT_EQ(m_page->demoTarget->GetOrigID(), 410u) << "no monster named";
    // A cast takes two frames: one sets the request, the next places the actors, stores the start
    // time and clears the request. Opening the page alone does neither.
    EXPECT_FALSE(m_page->demoStartRequested);
    Tick(16);
    EXPECT_TRUE(m_page->demoStartRequested) << "asked on the first frame";
    Tick(16);
    EXPECT_FALSE(m_page->demoStartRequested) << "staged on the next";
    EXPECT_EQ(Page::DemoStartTime(), Now());
    // Wait time and positions come from 901's row: WAITTIME 300, PLAYERDEMEX 5 and MONSTERDEMOX 9.
    EXPECT_EQ(m_page->demoWaitTime, 300u);
    EXPECT_FLOAT_EQ(m_page->demoGeneral->GetPosX(), 5.0f);
    EXPECT_FLOAT_EQ(m_page->demoTarget->GetPosX(), 9.0f);
    EXPECT_EQ(m_page->demoGeneral->GetHP(), 100000u);
    EXPECT_EQ(m_page->demoGeneral->GetFinalPower(), 100000);
    EXPECT_FALSE(g_renderForPage);

    // 902 (no wait, model 201): the same target; recast 800 ms after the stop.
    CMonster* target = m_page->demoTarget;
    TapRow(1);
    EXPECT_EQ(m_page->demoTarget, target);
    EXPECT_FLOAT_EQ(target->GetPosX(), 8.0f);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Lowered so that the full 100000 at the end of the round proves a refill and not merely
        // an unhurt target.
        target->SetHP(5);
        uint32_t end = 0;
        // At most 625 frames of 16 ms, 10 seconds, so a cast that never stops fails the test and
        // does not hang it. The end is taken on the very frame where demoRunning drops.
        for (int i = 0; i < 625 && m_page->demoRunning; ++i) {
            Tick(16);
            if (!m_page->demoRunning) end = Now();
        }
        ASSERT_NE(end, 0u) << "the cast never ended";
        while (!m_page->demoStartRequested) {
            ASSERT_LE(Now() - end, 800u + 16u);
            Tick(16);
        }
        // The pause must be exceeded, not just reached: 50 frames make exactly 800 ms, so the
        // request can come at 816 ms at the earliest.
        EXPECT_GT(Now() - end, 800u);
        Tick(16);
        EXPECT_EQ(Page::DemoStartTime(), Now());
        EXPECT_EQ(target->GetHP(), 100000u) << "the target is whole at every cast";
    }
    // 903 names model 202: a new target from monster 110.
    TapRow(2);
    EXPECT_EQ(m_page->demoTarget->GetOrigID(), 110u);
    // Still two objects, so the old target left the scene when the new one came. The local target
    // pointer must not be used from here on.
    EXPECT_EQ(Scene()->GetObjectNum(), 2);
    // Passive hides both; an active skill shows them again and recasts.
    TapRow(4);
    EXPECT_FALSE(m_page->demoGeneral->IsVisible());
    EXPECT_FALSE(m_page->demoTarget->IsVisible());
    TapRow(0);
    EXPECT_TRUE(m_page->demoGeneral->IsVisible());
    EXPECT_TRUE(m_page->demoTarget->IsVisible());
    EXPECT_TRUE(m_page->demoRunning);
}

// Runs twice, because the second opening must build scene, camera and actors anew after Close has
// cleared them all.
TEST_F(GeneralSkillPageTest, DemoKillsSummonsAndCloseFreesItsActors)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        OpenPage();
        Tick(16);
        Tick(16);
        while (m_page->demoRunning) Tick(16);
        // Stands in for a monster that a demonstrated skill called up. The summon source makes the
        // scene count it as one, and the 500 HP make the kill visible. It is handed to the scene,
        // and the test does not delete it.
        CMonster* summon = new CMonster();
        ASSERT_TRUE(summon->CreateByID(101, true, false));
        summon->SetID(7);
        summon->SetMaxHP(500);
        summon->SetHP(500);
        summon->SetSummonSourceShape(TYPE_PLAYER, 3);
        Scene()->AddObject(summon);
        ASSERT_EQ(Scene()->IsThereSummonMonster(), 1);
        while (!m_page->demoStartRequested) Tick(16);
        Tick(16);
        // The scene may already have dropped the dead summon, so its HP is read only while the
        // scene still holds that pointer.
        if (Scene()->FindChildObject(summon)) {
            EXPECT_EQ(summon->GetHP(), 0u) << "killed before the cast";
        }
        m_page->Close();
        // Zero objects means that the summon went as well, not just the general and the target.
        EXPECT_EQ(Scene()->GetObjectNum(), 0);
        EXPECT_EQ(m_page->demoGeneral, nullptr);
        EXPECT_EQ(m_page->demoTarget, nullptr);
        EXPECT_EQ(m_page->demoCamera, nullptr);
        EXPECT_EQ(m_page->demoScene, nullptr);
    }
}

}  // namespace
