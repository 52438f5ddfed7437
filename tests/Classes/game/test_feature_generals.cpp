// General and growth-system messages through the real dispatch: star, skill,
// catalogue and experience results, the general update, the formation and
// its attributes, the horcrux, the acupoints, the idle fight with its
// stamina allowance, and damaged messages that change nothing.

#include <jansson.h>

#include <string>
#include <vector>

#include "FeatureMsgSupport.h"
#include "interface/dungeons/GuaJiPage.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerIdentificationPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/results/ComResultPage.h"
#include "interface/results/CopyActivityTallyPage.h"
#include "interface/results/SorcePage.h"
#include "scene/CGeneral.h"

namespace {

// An extended command with i32 values from offset 10 on.
MsgBytes Ext(uint32_t sub, std::initializer_list<int32_t> values)
{
    // The size is fixed up front from the number of values, so each write below lands inside the
    // message. No values give the bare 10 bytes; three give 22, written at 10, 14 and 18.
    MsgBytes m = MsgBytes::Ext(sub, 10 + 4 * values.size());
    size_t at = 10;
    for (int32_t v : values) {
        m.i32(at, v);
        at += 4;
    }
    return m;
}

// Packs the JSON text as the general update expects it: deflated, with the compressed length at
// offset 18 and the stream itself from offset 22 to the end.
std::string GeneralUpdate(const std::string& json)
{
    const std::string zip = Deflate(json);
    MsgBytes m = MsgBytes::Ext(334, 22);
    m.u32(18, static_cast<uint32_t>(zip.size()));
    return m.append(zip).b;
}

// 277 idle-fight end: seconds at 14, experience at 18, energy at 26.
MsgBytes IdleFightEnd()
{
    MsgBytes m = MsgBytes::Ext(277, 30);
    // The 2 at offset 10 marks the end of the fight; a start carries 1 in the same place. Offset
    // 22 is not set here.
    return m.i32(10, 2).u32(14, 3600).u32(18, 500).u32(26, 40);
}

// Drives general and growth messages through Feed and reads the outcome straight from page and
// player fields. Prompts, acupoints, rewards and pop-ups are emptied before each test, because the
// checks compare whole lists and exact counts.
class GeneralMsgTest : public FeatureMsgTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and the base tear-down last, so the clearing in this class
        // happens between the two, while its page, manager and player pointers are in use.
        FeatureMsgTest::SetUp();
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        m_pInterface->GetMeridianSystemPage()->m_mapAcupoint.clear();
        m_pInterface->GetComResultPage()->m_listReward.clear();
        m_pManager->m_listPopDialog.clear();
    }
    void TearDown() override
    {
        // A started idle fight leaves the player's AI locked, so the lock is released even for
        // tests that stop early on a failed ASSERT.
        m_pPlayer->GetAAI().UnLock();
        m_pManager->m_listPopDialog.clear();
        m_pInterface->GetGuaJiPage()->Close();
        m_pInterface->GetMilitaryOfficerSkillPage()->Close();
        m_pInterface->GetMeridianSystemPage()->Close();
        m_pInterface->GetMeridianSystemPage()->m_mapAcupoint.clear();
        m_pInterface->GetCopyActivityTallyPage()->Close();
        vx::ui::Manager::GetInstance()->EndPopup();
        FeatureMsgTest::TearDown();
    }
    // The VIP list with the idle fight's allowance for level 0.
    static void VipAllowance(int nSeconds)
    {
        // The table text is a title line, a line of column names, then the rows.
        // VipAllowance(7200) ends in the row "0,7200", which is VIP level 0 with 7200 seconds.
        const std::string table = "vip levels\nLEVEL,vitonhookalltime\n0," + std::to_string(nSeconds) + "\n";
        // The name given here is the one the lookup uses; the refusal test later checks that
        // celldb("viplist") finds nothing once the tables are retired.
        zConfigDB::GetInstance()->loadtableFromMemory("viplist", table.data(), table.size());
    }
};

}  // namespace

// ---- Generals ----

