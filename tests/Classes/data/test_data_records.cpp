// Loaders built on the tables: level and skill records, tower floors, skill
// stages, gift bags and road maps, each read from small files in a private folder.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DataTestSupport.h"
#include "data/GiftBagDataMgr.h"
#include "data/PropertyRecords.h"
#include "data/RoadMapManager.h"
#include "data/SkillSet.h"
#include "data/TowerConfig.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Writes small CSV and XML files into a private folder, runs the loaders on them and checks the
// records they build. Some tests reload every table through LoadAll, others call one loader
// directly. The records live in globals and singletons that outlive a test, so SetUp resets the
// record arrays and the tower formations first. The tests also pin what happens to missing rows,
// attributes and files: mostly a default value, often with a console message, and a return of 0
// when a file can't be read.
class DataRecordsTest : public DataFolderTest {
protected:
    DataRecordsTest() : DataFolderTest("datarecords") {}

    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Level 57 and the missing-table test expect default values, so nothing an earlier load
        // put into these arrays may remain.
        for (auto& p : m_playerAttribute) {
            p = tagPlayerBaseProperty();
        }
        for (auto& s : g_spiritSkillInfos) {
            s = tagSpiritSkillInfo();
        }
        for (auto& s : m_skillUpgrageProperty) {
            s = tagSkillUpgrageProperty();
        }
        // LoadTowerConfig adds to this map and keeps the formations of earlier loads, so without
        // the clear a test could find a formation it never wrote.
        tagTowerConfig::m_mapFormation.clear();
    }

    // Returns the console output of the full read; tests that only need the tables ignore it.
    std::string LoadAll()
    {
        return Console([] { ReadAllData(); });
    }
};

// ---- Level and skill records ----

TEST_F(DataRecordsTest, LevelRecordsClampAndKeepDefaults)
{
    std::string csv = "t\nLEVEL,ATTACK,HP,BaseValue,HARDSTRAIGHTVALU,BAOJIADD\n";
    for (int level = 1; level <= 100; ++level) {
        // Leaves out the row of level 57, so that one record inside the valid range keeps its
        // defaults.
        if (level != 57) {
            csv += std::to_string(level) + "," + std::to_string(level * 10) + ",5,2.5,3,7\n";
        }
    }
    Put("data/playerattribute.csv", csv);
    std::string spirit = "t\nSPIRIT_LEVEL,HP_ADD_RATE\n";
    for (int level = 1; level <= 10; ++level) {
        // The digits are appended as text: level 3 gives 0.3, but level 10 gives 0.10, which is
        // 0.1 again. Only the rate of level 3 is checked.
        spirit += std::to_string(level) + ",0." + std::to_string(level) + "\n";
    }
    Put("data/spiritSkillInfo.csv", spirit);
    // Each column after LEVEL joins a skill number and a field, so the row of level 3 sets the
    // power of skill 2 to 123 and the row of level 50 sets the hp of skill 350 to -4.
    Put("data/skillupgrade.csv", "t\nLEVEL,2_power,2_powervalue,350_hp,350_hs\n3,123,1.5,0,0\n50,0,0,-4,9\n");
    LoadAll();

    // Levels outside 1 to 100 all get the record of level 100, and that includes 0 and -3: a level
    // that is too low does not fall to the first record.
    for (int level : {100, 150, 0, -3}) {
        EXPECT_EQ(GetPlayerBaseProperty(level), &m_playerAttribute[99]) << level;
    }
    // Level 99 has its own record (99 * 10 = 990), so the fallback to the last one must not begin
    // a level early.
    EXPECT_EQ(GetPlayerBaseProperty(99)->m_attack, 990u);
    EXPECT_EQ(GetPlayerBaseProperty(100)->m_attack, 1000u);
    EXPECT_FLOAT_EQ(GetPlayerBaseProperty(99)->m_sanbixishu, 2.5f);
    EXPECT_FLOAT_EQ(GetPlayerBaseProperty(99)->m_baojihurt, 7.0f);
    // A level without a row still returns a record, not null: the attack is 0, while the other two
    // fields hold 1, their default, instead of the 2.5 and 3 of the other rows.
    const tagPlayerBaseProperty* missing = GetPlayerBaseProperty(57);
    EXPECT_EQ(missing->m_attack, 0u);
    EXPECT_FLOAT_EQ(missing->m_sanbixishu, 1.0f);
    EXPECT_EQ(missing->m_HardStraight, 1u);

    EXPECT_EQ(GetSpiritSkillInfo(11), &g_spiritSkillInfos[9]);
    EXPECT_EQ(GetSpiritSkillInfo(10)->iSpiritLevel, 10);
    EXPECT_FLOAT_EQ(GetSpiritSkillInfo(3)->fHpAddRate, 0.3f);

    // Skills run from 1 to 350 and levels from 1 to 50. Each pair lies one step outside one of
    // these bounds and gives null, unlike the player and spirit getters, which fall back to the
    // last record.
    for (auto [skill, level] : {std::pair{351, 1}, {0, 1}, {1, 0}, {1, 51}}) {
        EXPECT_EQ(GetSkillUpgrageProperty(skill, level), nullptr) << skill << "," << level;
    }
    // The highest skill and level share the last slot, 350 * 50 - 1 = 17499. This holds whichever
    // of the two varies faster: 349 * 50 + 49 and 49 * 350 + 349 are both 17499.
    EXPECT_EQ(GetSkillUpgrageProperty(350, 50), &m_skillUpgrageProperty[350 * 50 - 1]);
    EXPECT_EQ(GetSkillUpgrageProperty(350, 50)->hp, -4);
    EXPECT_EQ(GetSkillUpgrageProperty(350, 50)->hardStraight, 9);
    EXPECT_EQ(GetSkillUpgrageProperty(2, 3)->power, 123u);
    EXPECT_FLOAT_EQ(GetSkillUpgrageProperty(2, 3)->powervalue, 1.5f);
}

