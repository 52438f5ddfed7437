// Feature prompts over the role's variables, VIP row, tasks and equipment,
// with the server time pinned (TZ UTC) and small tables of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "FileFolders.h"
#include "GameTestSupport.h"
#include "TempDir.h"
#include "scene/CGeneral.h"
#include "data/zConfigDB.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/growth/RoleSkillPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/framework/Interface.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "VeilPaths.h"

namespace {

// Runs the prompt checks against small tables written to a temporary folder, with one level 30
// player of occupation 1 as the main player. SetUp pins the time zone, writes the tables, loads
// them and only then builds the player; TearDown undoes the zone, the loaded tables and the
// folders in turn. The tests drive the guide through role variables, items and page records, so
// the expected numbers follow from the rows in SetUp. A change to one of those rows can shift
// expectations in several tests.
class PromptTest : public GameTest {
protected:
    PromptTest() : m_data("prompts") {}

    void SetUp() override
    {
        GameTest::SetUp();
        const char* tz = std::getenv("TZ");
        // The value is copied because the pointer from getenv may go stale once setenv changes the
        // variable. m_hadTZ keeps an unset TZ apart from an empty one, so TearDown can unset it
        // again instead of setting it to nothing.
        m_savedTZ = tz ? tz : "";
        m_hadTZ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        // The C library's local time conversion takes up the changed TZ through this call;
        // ServerClock's hours are UTC, so they match local hours only with the zone in force.
        tzset();
        // Row 0 applies at no VIP experience and row 1 from 100 on. They are opposed on purpose
        // for the counters: LADDERFREE falls from 5 to 0 while floorreset rises from 0 to 3.
        Put("data/viplist.csv", "vip\nID,vipvalue,LADDERFREE,YANWU,dayprotect,partytimes,floorreset\n0,0,5,3,2,4,0\n"
                                 "1,100,0,0,0,0,3\n");
        Put("data/worldbosslist.csv", "boss\nID,level\n1000,30\n");
        Put("data/upgradexpand.csv",
            "grade\nID,goodsname1,goodsnum1,goodsname2,goodsnum2,cmoney,cgold\n"
            "19,stone,1,,0,10,0\n20,stone,1,,0,10,0\n");
        // The next items' level limits, 20 for sword_2 and 40 for ring_2, lie on either side of
        // the player's level 30, so one fixture gives both a passing and a failing upgrade.
        Put("data/goods.csv", "goods\nORIGNAME,index,nextlevgoods,levellimit\nsword_1,1,sword_2,1\nsword_2,2,,20\n"
                              "ring_1,3,ring_2,1\nring_2,4,,40\n");
        // sword_1 has a count of 0 in its second material column and 9 gold_bar in the third. No
        // test holds a gold_bar, so a sword upgrade that passes with materials counted shows that
        // the third column is not reached.
        Put("data/equipuplevellimit.csv",
            "limit\nORIGNAME,gold,money,materialnum1,materialname1,materialnum2,materialname2,materialnum3,"
            "materialname3\nsword_1,5,100,1,stone,0,,9,gold_bar\nring_1,0,0,5,stone,0,,0,\n");
        // The folders must point at the temporary tables before ReadAllData, and the Put calls
        // above must have run by then.
        UseFileFolders(m_data.folder(), m_writable.folder());
        ReadAllData();
        m_player = new CPlayer();
        m_player->SetID(7);
        m_player->GetPlayerProperty().occ = 1;
        m_player->SetLevel(30);
        m_pManager->SetMainPlayer(m_player);
    }
    void TearDown() override
    {
        if (m_hadTZ) {
            setenv("TZ", m_savedTZ.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        // The config database is a singleton that outlives the fixture, so it is emptied here to
        // keep these small tables from reaching later tests.
        zConfigDB::GetInstance()->Destroy();
        UseFileFolders(VEIL_SOURCE_DIR + "/assets/", m_writable.folder());
        GameTest::TearDown();
    }

    // A failed ASSERT returns from Put alone, not from its caller. In SetUp the failure still
    // keeps the test body from running, but within a test the lines after the call go on.
    void Put(const std::string& rel, const std::string& text) { ASSERT_TRUE(m_data.write(rel, text)); }

    // Server time now = the given UTC hour and minute of a fixed day.
    void ServerClock(int hour, int minute)
    {
        // Local and server time are set as a pair, so the server clock starts at the wanted time
        // whatever the machine's clock says. The base is a whole multiple of 86400, midnight UTC;
        // 12:30 adds 12 * 3600 + 30 * 60 = 45000 seconds.
        const uint32_t local = static_cast<uint32_t>(cc::clock::NowMicros() / 1000000);
        m_pManager->m_dwLocalTimeAtSync = local;
        m_pManager->m_dwServerTimeAtSync = 1700006400u + static_cast<uint32_t>(hour * 3600 + minute * 60);
    }

    // An owned item of the role, in a bag slot.
    CGoods* Bag(const std::string& uuid, const char* orig, std::initializer_list<std::pair<int, int>> props)
    {
        CGoods* g = new CGoods();
        // EXPECT is used because gtest's ASSERT macros cannot return from a function that has a
        // result; after a failed decode the item is still added and returned.
        EXPECT_TRUE(g->json_decode(GoodsJson(uuid, orig, props).c_str()));
        m_player->AddGoods(g, false);
        return g;
    }
    // The same worn at the equipment position instead.
    CGoods* Equip(int pos, const char* orig, std::initializer_list<std::pair<int, int>> props)
    {
        // The uuid comes from the position (position 3 gives \"e3\"), so items worn at different
        // positions stay distinct within a test.
        CGoods* g = Bag("e" + std::to_string(pos), orig, props);
        // Bag has already put the item into some slot. That slot is searched by pointer and
        // emptied, so that the item is worn only and not found in the bag as well.
        for (int i = 0; i < CPlayer::kBagSlots; ++i) {
            if (m_player->GetGoodsInBag(i) == g) m_player->SetGoodsInBags(i, nullptr, false);
        }
        m_player->SetGoodsInEquip(pos, g);
        return g;
    }

    CPromptGuide* Guide() { return m_pManager->GetPromptGuide(); }

    TempDir m_data;
    CPlayer* m_player = nullptr;
    std::string m_savedTZ;
    bool m_hadTZ = false;
};

TEST_F(PromptTest, CountersFromRoleVariables)
{
    // The wanted values follow 8 + buy - count, never below 0: 8 + 2 - 3 = 7, while 8 + 0 - 10
    // ends at 0.
    struct Case {
        int buy, count, want;
    } hunts[] = {{0, 10, 0}, {2, 3, 7}, {0, 0, 8}};
    for (const Case& c : hunts) {
        m_player->SaveVarInt("HUNTTASK_BUY", c.buy);
        m_player->SaveVarInt("HUNAT_TASK_COUNT", c.count);
        EXPECT_EQ(c.want, Guide()->OfferARewardReceiveNumber()) << c.buy << "/" << c.count;
    }
    // Ladder challenges: VIP 0 gives 5 free ones a day.
    struct Drill {
        // Free challenges plus bought ones less used ones, never below 0: 5 + 2 - 5 = 2, and 5 + 2
        // - 9 gives 0. The row with 100 experience uses nothing and still wants 0, because VIP row
        // 1 has LADDERFREE 0.
        int vipexp, used, bought, want;
    } drills[] = {{0, 5, 2, 2}, {0, 3, 0, 2}, {100, 0, 0, 0}, {0, 9, 2, 0}};
    for (const Drill& d : drills) {
        m_player->SetVipExp(static_cast<uint32_t>(d.vipexp));
        m_player->SaveVarInt("FM_LADDER_COUNT", d.used);
        m_player->SaveVarInt("FM_LADDER_PAY_COUNT", d.bought);
        EXPECT_EQ(d.want, Guide()->GetArmsDrillHallChallengeNumber()) << d.used << "/" << d.bought;
    }
    // The checks below count from YANWU 3 of VIP row 0; row 1 has 0 there. One entry leaves 3 - 1
    // = 2, and five entries stop at 0 rather than -2.
    m_player->SetVipExp(0);
    EXPECT_EQ(0, Guide()->DetectionArmsDrillHallRemainNumber()) << "function closed";
    m_player->SaveVarInt("function_huodong", 1);
    m_player->SaveVarInt("FM_ENTER_YANWU_COUNT", 1);
    EXPECT_EQ(2, Guide()->DetectionArmsDrillHallRemainNumber());
    m_player->SaveVarInt("FM_ENTER_YANWU_COUNT", 5);
    EXPECT_EQ(0, Guide()->DetectionArmsDrillHallRemainNumber());
    m_player->SaveVarInt("FRIST_FINSH_TOWER_FLAGE", 1);
    EXPECT_EQ(1, Guide()->IsCanGetEndlessEverydayRewards());
    // This variable marks today's reward as taken, so the same finished tower no longer gives a
    // prompt.
    m_player->SaveVarInt("TOWER_REWARD_EVERDAY", 1);
    EXPECT_EQ(0, Guide()->IsCanGetEndlessEverydayRewards());
    m_player->SetHuntTask(0, taskItem{300, 1, ETASK_FINISHED, 0, 1});
    EXPECT_EQ(1, Guide()->OfferARewardReach());
    Guide()->SetMailListNoReadNumber(4);
    EXPECT_EQ(4u, Guide()->GetMailListNoReadNumber());
}

TEST_F(PromptTest, WorldBossAndLuckyDrawFollowTheServerClock)
{
    struct Case {
        // The times sit close to the edges of two daily openings: 12:29 is still shut and 12:30
        // open, and the evening one holds at 20:30 and 20:59 but not at 21:30.
        int hour, minute, want;
    } cases[] = {{12, 29, 0}, {12, 30, 1}, {20, 59, 1}, {21, 30, 0}, {20, 30, 1}};
    for (const Case& c : cases) {
        ServerClock(c.hour, c.minute);
        EXPECT_EQ(c.want, Guide()->WorldBoosIsTransverse()) << c.hour << ":" << c.minute;
    }
    ServerClock(12, 45);
    // The fixture's level 30 meets the boss row's 30 exactly; one level less is refused.
    m_player->SetLevel(29);
    EXPECT_EQ(0, Guide()->WorldBoosIsTransverse()) << "below the boss row's level";

    ServerClock(9, 0);
    // The draw times below are relative to the pinned server clock, so ServerClock has to run
    // before this is read. Two free times lie 10 seconds in the past and the gold one 1000 ahead,
    // so the yes at level 12 does not need the gold draw.
    const int now = static_cast<int>(m_pManager->GetServiceTimeUN());
    m_player->SaveVarInt("function_choujiang", 1);
    m_player->SaveVarInt("DW_FREE_MONEY_PRAY_NUM", 10);
    m_player->SaveVarInt("DW_FREE_MONEY_PRAY_TIME", now - 10);
    m_player->SaveVarInt("DW_FREE_PRAY_TIME", now - 10);
    m_player->SaveVarInt("DW_FREE_GOLD_PRAY_TIME", now + 1000);
    m_player->SetLevel(11);
    EXPECT_EQ(0, Guide()->IsHaveLuckyDraw());
    m_player->SetLevel(12);
    EXPECT_EQ(1, Guide()->IsHaveLuckyDraw());
}

// Equipment position n answers in entry n - 1, so the sword at 1 is result[0] and the ring at 3 is
// result[2]. The fill value 77 is no valid answer and shows which entries a check leaves
// untouched. The upgrade and strengthen checks skip positions without an item, whereas the socket
// check writes 0 there.
TEST_F(PromptTest, EquipmentChecksWriteEveryPosition)
{
    int result[9];
    std::fill(std::begin(result), std::end(result), 77);
    m_player->SetMoney(1000, false);
    m_player->SetGold(10, false);
    // Property 3 is the grade, 202 the item's level and 245 its socket count, with gems in 231
    // onwards. The sword has grade 18 and one of two sockets filled; the ring has grade 19 and
    // both filled, so each check below parts the two items.
    Equip(1, "sword_1", {{2, 1}, {3, 18}, {202, 10}, {245, 2}, {231, 5}, {211, 1}});
    Equip(3, "ring_1", {{2, 1}, {3, 19}, {202, 10}, {245, 2}, {231, 5}, {232, 6}, {211, 1}});
    Bag("st", "stone", {{101, 3}});
    Bag("gem", "gem_fire", {{2, 5}});

    Guide()->IsCanUpEquip(result, 9, 0);
    EXPECT_EQ(1, result[0]) << "level 20 next item, costs met";
    EXPECT_EQ(0, result[2]) << "the next ring needs level 40";
    EXPECT_EQ(77, result[1]) << "no item: the entry is left";
    EXPECT_EQ(77, result[8]);

    // Filled anew before each check, or an answer left by the previous one could pass for this
    // one's.
    std::fill(std::begin(result), std::end(result), 77);
    Guide()->IsCanStrengeEquip(result, 9, 0);
    EXPECT_EQ(1, result[0]) << "grade 18 to 19 under the cap 19";
    EXPECT_EQ(0, result[2]) << "grade 19 is the cap of level 10";
    EXPECT_EQ(77, result[4]) << "no item: the entry is left";

    std::fill(std::begin(result), std::end(result), 77);
    Guide()->IsCanInplayEquip(result, 9, 0);
    EXPECT_EQ(1, result[0]) << "one of two sockets free and a fitting gem held";
    EXPECT_EQ(0, result[2]) << "both sockets filled";
    EXPECT_EQ(0, result[5]);
}

// Mode 1 reads the fighting general's equipment and level; the materials of
// an upgrade count once the buy-missing-materials page lists the upgrade.
TEST_F(PromptTest, GeneralEquipmentAndUpgradeMaterials)
{
    m_player->SetMoney(1000, false);
    m_player->SetGold(10, false);
    Bag("st", "stone", {{101, 3}});
    Bag("gem", "gem_fire", {{2, 5}});
    // The role wears a ring where the general wears a sword, so an answer taken from the wrong
    // wearer shows up in the cases where the two differ.
    Equip(1, "ring_1", {{2, 1}, {3, 1}, {202, 1}});
    // Each call adds a general with the same index 4, and the earlier one is not removed here. The
    // cases rely on the latest state and level being the ones that answer, as when level 15
    // follows level 30.
    const auto general = [&](int state, int level) {
        CGeneral* g = new CGeneral();
        const std::string json =
            "{\"index\":4,\"level\":" + std::to_string(level) + ",\"state\":" + std::to_string(state) +
            ",\"items\":[{\"pos\":1,\"goods\":{\"origname\":\"sword_1\",\"uuid\":\"g-sword\",\"propertyarray\":["
            "{\"pid\":200,\"pvalue\":1},{\"pid\":2,\"pvalue\":1},{\"pid\":3,\"pvalue\":18},{\"pid\":202,\"pvalue\":10},"
            "{\"pid\":245,\"pvalue\":2},{\"pid\":231,\"pvalue\":5},{\"pid\":211,\"pvalue\":1}]}}]}";
        json_error_t error;
        json_t* root = json_loads(json.c_str(), 0, &error);
        EXPECT_EQ(1, g->GeneralJsonDecode(root, m_player));
        json_decref(root);
        m_player->AddGeneral(g);
    };
    std::map<std::string, CGoldSupplementaryMaterialshPage::MATERIALFEEFUNCTION>& fees =
        m_pInterface->GetGoldSupplementaryMaterialshPage()->m_mapFeeFunction;
    // Only the presence of a key matters to these cases, not its value: an empty PLA_EQ_UPGRADE
    // entry makes the materials count. Starting from an empty map keeps entries set elsewhere out
    // of the first cases.
    fees.clear();
    struct Case {
        const char* what;
        int generalState;  // -1: no general
        int generalLevel;
        bool feeEntry;
        int up, strengthen, inlay;  // position 1 in mode 1
        int roleUp;                 // position 1 in mode 0 (the ring, next at level 40)
    };
    // The cases share one player and nothing takes a general away between them, so the one without
    // a general must stay first. In the last, three stones are held: the sword asks for one and
    // passes, the ring asks for five and fails. Without the fee entry the ring passes on those
    // same three stones.
    const Case cases[] = {
        {"no general", -1, 0, false, 0, 0, 0, 1},
        {"a general not fighting", 0, 30, false, 0, 0, 0, 1},
        {"fighting general of level 30", 1, 30, false, 1, 1, 1, 1},
        {"fighting general below the next item's level", 1, 15, false, 0, 1, 1, 1},
        {"materials counted: one stone held, the 9 after the empty count unread", 1, 30, true, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level 40 just meets ring_2's limit, so the role's ring can fail on its materials alone.
        m_player->SetLevel(40);
        if (c.generalState >= 0) {
            general(c.generalState, c.generalLevel);
        }
        if (c.feeEntry) {
            fees["PLA_EQ_UPGRADE"] = {};
        }
        // These start at 0, so an entry that a check leaves alone and one it answers with 0 look
        // the same here, unlike the 77 of the test above.
        int up[9] = {}, strengthen[9] = {}, inlay[9] = {}, roleUp[9] = {};
        Guide()->IsCanUpEquip(up, 9, 1);
        Guide()->IsCanStrengeEquip(strengthen, 9, 1);
        Guide()->IsCanInplayEquip(inlay, 9, 1);
        Guide()->IsCanUpEquip(roleUp, 9, 0);
        EXPECT_EQ(c.up, up[0]);
        EXPECT_EQ(c.strengthen, strengthen[0]);
        EXPECT_EQ(c.inlay, inlay[0]);
        EXPECT_EQ(c.roleUp, roleUp[0]) << "the ring's five stones";
        EXPECT_EQ(0, up[1] + strengthen[1] + inlay[1] + up[8]) << "positions without an item";
        fees.clear();
    }
}

// The hint checks ask their pages only with their feature open and spread
// the answer to every page that draws it.
TEST_F(PromptTest, HintChecksAskTheirPagesAndMarkTheOthers)
{
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    CMeridianSystemPage* meridian = m_pInterface->GetMeridianSystemPage();
    CRoleSkillPage* skills = m_pInterface->GetRoleSkillPage();
    // A learnable skill of the occupation and an affordable acupoint (need
    // column "%d_xp" is text 10312, costs 10441-10443).
    SetString(10312, "%d_xp");
    // The cost columns are found by putting the acupoint's ID into these texts: ID 3 turns
    // \"%d_money\" into the 3_money column of the table below. The texts have to be set before the
    // meridian page reads its data.
    SetString(10441, "%d_money");
    SetString(10442, "%d_gold");
    SetString(10443, "%d_zhenqi");
    // Skill 7 has consume type 1, which picks the columns of the next table that start with 1_.
    // Its first level costs nothing and needs level 1, so level and occupation suffice to learn
    // it.
    Put("data/skill.csv", "skill\nID,POS,SKILLTYPE,OCC,UNLOCKLEV,CONSUMETYPR,SKILLMAXLEVEL\n7,1,0,1,1,1,5\n");
    Put("data/skillupgradeparam.csv", "cost\nLEVEL,1_money,1_critters,1_levellimit\n1,0,0,1\n");
    Put("data/acupoint.csv", "acupoint\nID,NAMEID,OPENLEVEL,EFFECTID,PROMOTIONMAXLEVEL\n3,1,1,1,5\n");
    Put("data/acupointxp.csv", "xp\nLEVEL,3_xp\n0,10\n");
    Put("data/acupointcost.csv", "cost\nLEVEL,3_money,3_gold,3_zhenqi,NEXTSTAGELEVEL\n0,10,0,2,0\n");
    // SetUp loaded the tables before these files existed, so they are read again, and the two
    // pages take their own data from them afterwards. Clearing the role's skills leaves skill 7
    // unlearned.
    ReadAllData();
    skills->ReadAllSkill();
    skills->ClearRoleSkill();
    meridian->ReadMeridianData();
    meridian->SetOpneStatic();
    m_player->SetMoney(50, false);
    m_player->SetEnergy(5, false);
    bar->m_bMeridian = bar->m_bRoleSkill = false;
    EXPECT_EQ(0, Guide()->DetectionMeridianPrompt()) << "mainbar_hicon_9 closed";
    EXPECT_EQ(0, Guide()->DetectionSkillPrompt()) << "mainbar_hicon_7 closed";
    EXPECT_FALSE(bar->m_bMeridian || bar->m_bRoleSkill);
    m_player->SaveVarInt("mainbar_hicon_9", 1);
    m_player->SaveVarInt("mainbar_hicon_7", 1);
    EXPECT_EQ(1, Guide()->DetectionMeridianPrompt());
    EXPECT_EQ(1, Guide()->DetectionSkillPrompt());
    EXPECT_TRUE(bar->m_bMeridian && bar->m_bRoleSkill);
    // The acupoint's first step costs 10 money and 2 zhenqi, paid from energy: 5 was enough, 1 is
    // not, while the money still suffices. The hint on the bar must also go out again, not just
    // the return value.
    m_player->SetEnergy(1, false);
    EXPECT_EQ(0, Guide()->DetectionMeridianPrompt()) << "short of energy";
    EXPECT_FALSE(bar->m_bMeridian);

    // The fighting general: index 4 in state 1, its skill page answers by general.
    CGeneral* g = new CGeneral();
    json_error_t error;
    json_t* root = json_loads("{\"index\":4,\"level\":30,\"state\":1}", 0, &error);
    ASSERT_EQ(1, g->GeneralJsonDecode(root, m_player));
    json_decref(root);
    m_player->AddGeneral(g);
    CMilitaryOfficerSkillPage* generalSkills = m_pInterface->GetMilitaryOfficerSkillPage();
    CMilitaryOfficerEquipmentPage* generalEquip = m_pInterface->GetMilitaryOfficerEquipmentPage();
    CMilitaryOfficerAwakenPage* awaken = m_pInterface->GetMilitaryOfficerAwakenPage();
    // Stored records answer while the page keeps them: the next level of
    // skill 7 (consume type 1) needs general level 1.
    CMilitaryOfficerSkillPage::MILITARYOFFICERSKILLDATA record;
    // Level 0 leads to level 1 of the cost table, which needs general level 1. The record's
    // generalLevel of 30 passes, and setting it to 0 further down is the only change that turns
    // the answer round.
    record.skillId = 7;
    record.skillLevel = 0;
    record.skillState = 2;
    record.maxLevel = 5;
    record.generalLevel = 30;
    generalSkills->skillsById = {{7, record}};
    generalSkills->ShowWindow(false);
    Guide()->IsCurrentWuJiangCanUpSkill();
    EXPECT_FALSE(bar->m_bGeneralSkill) << "mainbar_hicon_10 closed";
    m_player->SaveVarInt("mainbar_hicon_10", 1);
    generalSkills->ShowWindow(true);
    Guide()->IsCurrentWuJiangCanUpSkill();
    EXPECT_FALSE(bar->m_bGeneralSkill) << "not while the general skill page is open";
    generalSkills->ShowWindow(false);
    Guide()->IsCurrentWuJiangCanUpSkill();
    // The test never sets this itself; the check hands the fighting general's index to the skill
    // page before asking it.
    EXPECT_EQ(4u, generalSkills->generalId);
    EXPECT_TRUE(bar->m_bGeneralSkill && generalEquip->m_bSkillUpHint && awaken->m_bSkillHint);
    generalSkills->skillsById[7].generalLevel = 0;
    Guide()->IsCurrentWuJiangCanUpSkill();
    EXPECT_FALSE(bar->m_bGeneralSkill || generalEquip->m_bSkillUpHint || awaken->m_bSkillHint);
    generalSkills->skillsById.clear();

    // Awakening: star, level, cost kind and the two materials of the owned-general record.
    m_player->SetMoney(500, false);
    // Money, gold and both materials are held in exactly the amounts the base record asks for, and
    // its level equals awakenLevel. Having just enough must therefore pass, and one more of
    // anything must fail.
    m_player->SetGold(20, false);
    Bag("ore", "ore", {{101, 4}});
    Bag("dust", "dust", {{101, 1}});
    CMilitaryOfficerMainPage* generals = m_pInterface->GetMilitaryOfficerMainPage();
    CMilitaryOfficerMainPage::GENERALHAVELIST base;
    base.level = 30;
    base.star = 2;
    base.starceiling = 5;
    base.awakenLevel = 30;
    base.awakenCostKeys[0] = "money";
    base.awakenCostAmounts[0] = 500;
    base.awakenCostKeys[1] = "ore";
    base.awakenCostAmounts[1] = 4;
    base.awakenCostKeys[2] = "dust";
    base.awakenCostAmounts[2] = 1;
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*change)(CMilitaryOfficerMainPage::GENERALHAVELIST&);
        bool want;
    };
    // Each case alters one condition of a fresh copy of the base record. Their order matters at
    // the end: the last record stays in rosterMap[4], and the material check after the loop needs
    // its dust to be short, with 2 asked and 1 held.
    const Case cases[] = {
        {"all met", [](CMilitaryOfficerMainPage::GENERALHAVELIST&) {}, true},
        {"at the star ceiling", [](CMilitaryOfficerMainPage::GENERALHAVELIST& r) { r.star = 5; }, false},
        {"level below the next star", [](CMilitaryOfficerMainPage::GENERALHAVELIST& r) { r.awakenLevel = 31; }, false},
        {"money short", [](CMilitaryOfficerMainPage::GENERALHAVELIST& r) { r.awakenCostAmounts[0] = 501; }, false},
        {"paid in gold", [](CMilitaryOfficerMainPage::GENERALHAVELIST& r) { r.awakenCostKeys[0] = "gold"; r.awakenCostAmounts[0] = 20; }, true},
        {"another cost kind reads 0", [](CMilitaryOfficerMainPage::GENERALHAVELIST& r) { r.awakenCostKeys[0] = "jade"; r.awakenCostAmounts[0] = 1; }, false},
        {"second material short", [](CMilitaryOfficerMainPage::GENERALHAVELIST& r) { r.awakenCostAmounts[2] = 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMilitaryOfficerMainPage::GENERALHAVELIST r = base;
        c.change(r);
        // Key 4 is the index of the fighting general added above; the check looks the record up by
        // it.
        generals->rosterMap[4] = r;
        EXPECT_EQ(c.want, Guide()->IsCurrentWuJiangWaken());
        EXPECT_EQ(c.want, bar->m_bGeneralWaken);
        EXPECT_EQ(c.want, generalEquip->m_bAwakenHint);
        EXPECT_EQ(c.want, generalSkills->awakenHint);
    }
    // The awakening page's general: only its short material, when buying is allowed.
    std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED> materials;
    awaken->m_dwOpenGeneral = 4;
    auto& fees = m_pInterface->GetGoldSupplementaryMaterialshPage()->m_mapFeeFunction;
    fees.erase("PLA_GENERALS_AWAKEN");
    // The result reads the other way round from the hint checks: 1 is a refusal and 0 means the
    // list was filled.
    EXPECT_EQ(1, awaken->GetMaterialData(materials)) << "buying not allowed without the fee entry";
    fees["PLA_GENERALS_AWAKEN"] = {};
    ASSERT_EQ(0, awaken->GetMaterialData(materials));
    // Four ore are asked and four held, so only the dust is listed, with the full need of 2 rather
    // than the missing 1.
    ASSERT_EQ(1u, materials.size());
    EXPECT_EQ("dust", materials[0].strOrigName);
    EXPECT_EQ(1, materials[0].nHave);
    EXPECT_EQ(2, materials[0].nNeed);
    fees.erase("PLA_GENERALS_AWAKEN");
    generals->rosterMap.clear();
    EXPECT_FALSE(Guide()->IsCurrentWuJiangWaken()) << "a general missing from the list";
}

namespace {

CMilitaryOfficerMainPage::GENERALIFICATION Catalogue(int32_t camp, const char* goods, uint32_t num)
{
    CMilitaryOfficerMainPage::GENERALIFICATION g;
    g.camp = camp;
    g.goodsname = goods;
    g.goodsnum = num;
    return g;
}

}  // namespace

TEST_F(PromptTest, CatalogueGiftsTowerAndArenaReward)
{
    CMilitaryOfficerMainPage* generals = m_pInterface->GetMilitaryOfficerMainPage();
    generals->rosterMap.clear();
    generals->catalogueMap.clear();
    // Each entry has its own reason: 1 asks two seals where one is held, 2 can be afforded, 3 has
    // a camp outside the four flags (0 to 3), and 4 can be afforded but is already owned.
    generals->catalogueMap[1] = Catalogue(0, "seal_a", 2);
    generals->catalogueMap[2] = Catalogue(2, "seal_b", 1);
    generals->catalogueMap[3] = Catalogue(4, "seal_b", 1);
    generals->catalogueMap[4] = Catalogue(3, "seal_b", 1);
    // An empty record is enough to make general 4 owned; the key alone decides.
    generals->rosterMap[4] = {};
    Bag("sa", "seal_a", {{101, 1}});
    Bag("sb", "seal_b", {{101, 1}});
    // All start true so that the closed function can be seen to clear them rather than leave them
    // as they were.
    bool camps[4] = {true, true, true, true};
    EXPECT_EQ(0, Guide()->ValkyrieCatalogChallenge()) << "function_wushen closed";
    Guide()->ValkyrieCatalogChallenge(camps[0], camps[1], camps[2], camps[3]);
    EXPECT_FALSE(camps[0] || camps[1] || camps[2] || camps[3]) << "cleared first";
    m_player->SaveVarInt("function_wushen", 1);
    EXPECT_EQ(1, Guide()->ValkyrieCatalogChallenge());
    Guide()->ValkyrieCatalogChallenge(camps[0], camps[1], camps[2], camps[3]);
    EXPECT_FALSE(camps[0]) << "one seal of two";
    EXPECT_TRUE(camps[2]);
    EXPECT_FALSE(camps[3]) << "owned";
    generals->catalogueMap.erase(2);
    EXPECT_EQ(0, Guide()->ValkyrieCatalogChallenge()) << "camp 4 and owned generals do not count";
    generals->catalogueMap.clear();
    generals->rosterMap.clear();

    // The page's catalogue count (the counting itself is the gift page's test).
    CGiftBagListPage* gifts = m_pInterface->GetGiftBagListPage();
    gifts->ShowWindow(false);
    EXPECT_EQ(gifts->GetIsHaveCanGetNumber(), Guide()->DidNotReceiveGiftNumber());
    gifts->ShowWindow(true);
    EXPECT_EQ(0, Guide()->DidNotReceiveGiftNumber()) << "0 while the page is visible";
    gifts->ShowWindow(false);

    // Tower count: an entry or continue left, plus the VIP floor resets left.
    struct Tower {
        // One is counted while either the entry or the continue is unused, plus floorreset less
        // the floors already reset. With the continue left and one of three resets used that is 1
        // + (3 - 1) = 3; with everything used it is 0.
        int enter, resume, vipexp, floors, want;
    } towers[] = {{1, 1, 0, 0, 0}, {0, 1, 0, 0, 1}, {1, 0, 100, 1, 3}, {1, 1, 100, 3, 0}};
    for (const Tower& t : towers) {
        m_player->SaveVarInt("T_ENTER_COUNT", t.enter);
        m_player->SaveVarInt("TOWER_CONTINUE", t.resume);
        m_player->SetVipExp(static_cast<uint32_t>(t.vipexp));
        m_player->SaveVarInt("CLIENT_FLOOR_NUM", t.floors);
        EXPECT_EQ(t.want, Guide()->ChuangTianGuanNum()) << t.enter << t.resume << " vip " << t.vipexp;
    }
    m_player->SetVipExp(0);

    // The arena's daily reward: the function open, a rank, the reward not taken.
    struct Arena {
        // The first row meets all three conditions and each later row breaks just one; a rank of 0
        // stands for having none.
        int open, rank;
        bool taken;
        int want;
    } arena[] = {{1, 35, false, 1}, {0, 35, false, 0}, {1, 0, false, 0}, {1, 35, true, 0}};
    for (const Arena& a : arena) {
        m_player->SaveVarInt("function_offlinevs", a.open);
        m_player->m_nCurLadderRank = a.rank;
        m_player->m_bTodayLadderReward = a.taken;
        EXPECT_EQ(a.want, Guide()->ArenaDailyRewardReceive()) << a.open << "/" << a.rank << "/" << a.taken;
    }
}

TEST_F(PromptTest, TaskAttentionAndDailyTasks)
{
    // The running main task and the running hunt task make 2; the hunt task in state
    // ETASK_SHELLOUT is left out.
    m_player->GetMainTask() = taskItem{1000, 0, ETASK_RUNNING, 0, 1};
    m_player->SetHuntTask(2, taskItem{300, 0, ETASK_RUNNING, 0, 1});
    m_player->SetHuntTask(3, taskItem{301, 0, ETASK_SHELLOUT, 0, 1});
    Guide()->DetectionTaskListNumber();
    EXPECT_EQ(2, Guide()->GetExistTaskNumber());
    // GetMainTask returns a reference, so this changes the player's own task. The count is stored
    // by DetectionTaskListNumber and has to be taken again before GetExistTaskNumber shows the
    // change: a main task that can only be accepted no longer counts, leaving 1.
    m_player->GetMainTask().state = ETASK_CANACCEPT;
    Guide()->DetectionTaskListNumber();
    EXPECT_EQ(1, Guide()->GetExistTaskNumber());
}

}  // namespace