TEST_F(GeneralMsgTest, StarSkillCatalogueAndExperienceResults)
{
    CMilitaryOfficerAwakenPage* awaken = m_pInterface->GetMilitaryOfficerAwakenPage();
    awaken->m_bStarRaised = false;
    // The page holds the name as a string id. The handler has to resolve 40610 to "Vale" and put
    // it into format 11979, which gives the prompt checked below behind its colour prefix.
    awaken->m_nGeneralNameID = 40610;
    SetString(40610, "Vale");
    SetString(11979, "%s shines brighter");
    // The result is the second value, at offset 14. The first value stays 0 in both messages, so
    // the result alone decides between them.
    Feed(Ext(330, {0, 0}));
    EXPECT_FALSE(awaken->m_bStarRaised) << "only result 1 raises the star";
    Feed(Ext(330, {0, 1}));
    EXPECT_TRUE(awaken->m_bStarRaised);
    EXPECT_TRUE(Prompted("#00ccffVale shines brighter"));

    // Skill raised: the record takes the general's new level, only while the page is shown.
    CMilitaryOfficerSkillPage* skills = m_pInterface->GetMilitaryOfficerSkillPage();
    // The test owns this general: it is handed to the player as a raw pointer, and the test
    // deletes it again after the skill checks.
    CGeneral* g = new CGeneral();
    json_error_t error;
    json_t* root = json_loads("{\"index\":58,\"level\":30,\"skills\":[{\"skillid\":1203,\"skilllev\":3}]}", 0,
                              &error);
    // Decoding comes before AddGeneral because it supplies the index, 58, under which the player
    // files the general. It also gives skill 1203 the level 3 that the page must pick up.
    ASSERT_EQ(1, g->GeneralJsonDecode(root, m_pPlayer));
    // json_loads returned a new reference, so it is released here once the general has taken its
    // values.
    json_decref(root);
    ASSERT_EQ(1, m_pPlayer->AddGeneral(g));
    // The record starts at level 2, one below the general's own level 3, so a refresh is visible
    // as a change from 2 to 3.
    CMilitaryOfficerSkillPage::MILITARYOFFICERSKILLDATA record;
    record.skillId = 1203;
    record.skillLevel = 2;
    record.skillState = 2;
    record.maxLevel = 10;
    skills->skillsById[1203] = record;
    // The page must be on the same general as the first value of the message, 58; the second value
    // names the skill.
    skills->generalId = 58;
    Feed(Ext(331, {58, 1203}));
    EXPECT_EQ(skills->skillsById[1203].skillLevel, 2) << "a hidden skills page is left alone";
    skills->ShowWindow(true);
    Feed(Ext(331, {58, 1203}));
    EXPECT_EQ(skills->skillsById[1203].skillLevel, 3);
    // The message carries no level at all, so both the skill level 3 and the general level 30 are
    // read from the player's general.
    EXPECT_EQ(skills->skillsById[1203].generalLevel, 30u);
    skills->ShowWindow(false);
    skills->skillsById.clear();
    // Delete first, then erase: the map holds plain pointers, and erasing the entry first would
    // lose the only handle used here to free the general.
    delete m_pPlayer->GetGeneral()[58];
    m_pPlayer->GetGeneral().erase(58);

    // Catalogue reward: below 0 refused, 0 counts as success.
    CMilitaryOfficerIdentificationPage* book = m_pInterface->GetMilitaryOfficerIdentificationPage();
    // Emptied beforehand so that finding lines after the accepted result proves they were read
    // again.
    book->bonusLines.clear();
    Feed(Ext(335, {12, -1}));
    // The first value, 12, is the catalogue id. After a refusal it must not be in the player's
    // collection; the accepted result below adds it.
    EXPECT_EQ(m_pPlayer->GetGeneralCollectPropetry().count(12), 0u);
    EXPECT_TRUE(Prompted(vx::language::GetStringByID(11964)));
    Feed(Ext(335, {12, 0}));
    EXPECT_EQ(m_pPlayer->GetGeneralCollectPropetry().count(12), 1u);
    EXPECT_TRUE(Prompted(vx::language::GetStringByID(11963)));
    EXPECT_FALSE(book->bonusLines.empty()) << "the bonus lines are read again";

    // Experience: shown only when some was gained.
    CSorcePage* result = m_pInterface->GetScorePage();
    result->SetWuJiangEXP(0, 0);
    Feed(Ext(339, {900, 0, 0}));
    EXPECT_EQ(result->m_nGeneralExp, 0);
    // The id comes first and the gained experience third, so 900 and 25 are what the page has to
    // show.
    Feed(Ext(339, {900, 0, 25}));
    EXPECT_EQ(result->m_nGeneralID, 900);
    EXPECT_EQ(result->m_nGeneralExp, 25);

    // The general scene's end opens the tally.
    Feed(Ext(336, {}));
    CCopyActivityTallyPage* tally = m_pInterface->GetCopyActivityTallyPage();
    EXPECT_TRUE(tally->IsVisible());
    // The message has no values after its header, so the kind 2 comes from the command itself and
    // not from the data.
    EXPECT_EQ(tally->m_nKind, 2);
}