TEST_F(DataRecordsTest, MissingSkillTableLeavesZeros)
{
    // No table has been written for this test, so the records must still hold what SetUp gave
    // them.
    LoadAll();
    EXPECT_EQ(GetSkillUpgrageProperty(1, 1)->power, 0u);
    EXPECT_EQ(GetSkillUpgrageProperty(350, 50)->hp, 0);
    EXPECT_FLOAT_EQ(GetPlayerBaseProperty(1)->m_sanbixishu, 1.0f);
}

// ---- Tower ----

const char kFormation[] =
    "<postype zhengxing='1'><pos posx='1' posy='2'/><pos posx='3' posy='4'/><pos posx='5' posy='6'/></postype>";

// Puts formation 1, with its three positions, in front of the given floors; a stage with
// zhengxing='1' refers to it.
std::string Tower(const std::string& body)
{
    return std::string("<tower>") + kFormation + body + "</tower>";
}

TEST_F(DataRecordsTest, TowerFloors)
{
    struct Case {
        const char* name;
        std::string body;
        // The checks are void functions because an ASSERT returns from the function it stands in:
        // a failed one ends its own case and the loop below goes on with the next.
        std::function<void()> check;
    };
    const Case cases[] = {
        {"formation of three takes three of five monsters",
         "<floorconfig floor='1'><fstart showtype='CREATE_SHOW' value='9' stage='1' zhengxing='1'>"
         "<monster origid='11' objid='1'/><monster origid='12' objid='2' sloweffect='true'/><monster origid='13'/>"
         "<monster origid='14'/><monster origid='15'/></fstart></floorconfig>",
         [] {
             const tagTowerConfig::tagFloorInfo* f = GetFloorInfo(1);
             ASSERT_NE(f, nullptr);
             const auto& stage = f->stages.at(1);
             // The formation has three positions, so monsters 14 and 15 find no place and are
             // dropped.
             ASSERT_EQ(stage.monsters.size(), 3u);
             EXPECT_EQ(stage.showtype, tagTowerConfig::CREATE_SHOW);
             EXPECT_EQ(stage.value, 0);  // read only for kinds 2 to 4
             EXPECT_EQ(stage.monsters[1].origid, 12u);
             EXPECT_TRUE(stage.monsters[1].sloweffect);
             // Monsters take the positions in order: the third one stands on the third position,
             // (5, 6).
             EXPECT_FLOAT_EQ(stage.monsters[2].x, 5.0f);
             EXPECT_FLOAT_EQ(stage.monsters[2].y, 6.0f);
             EXPECT_EQ(stage.monsters[2].objid, 0);
         }},
        {"unknown formation or show kind adds no stage",
         "<floorconfig floor='2'><fstart showtype='KILL_SHOW' stage='1' zhengxing='7'><monster/></fstart>"
         "<fstart stage='2' zhengxing='1'><monster/></fstart>"
         "<fstart showtype='KIL_SHOW' stage='3' zhengxing='1'><monster/></fstart>"
         "<fstart showtype='PRE_SHOW' value='4' stage='4' zhengxing='1'><monster/></fstart></floorconfig>",
         [] {
             const tagTowerConfig::tagFloorInfo* f = GetFloorInfo(2);
             ASSERT_NE(f, nullptr);
             // Stage 1 names formation 7, which doesn't exist, stage 2 has no showtype and stage 3
             // misspells it; only stage 4 remains.
             ASSERT_EQ(f->stages.size(), 1u);
             EXPECT_EQ(f->stages.at(4).value, 4);
         }},
        {"repeated stage keeps the later",
         "<floorconfig floor='3'><fstart showtype='DELAY_SHOW' value='1' stage='1' zhengxing='1'/>"
         "<fstart showtype='DELAY_SHOW' value='2' stage='1' zhengxing='1'/></floorconfig>",
         [] { EXPECT_EQ(GetFloorInfo(3)->stages.at(1).value, 2); }},
        {"other element between floors is a floor",
         "<floorconfig floor='4'/><note text='x'/><floorconfig floor='5'/>",
         [] {
             EXPECT_NE(GetFloorInfo(4), nullptr);
             // The note element is read as a floor too and, having no floor attribute, is stored
             // as floor 0.
             EXPECT_NE(GetFloorInfo(0), nullptr);
             EXPECT_NE(GetFloorInfo(5), nullptr);
             EXPECT_EQ(GetFloorInfo(6), nullptr);
         }},
        {"monster list takes other elements as monsters",
         "<floorconfig floor='6'><fstart showtype='CREATE_SHOW' stage='1' zhengxing='1'>"
         "<monster origid='1'/><boss origid='2'/></fstart>"
         "<fover><npc origid='9' posx='7' posy='8' objid='3'/><npc origid='10'/></fover></floorconfig>",
         [] {
             const tagTowerConfig::tagFloorInfo* f = GetFloorInfo(6);
             ASSERT_EQ(f->stages.at(1).monsters.size(), 2u);
             EXPECT_EQ(f->stages.at(1).monsters[1].origid, 2u);
             ASSERT_EQ(f->npcs.size(), 2u);
             EXPECT_FLOAT_EQ(f->npcs[0].y, 8.0f);
             // The second npc gives only its origid; objid and the position read as 0.
             EXPECT_EQ(f->npcs[1].objid, 0);
             EXPECT_FLOAT_EQ(f->npcs[1].x, 0.0f);
         }},
    };
    for (const Case& c : cases) {
        // Names the case in the message of any failure below, which the line number alone could
        // not tell.
        SCOPED_TRACE(c.name);
        Put("data/tower.xml", Tower(c.body));
        ASSERT_EQ(LoadTowerConfig(), 1);
        c.check();
    }
}