TEST_F(GeneralMsgTest, GeneralUpdateSkipsElementsWithoutAnIndexAndToastsNewGenerals)
{
    // The format takes two strings, the quality word and then the name, so "purple" and "Vale"
    // give "got purple general Vale".
    SetString(40641, "got %s general %s");
    SetString(40643, "purple");
    SetString(40610, "Vale");
    // Three elements describe the same general: one without "geid", one with it as a string, one
    // with it as a number. Only the last has level 3, so the level found afterwards tells which
    // element was used.
    Feed(GeneralUpdate("[{\"generaldata\":{\"index\":1,\"level\":2}},"
                       "{\"geid\":\"1\",\"generaldata\":{\"index\":1,\"level\":2}},"
                       "{\"geid\":1,\"generaldata\":{\"index\":1,\"level\":3}}]"));
    ASSERT_EQ(m_pPlayer->GetGenerals().size(), 1u) << "only the element with a numeric index";
    CGeneral* vale = m_pPlayer->GetGeneralByID(1);
    // An ASSERT, since the lines below dereference the pointer.
    ASSERT_NE(vale, nullptr);
    EXPECT_EQ(vale->GetLevel(), 3);
    // Comparing the complete list also proves that the two skipped elements produced no line of
    // their own.
    EXPECT_EQ(Prompts(), std::vector<std::string>{"#00ccffgot purple general Vale"});

    // A held general is decoded in place: no line.
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    Feed(GeneralUpdate("[{\"geid\":1,\"generaldata\":{\"index\":1,\"level\":9}}]"));
    // The same pointer as before shows that the update did not replace the object, so pointers to
    // a held general stay usable across updates.
    EXPECT_EQ(m_pPlayer->GetGeneralByID(1), vale);
    EXPECT_EQ(vale->GetLevel(), 9);
    EXPECT_TRUE(Prompts().empty());
}

// ---- Formation and horcrux ----

TEST_F(GeneralMsgTest, FormationListAttributesAndHorcrux)
{
    // Place 99 is there only to disappear: the list must replace the formation, not add to it.
    m_pPlayer->AddZhenFa(99, 1);
    // Level 3, a count of 2, then the pairs 11 to 1 and 12 to 4.
    Feed(Ext(341, {3, 2, 11, 1, 12, 4}));
    EXPECT_EQ(m_pPlayer->GetZhenfa(), (std::map<int, int>{{11, 1}, {12, 4}}));
    EXPECT_EQ(m_pPlayer->GetZhenFaLevel(), 3);
    // The marks go to the generals standing in the places (the map's values).
    for (const auto& entry : m_pInterface->GetMilitaryOfficerMainPage()->rosterMap) {
        // The roster is keyed by general id, so 1 and 4 are marked while 11 and 12, the keys of
        // the formation map, are not.
        EXPECT_EQ(entry.second.inFormation, entry.first == 1u || entry.first == 4u) << entry.first;
    }

    // A count and then pairs of property id and value: 1 gets 150 and 3 gets 20.
    Feed(Ext(343, {2, 1, 150, 3, 20}));
    const std::map<ROLE_PROPERTY, int> attributes = m_pPlayer->GetZhenFaAdd();
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes.at(static_cast<ROLE_PROPERTY>(1)), 150);
    EXPECT_EQ(attributes.at(static_cast<ROLE_PROPERTY>(3)), 20);
    // An id that names no property of the role is skipped (found by the fuzzer).
    Feed(Ext(343, {2, 9830400, 5, 13, 7}));
    // Only the pair 13 and 7 is left. The entries for 1 and 3 are gone as well, so each accepted
    // list replaces the one before, and a skipped pair does not stop the pairs after it.
    EXPECT_EQ(m_pPlayer->GetZhenFaAdd(), (std::map<ROLE_PROPERTY, int>{{ERP_BASE_RAGE, 7}}));
    Feed(Ext(342, {0}));
    // Still empty, so neither result 0 nor the formation messages before it wrote a notice.
    EXPECT_TRUE(Prompts().empty());
    Feed(Ext(342, {1}));
    EXPECT_TRUE(Prompted(vx::language::GetStringByID(14089)));

    // The counter is compared with its earlier value, since set-up may already have moved it.
    const int updates = m_pPlayer->m_nFinalPropertyUpdates;
    // Step 2, level 5, experience 70, current id 3, then a count of 3 and the three ids. The
    // fourth and fifth values are both 3 but fill different fields.
    Feed(Ext(301, {2, 5, 70, 3, 3, 31, 32, 33}));
    const tagPlayerWing& horcrux = m_pPlayer->GetWingInfo();
    EXPECT_EQ(horcrux.curStep, 2);
    EXPECT_EQ(horcrux.curLevel, 5);
    EXPECT_EQ(horcrux.curExp, 70);
    EXPECT_EQ(horcrux.curWing, 3);
    EXPECT_EQ(horcrux.wingNum, 3);
    EXPECT_EQ(horcrux.wingSet, (std::set<int32_t>{31, 32, 33}));
    // One recalculation for the whole message, however many ids it lists.
    EXPECT_EQ(m_pPlayer->m_nFinalPropertyUpdates, updates + 1);
    Feed(Ext(301, {2, 5, 70, 3, 0}));
    EXPECT_TRUE(m_pPlayer->GetWingInfo().wingSet.empty()) << "the id set is refilled";

    // Upgrade and step results other than 1 are notices of that text.
    SetString(40477, "not enough stones");
    Feed(Ext(302, {1}));
    Feed(Ext(304, {}));
    // The single prompt is the one result 1 of command 342 left above, as the list has not been
    // cleared since. Result 1 of 302 and the 304 without a value therefore add nothing.
    EXPECT_TRUE(Prompts().size() == 1u);
    // The result value is itself the string id of the notice.
    Feed(Ext(303, {40477}));
    EXPECT_TRUE(Prompted("not enough stones"));
}