TEST_F(DataRecordsTest, TowerMissingAttributesAndFiles)
{
    Put("data/tower.xml", Tower("<floorconfig floor='1'><fover><npc origid='10'/></fover></floorconfig>"));
    // Missing attributes are reported on the console but don't fail the load, which still returns
    // 1.
    const std::string out = Console([] { EXPECT_EQ(LoadTowerConfig(), 1); });
    EXPECT_NE(out.find("has no \"posx\""), std::string::npos) << out;
    EXPECT_NE(out.find("has no \"objid\""), std::string::npos) << out;

    Put("data/tower.xml", "<tower><postype zhengxing='2'><pos posx='1'/></postype></tower>");
    ASSERT_EQ(LoadTowerConfig(), 1);
    // Unlike the formations, floors are replaced by each load: floor 1 of the first file is gone.
    EXPECT_EQ(GetFloorInfo(1), nullptr);
    EXPECT_EQ(tagTowerConfig::m_mapFormation.count(1), 1u);  // earlier formations stay
    EXPECT_FLOAT_EQ(tagTowerConfig::m_mapFormation[2][0].y, 0.0f);

    Put("data/tower.xml", "not xml <");
    EXPECT_EQ(LoadTowerConfig(), 0);
    // The full read includes the tower file and reports its failure itself.
    const std::string all = Console([] { ReadAllData(); });
    EXPECT_NE(all.find("Read TowerConfig Error!"), std::string::npos);
}