// ---- Acupoints ----

TEST_F(GeneralMsgTest, AcupointsFillAndOpenTheMeridianPage)
{
    CMeridianSystemPage* meridian = m_pInterface->GetMeridianSystemPage();
    meridian->ReadMeridianData();  // the acupoints of the table, read at creation
    // The count sits at offset 10 and the records start at 14, 16 bytes each, so two records need
    // 32 more bytes.
    MsgBytes list = MsgBytes::Ext(361, 14 + 32);
    list.i32(10, 2);
    list.u32(14, 5).u32(18, 3).u32(22, 1).u32(26, 40);   // id 5: level 3, stage 1, experience 40
    list.u32(30, 6).u32(34, 7).u32(38, 2).u32(42, 90);  // id 6: level 7, stage 2, experience 90
    Feed(list);
    EXPECT_TRUE(meridian->IsVisible());
    // The message names only ids 5 and 6. The other six entries come from the table, so the
    // message updates rows and does not define the set.
    ASSERT_EQ(meridian->m_mapAcupoint.size(), 8u) << "the acupoint table's rows";
    // The page takes (id, stage, level, experience).
    EXPECT_EQ(meridian->m_mapAcupoint.at(6).nLevel, 2);
    // Record 6 carries 7 before 2, and the two change places on the way to the page: the third
    // number becomes nLevel 2 and the second becomes nExp 7.
    EXPECT_EQ(meridian->m_mapAcupoint.at(6).nExp, 7);
    EXPECT_EQ(meridian->m_mapAcupoint.at(6).nExpTotal, 90);
    for (uint32_t sub : {362u, 363u}) {
        SCOPED_TRACE(sub);
        // These two commands carry one record without a count, so the id stands at offset 10 and
        // the message ends at 26. The last value is 372, then 373, so the second round cannot pass
        // on what the first left behind.
        Feed(MsgBytes::Ext(sub, 26).u32(10, 5).u32(14, 4).u32(18, 1).u32(22, 10 + sub));
        EXPECT_EQ(meridian->m_mapAcupoint.at(5).nExp, 4);
        EXPECT_EQ(meridian->m_mapAcupoint.at(5).nExpTotal, static_cast<int>(10 + sub));
    }
}

// ---- Idle fight ----

TEST_F(GeneralMsgTest, IdleFightStartGivesTheRemainingAllowance)
{
    // The expected value is the allowance less the time used, never below 0: 7200 - 7500 would be
    // -300 and gives 0, while 7200 - 1000 gives 6200.
    struct Case {
        int allowance;
        int used;
        int expected;
    } cases[] = {{7200, 7500, 0}, {7200, 7200, 0}, {7200, 1000, 6200}, {7200, 0, 7200}};
    CGuaJiPage* page = m_pInterface->GetGuaJiPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        VipAllowance(c.allowance);
        m_pPlayer->SaveVarInt("VIT_ON_HOOK_TIME", c.used);
        // Page and lock are put back before each start, so that the visible page and the locked AI
        // are the work of this message and not of the previous case.
        page->Close();
        m_pPlayer->GetAAI().UnLock();
        Feed(Ext(277, {1, 30, 45}));
        EXPECT_TRUE(page->IsVisible());
        EXPECT_EQ(page->m_nAllowance, c.expected);
        EXPECT_EQ(page->m_nValue1, 30);
        EXPECT_EQ(page->m_nValue2, 45);
        EXPECT_TRUE(m_pPlayer->GetAAI().IsLocked());
        EXPECT_EQ(m_pPlayer->InGuaJi(), 1);
    }

    // The end: the page closes and the common result pops up with the message.
    Feed(IdleFightEnd());
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(m_pPlayer->InGuaJi(), 0);
    CComResultPage* result = m_pInterface->GetComResultPage();
    // Must be an ASSERT: front() on an empty list is undefined.
    ASSERT_EQ(m_pManager->m_listPopDialog.size(), 1u);
    EXPECT_EQ(m_pManager->m_listPopDialog.front(), result);
    EXPECT_EQ(result->m_listReward.size(), 2u);
}