// ---- Skill stages ----

int LoadSkills(const std::string& body)
{
    // Loads the skills from memory, without a file. The text needs a name because the pointer and
    // the size must come from the same string, alive until the call returns.
    const std::string xml = "<skills>" + body + "</skills>";
    return CSkillSet::GetInstance()->LoadFromMemory(xml.data(), xml.size());
}

// Null for an unknown id. Look the skill up again after a reload, since loading can empty the set.
const tagSkillStagesInfo* Skill(int id)
{
    return CSkillSet::GetInstance()->GetSkillStagesInfo(id);
}

TEST_F(DataRecordsTest, SkillStages)
{
    Put("data/skillset.xml",
        "<skills>"
        "<skill id='1, 2 3' skilltime='900' functionname='f'>"
        "<actionstages><stage from='1' actionscale='1' count='0'/><stage from='2' actionscale='1'/>"
        "<stage from='3' actionscale='1' count='4' actionname='hit'/></actionstages>"
        "<fixeffectaddstages>"
        "<stage from='0' to='1' modelID='5' modelscale='1' action='a' animscale='1' attachpoint='attach_point_down' fixwhich='side_dest'/>"
        "<stage from='0' to='1' modelID='5' modelscale='1' actionNum='3' animscale='1' attachpoint='elbow' fixwhich='side_src'/>"
        "</fixeffectaddstages>"
        "<flyeffectaddstages><stage from='0' to='1' modelID='6' modelscale='1' action='fly' actionNum='2' animscale='1' xoffset='0' yoffset='0' velx='1' accx='0'/></flyeffectaddstages>"
        "<sceneeffectaddstages><stage from='0' to='1' modelID='7' modelscale='1' animscale='1' xoffset='0' yoffset='0'/></sceneeffectaddstages>"
        "<hurtstages><stage from='1' to='2'/></hurtstages>"
        "<summonMonsterStages isLimitMaxNum='1'><stage monsId='4'/></summonMonsterStages>"
        "<preloadmodelset modelidlist='6;7'/><preloadskill skillidlist='9'/>"
        "<precreatemonster><monster mIndex='3'/><other/></precreatemonster>"
        "<luaUpdate><update funcName='tick' interval='5' startUp='true'/></luaUpdate>"
        "</skill>"
        "<skill id='4' isXueLi='1' functionname='g'/>"
        "<skill id='3' skilltime='100' functionname='replaced'/>"
        "<skill skilltime='1' functionname='no ids'/>"
        "</skills>");
    EXPECT_EQ(CSkillSet::GetInstance()->Init(), 1);
    // The ids 1, 2, 3 and 4. An id attribute may list several ids split by commas or spaces, the
    // second skill 3 adds no entry, and the skill without an id is left out.
    EXPECT_EQ(CSkillSet::GetInstance()->size(), 4u);
    ASSERT_NE(Skill(1), nullptr);
    ASSERT_NE(Skill(2), nullptr);
    EXPECT_EQ(Skill(2)->skilltime, 900);
    // The later skill replaces only id 3; ids 1 and 2 keep the record they were given together.
    EXPECT_EQ(Skill(3)->functionname, "replaced");
    EXPECT_EQ(Skill(99), nullptr);

    const tagSkillStagesInfo& s = *Skill(1);
    ASSERT_EQ(s.actionstages.size(), 3u);
    // A count of 0 and a missing count both become 1, while the 4 of the third stage is kept.
    EXPECT_EQ(s.actionstages[0].count, 1);
    EXPECT_EQ(s.actionstages[1].count, 1);
    EXPECT_EQ(s.actionstages[2].count, 4);
    EXPECT_EQ(s.actionstages[2].actionname, "hit");
    ASSERT_EQ(s.fixeffectstages.size(), 2u);
    EXPECT_EQ(s.fixeffectstages[0].attachpoint, 22);
    EXPECT_EQ(s.fixeffectstages[0].side, 1);
    EXPECT_EQ(s.fixeffectstages[0].actionNum, 1);
    // The name elbow ends at the same 22 as attach_point_down, and so does a missing attachpoint
    // in the next test.
    EXPECT_EQ(s.fixeffectstages[1].attachpoint, 22);
    EXPECT_EQ(s.fixeffectstages[1].side, 0);
    EXPECT_EQ(s.fixeffectstages[1].action, "");
    // actionNum counts only together with an action: the 3 given here is dropped because the stage
    // names none, whereas the first stage has an action without a number and gets 1.
    EXPECT_EQ(s.fixeffectstages[1].actionNum, 0);
    EXPECT_EQ(s.flyeffectstages.at(0).actionNum, 2);
    EXPECT_FLOAT_EQ(s.sceneeffectstages.at(0).angleY, 90.0f);
    EXPECT_EQ(s.intervalTime, 0);
    EXPECT_EQ(s.attackMaxTimes, 16);
    EXPECT_EQ(s.hurtstages.at(0).to, 2);
    EXPECT_EQ(s.maxNum, 0);
    EXPECT_EQ(s.isLimitMaxNum, 1);
    EXPECT_EQ(s.summonstages.at(0).monsId, 4);
    EXPECT_EQ(s.preloadmodel, (std::vector<int>{6, 7}));
    EXPECT_EQ(s.preloadskill, (std::vector<int>{9}));
    // The other element is taken as an entry as well and, without an mIndex, adds 0.
    EXPECT_EQ(s.precreatemonster, (std::vector<int>{3, 0}));
    EXPECT_EQ(s.luaupdates.at(0).funcName, "tick");
    EXPECT_TRUE(s.luaupdates.at(0).startUp);

    const tagSkillStagesInfo& plain = *Skill(4);
    EXPECT_EQ(plain.isXueLi, 1);
    EXPECT_EQ(plain.intervalTime, 2000);
    EXPECT_EQ(plain.attackMaxTimes, 16);
    // Skill 4 has no summon list and ends with 10; skill 1 has a list that gives no maximum and
    // ends with 0.
    EXPECT_EQ(plain.maxNum, 10);

    tagSkillStagesInfo copy = s;
    EXPECT_EQ(copy.fixeffectstages.size(), 2u);
}