TEST_F(GeneralMsgTest, IdleFightRefusalsAndMissingPieces)
{
    // With an allowance in place, a refusal below can only come from the code in the message.
    VipAllowance(7200);
    struct Case {
        MsgBytes msg;
        int notice;  // 0: none
    } cases[] = {
        {Ext(277, {-1}), 120330},
        {Ext(277, {-2}), 120331},
        {Ext(277, {5}), 0},
        {Ext(279, {0}), 120341},
        {Ext(279, {1}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        // Cleared for each case, so the count is that of this message alone.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        Feed(c.msg);
        EXPECT_EQ(Prompts().size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_TRUE(Prompted(vx::language::GetStringByID(c.notice)));
        }
    }
    // Without the VIP list nothing happens.
    zConfigDB::GetInstance()->Retire();
    // Guards the check below: with the list still loaded, a start with value 1 would open the
    // page.
    ASSERT_EQ(celldb("viplist"), nullptr);
    Feed(Ext(277, {1, 0, 0}));
    EXPECT_FALSE(m_pInterface->GetGuaJiPage()->IsVisible());
    EXPECT_EQ(m_pPlayer->InGuaJi(), 0);
}

// ---- Damaged messages ----

TEST_F(GeneralMsgTest, DamagedCountsChangeNothing)
{
    // One formation entry and one attribute are set beforehand, so a handler that clears its
    // target before checking the count is caught by the loop below.
    m_pPlayer->AddZhenFa(7, 7);
    m_pPlayer->AddZhenFaProperty(static_cast<ROLE_PROPERTY>(1), 5);
    CMeridianSystemPage* meridian = m_pInterface->GetMeridianSystemPage();
    // The large counts are picked so that a size worked out in 32 bits wraps to 0 and seems to
    // fit: 2^31 pairs of 8 bytes, 2^30 ids of 4 bytes and 2^28 records of 16 bytes are each a
    // multiple of 2^32. The other cases miss by little, such as 25 bytes where 362 needs 26.
    struct Case {
        const char* name;
        MsgBytes msg;
    } cases[] = {
        {"341 one entry short", Ext(341, {1, 2, 11, 1, 12})},
        {"341 count 2^31", Ext(341, {1, INT32_MIN, 11, 1})},
        {"341 count -1", Ext(341, {1, -1})},
        {"343 count past the end", Ext(343, {3, 1, 2, 3, 4})},
        {"343 without a count", Ext(343, {})},
        {"301 ids past the end", Ext(301, {1, 1, 1, 1, 4, 31, 32, 33})},
        {"301 count 2^30", Ext(301, {1, 1, 1, 1, 0x40000000, 31})},
        {"361 one byte short", MsgBytes::Ext(361, 14 + 15).i32(10, 1)},
        {"361 count 2^28", MsgBytes::Ext(361, 14 + 16).i32(10, 0x10000000)},
        {"362 one byte short", MsgBytes::Ext(362, 25)},
    };
    // Nothing is reset between the cases, so each one must leave the prepared state intact for the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string console = CaptureConsole([&] { Feed(c.msg); });
        // Each damaged message must also be reported on the console, in a line that mentions
        // bytes; dropping it silently fails the test.
        EXPECT_NE(console.find(" bytes"), std::string::npos) << console;
        EXPECT_EQ(m_pPlayer->GetZhenfa(), (std::map<int, int>{{7, 7}}));
        EXPECT_EQ(m_pPlayer->GetZhenFaAdd().size(), 1u);
        EXPECT_TRUE(m_pPlayer->GetWingInfo().wingSet.empty());
        // SetUp empties the map and this test does not read the table, so a single entry would
        // mean that the handler had begun its work.
        EXPECT_TRUE(meridian->m_mapAcupoint.empty());
        EXPECT_FALSE(meridian->IsVisible());
    }
}