TEST_F(DataRecordsTest, SkillStagesMissingTextsAndFile)
{
    std::string out = Console([] {
        EXPECT_EQ(LoadSkills("<skill id='5'><fixeffectaddstages><stage from='1' to='2' modelID='1' modelscale='1' "
                             "animscale='1' fixwhich='side_dest'/></fixeffectaddstages></skill>"),
                  1);
    });
    EXPECT_NE(out.find("has no \"attachpoint\""), std::string::npos) << out;
    EXPECT_NE(out.find("has no \"functionname\""), std::string::npos) << out;
    EXPECT_EQ(Skill(5)->fixeffectstages.at(0).attachpoint, 22);
    EXPECT_EQ(Skill(5)->functionname, "");

    out = LoadAll();  // no skillset.xml in the folder
    const size_t failure = out.find("CSkillSet: data/skillset.xml could not be read");
    ASSERT_NE(failure, std::string::npos) << out;
    EXPECT_LT(failure, out.find("CSkillSet Load Finish!"));
    // A failed read leaves the set empty, so skill 5 loaded above is gone too.
    EXPECT_EQ(CSkillSet::GetInstance()->size(), 0u);
}

// ---- Gift bags ----

TEST_F(DataRecordsTest, GiftBags)
{
    // The tables refer to texts by number; these two come back as the page name and the goods
    // name.
    vx::language::ParseLineString("40901,Page one");
    vx::language::ParseLineString("40902,Sword");
    Put("data/goods.csv", "t\nORIGNAME,index,nameid,imagesetid,iconid\nsword,1,40902,3,12\n");
    Put("data/giftbaglist.csv",
        "t\n"
        "INDEX,PAGETYPE,PAGENAME,CHAPTERTYPE,GIFTINDEX,NEEDPLAYERLEVEL,MAXGETTIME,RIGHTTIMEBEGIN,RIGHTTIMEEND,"
        "GOODSNAMEANDNUM,MAPCHECK,BCHECKLADDER\n"
        "7,2,40901,1,1,30,2,2026:1:2:3:4:5,2026:1:2:3:4,sword:1@,1:2:3@4:5,1\n"
        "3,2,40901,1,1,10,1,,,ghost:2@solo,7:8:9,0\n"
        "0,1,0,0,0,0,0,,,sword:1,,0\n"
        "-2,1,0,0,0,0,0,,,sword:1,,0\n"
        "x,,,,,,,,,,,\n"
        "5,1,0,4,2,0,0,,,,,0\n");
    // The gift reader works on the tables of the last full read, so the files must be loaded
    // first, and again after the rewrite below.
    LoadAll();
    ReadGiftBagData();
    const GiftBagDataMgr* mgr = GiftBagDataMgr::GetInstance();
    // Rows 7, 3 and 5 remain; the indexes 0 and -2 and the text x are not accepted.
    EXPECT_EQ(mgr->m_mapGiftInfo.size(), 3u);
    ASSERT_EQ(mgr->m_mapPages.size(), 2u);
    EXPECT_EQ(mgr->m_mapPages.begin()->first, 1);  // ordered by type, not row order
    const tagGiftPageInfo& page = mgr->m_mapPages.at(2);
    EXPECT_EQ(page.pagename, "Page one");
    const tagLiBaoInfo& gift = page.chapters.at(1).gifts.at(1);
    EXPECT_EQ(gift.index, 3);  // fields of the row with the lower index
    EXPECT_EQ(gift.needplayerlevel, 10);
    EXPECT_FALSE(gift.bcheckladder);
    ASSERT_EQ(gift.goods.size(), 2u);  // "ghost:2" from row 3, "sword:1" from row 7; "solo" and the "@" tail add none
    EXPECT_EQ(gift.goods[0].goodsid, "ghost");
    // The goods table has no ghost: the item is kept, with -1 for both image ids and an empty
    // name.
    EXPECT_EQ(gift.goods[0].imagesetid, -1);
    EXPECT_EQ(gift.goods[0].iconid, -1);
    EXPECT_EQ(gift.goods[0].name, "");
    EXPECT_EQ(gift.goods[1].goodsid, "sword");
    EXPECT_EQ(gift.goods[1].iconid, 12);
    EXPECT_EQ(gift.goods[1].name, "Sword");
    // Rows 3 and 7 name the same page, chapter and gift, so their checks are joined: 7:8:9, then
    // 1:2:3. The two-part 4:5 is dropped.
    ASSERT_EQ(gift.mapchecks.size(), 2u);
    EXPECT_EQ(gift.mapchecks[1].values[0], 1);

    const GiftBagDataMgr::taggiftinfo& row7 = mgr->m_mapGiftInfo.at(7);
    EXPECT_EQ(row7.timebegin, "2026:1:2:3:4:5");
    // The six-part time as written; the five-part end time stays all 0.
    Put("data/giftbaglist.csv",
        "t\nINDEX,PAGETYPE,CHAPTERTYPE,GIFTINDEX,RIGHTTIMEBEGIN,RIGHTTIMEEND\n7,1,1,1,2026:1:2:3:4:5,2026:1:2:3:4\n");
    LoadAll();
    ReadGiftBagData();
    const tagLiBaoInfo& timed = mgr->m_mapPages.at(1).chapters.at(1).gifts.at(1);
    // The parts are stored unchanged, without the usual tm offsets: the year is not counted from
    // 1900 and January is 1, not 0.
    EXPECT_EQ(timed.timebegin.tm_year, 2026);
    EXPECT_EQ(timed.timebegin.tm_mon, 1);
    EXPECT_EQ(timed.timebegin.tm_sec, 5);
    EXPECT_EQ(timed.timeend.tm_year, 0);
    EXPECT_EQ(timed.timeend.tm_min, 0);
    EXPECT_EQ(timed.maxgettime, 0);
}

// ---- Road maps ----

TEST_F(DataRecordsTest, RoadMaps)
{
    Put("data/roadmap.xml",
        "<r><sceneid id='5' offsetx='1' offsety='2' cellsize='3'><road cells='1500,-1,4'/></sceneid>"
        "<sceneid id='8' offsetx='10' offsety='20' cellsize='30'><road cells='1,2,3'/><road cells='3 4'/><road/></sceneid>"
        "<sceneid id='5' offsetx='9' offsety='9' cellsize='9'><road cells='1023'/></sceneid></r>");
    CRoadMapManager* mgr = CRoadMapManager::GetInstance();
    ASSERT_EQ(mgr->Init(), 1);
    const tagRoadMap* shared = mgr->GetRoadMap(8);
    ASSERT_NE(shared, nullptr);
    // A road element without cells still counts, as an empty road.
    ASSERT_EQ(shared->roads.size(), 3u);
    EXPECT_EQ(shared->roads[0].cells, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(shared->roads[1].cells, (std::vector<int>{3, 4}));
    EXPECT_TRUE(shared->roads[2].cells.empty());
    // roadcells holds a flag for each cell number, not a count: cell 3 lies on two roads and still
    // reads 1.
    EXPECT_EQ(shared->roadcells[3], 1);
    EXPECT_EQ(shared->roadcells[0], 0);
    EXPECT_FLOAT_EQ(shared->cellsize, 30.0f);

    const tagRoadMap* replaced = mgr->GetRoadMap(5);
    ASSERT_NE(replaced, nullptr);
    // The second entry for scene 5 replaces the first one whole.
    EXPECT_FLOAT_EQ(replaced->offsetx, 9.0f);
    EXPECT_EQ(replaced->roadcells[1023], 1);
    EXPECT_EQ(mgr->GetRoadMap(6), nullptr);

    Put("data/roadmap.xml", "<r><sceneid id='5'><road cells='1500,-1,4'/></sceneid></r>");
    const std::string out = Console([&] { ASSERT_EQ(mgr->Init(), 1); });
    EXPECT_NE(out.find("has no \"cellsize\""), std::string::npos);
    const tagRoadMap* wide = mgr->GetRoadMap(5);
    // The road keeps its cells as written, even those that have no flag in roadcells.
    EXPECT_EQ(wide->roads[0].cells, (std::vector<int>{1500, -1, 4}));
    int marked = 0;
    for (unsigned char c : wide->roadcells) {
        marked += c;
    }
    // Of 1500, -1 and 4 only the last lies within the flags, so their sum is 1.
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(wide->roadcells[4], 1);

    Put("data/roadmap.xml", "");
    EXPECT_EQ(mgr->Init(), 0);
    // The failed read has also dropped the maps loaded before.
    EXPECT_EQ(mgr->GetRoadMap(5), nullptr);
}

}  // namespace
