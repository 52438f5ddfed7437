// The scene configuration loader on small fixtures and on the sample file.

#include <gtest/gtest.h>

#include "FileFolders.h"
#include "scene/SceneConfigMgr.h"
#include "VeilPaths.h"

namespace {

// Loads small scene files into the one shared SceneConfigMgr and checks the records that come out.
// SetUp points relative names at the fixture folder; each test then calls loadfile and reads the
// result through getSceneConfig, or straight from m_mapScene and m_mapMap where a null lookup
// would not tell enough. The manager outlives a test, so TearDown empties it and puts the folders
// back. The last test stands outside the fixture and checks the rule for asset names without
// loading anything.
class SceneConfigTest : public ::testing::Test {
protected:
    void SetUp() override { UseFileFolders(VEIL_SOURCE_DIR + "/tests/fixtures/scene/"); }
    void TearDown() override
    {
        SceneConfigMgr::GetInstance()->Destroy();
        ResetFileFolders();
    }
    static SceneConfigMgr* Mgr() { return SceneConfigMgr::GetInstance(); }
};

TEST_F(SceneConfigTest, FilesWithoutScenesLoadNothing)
{
    struct Case {
        const char* file;
        int result;
    } cases[] = {{"sceneconfig/noscene.xml", 0}, {"sceneconfig/missing.xml", 0}, {"sceneconfig/levels.xml", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.result, Mgr()->loadfile(c.file));
    }
    // levels.xml was the last case of the table and filled the manager, so this call shows that a
    // load returning 0 also drops the records of the load before it.
    EXPECT_EQ(0, Mgr()->loadfile("sceneconfig/noscene.xml"));
    EXPECT_TRUE(Mgr()->m_mapScene.empty()) << "a failed load leaves the manager empty";
}

TEST_F(SceneConfigTest, LevelsWithoutStagesAndMissingLevels)
{
    ASSERT_EQ(1, Mgr()->loadfile("sceneconfig/levels.xml"));
    EXPECT_EQ(0u, Mgr()->m_mapScene.count(10)) << "Hard without Stages drops the whole scene";
    EXPECT_EQ(nullptr, Mgr()->getSceneConfig(10, ESCENELEVEL_EASY));

    // The lookup answers per level, not per scene: scene 11 exists, but with Dream alone, so Easy
    // and Hard give null instead of falling back to the level that is there.
    EXPECT_EQ(nullptr, Mgr()->getSceneConfig(11, ESCENELEVEL_EASY));
    EXPECT_EQ(nullptr, Mgr()->getSceneConfig(11, ESCENELEVEL_HARD));
    SceneConfig* dream = Mgr()->getSceneConfig(11, ESCENELEVEL_DREAM);
    ASSERT_NE(nullptr, dream);
    EXPECT_EQ(9, dream->Expend[ESCENELEVEL_DREAM].VITexpend);

    // getSceneConfig gives null both for an unknown scene and for a level the scene does not have.
    // Counting in m_mapScene first is what tells the kept scene 12 from the dropped scene 10.
    ASSERT_EQ(1u, Mgr()->m_mapScene.count(12)) << "a scene without levels is kept";
    EXPECT_EQ(nullptr, Mgr()->getSceneConfig(12, ESCENELEVEL_EASY));
    EXPECT_EQ(2u, Mgr()->m_mapMap[1].size());
}

TEST_F(SceneConfigTest, AbsentAndUnreadableAttributesKeepTheirDefaults)
{
    ASSERT_EQ(1, Mgr()->loadfile("sceneconfig/defaults.xml"));
    SceneConfig* a = Mgr()->getSceneConfig(20, ESCENELEVEL_EASY);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(-1, a->sceneimagesetid);
    EXPECT_EQ(-1, a->sceneiconid);
    EXPECT_TRUE(a->AngerCooling);
    EXPECT_FLOAT_EQ(0.0f, a->Minx) << "an unparsable number keeps 0";
    EXPECT_EQ(2, a->isfightmap);
    EXPECT_TRUE(a->bshowteammemberhphead) << "a number reads as a boolean";
    EXPECT_EQ(5, a->huodongname);
    EXPECT_EQ("", a->BgMusic);
    EXPECT_EQ("", a->MapResource);

    SceneConfig* b = Mgr()->getSceneConfig(21, ESCENELEVEL_EASY);
    ASSERT_NE(nullptr, b);
    EXPECT_FALSE(b->AngerCooling);
    EXPECT_EQ(4, b->sceneimagesetid);
    EXPECT_EQ(6, b->sceneiconid);
    EXPECT_EQ("m.mp3", b->BgMusic);
    EXPECT_EQ("map/x.xml", b->MapResource);
}

TEST_F(SceneConfigTest, ARepeatedIdReplacesTheEarlierRecord)
{
    ASSERT_EQ(1, Mgr()->loadfile("sceneconfig/repeat.xml"));
    SceneConfig* c = Mgr()->getSceneConfig(30, ESCENELEVEL_EASY);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(3, c->scenenameid) << "the scene index returns the later one";
    // Two indexes hold the records: m_mapScene has one per scene id, m_mapMap one per map and
    // scene id. Id 30 on map 6 takes over the scene index with name 3, while the record with name
    // 2 stays reachable under map 5.
    EXPECT_EQ(2, Mgr()->m_mapMap[5][30]->scenenameid) << "the replaced record on the same map is freed";
    EXPECT_EQ(3, Mgr()->m_mapMap[6][30]->scenenameid);
    // Loading again frees everything first (the sanitizer sees any leak).
    ASSERT_EQ(1, Mgr()->loadfile("sceneconfig/repeat.xml"));
}

TEST_F(SceneConfigTest, StagesMonstersDropNamesAndRewards)
{
    ASSERT_EQ(1, Mgr()->loadfile("sceneconfig/stages.xml"));
    SceneConfig* c = Mgr()->getSceneConfig(40, ESCENELEVEL_EASY);
    ASSERT_NE(nullptr, c);
    const std::vector<MonsterStage>& easy = c->Stages[ESCENELEVEL_EASY];
    ASSERT_EQ(3u, easy.size());
    EXPECT_EQ(2, easy[0].stagemaxmonster);
    EXPECT_FLOAT_EQ(10.0f, easy[0].endx);
    ASSERT_EQ(1u, easy[0].monsters.size());
    EXPECT_EQ(5u, easy[0].monsters[0].mindex);
    EXPECT_TRUE(easy[0].monsters[0].sloweffect);
    EXPECT_EQ(3, c->Expend[ESCENELEVEL_EASY].failType);
    EXPECT_EQ(0, c->Stages[ESCENELEVEL_HARD][0].stagemaxmonster) << "only Easy stages take the cap";

    // Easy excludes "Exp", "gold" and "money"; Hard compares "Gold" and "Money".
    const auto& easyDrops = c->DropNames[ESCENELEVEL_EASY];
    // The names are compared with their case, so "Gold" survives on Easy and "gold" on Hard. The
    // size check proves that the excluded spellings did not slip in beside the expected ones.
    EXPECT_EQ(2u, easyDrops.size());
    EXPECT_EQ(1u, easyDrops.count("potion"));
    EXPECT_EQ(1u, easyDrops.count("Gold"));
    const auto& hardDrops = c->DropNames[ESCENELEVEL_HARD];
    EXPECT_EQ(1u, hardDrops.size());
    EXPECT_EQ(1u, hardDrops.count("gold"));

    SceneRewards* a = c->Rewards[ESCENELEVEL_EASY][ESCENEREWARDT_ENDA];
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(10, a->ExpAdd);
    EXPECT_EQ("ring", a->dropgoodsorigname);
    ASSERT_EQ(2u, a->MoneyLottery.size()) << "an item without type is skipped";
    EXPECT_EQ(1, a->MoneyLottery[0].type);
    // An item whose type is present but unknown is kept and read as 0, unlike the item without a
    // type, which is left out. That is why two entries remain here and the second still carries
    // its cost of 50.
    EXPECT_EQ(0, a->MoneyLottery[1].type) << "an unknown type reads as experience";
    EXPECT_EQ(50, a->MoneyLottery[1].cost);
    ASSERT_EQ(1u, a->GoldLottery.size());
    EXPECT_EQ(3, a->GoldLottery[0].type);
    EXPECT_EQ(7, a->GoldLottery[0].cost);
    EXPECT_EQ("gem", a->GoldLottery[0].origname);
}

TEST_F(SceneConfigTest, IgnoredMonstersAreDecidedByTheFirstStageListingThem)
{
    ASSERT_EQ(1, Mgr()->loadfile("sceneconfig/stages.xml"));
    struct Case {
        unsigned scene, level, object;
        bool ignored;
    } cases[] = {
        {40, 0, 7, true},   // stage 2 says 1, stage 3 says 0: the first decides
        {40, 0, 8, false},
        {40, 0, 1, false},
        {40, 0, 99, true},  // listed nowhere
        {41, 0, 1, false},  // unknown scene
        {40, 2, 1, false},  // absent level
    };
    // Not being found has two answers: an object that no stage of an existing level lists counts
    // as ignored (40/0/99), whereas an unknown scene or an absent level gives false.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << "/" << c.level << "/" << c.object);
        EXPECT_EQ(c.ignored, Mgr()->TheMonsterIsIgnoreonstage(c.scene, c.level, c.object));
    }
}

TEST_F(SceneConfigTest, TheSampleTownAndDungeon)
{
    // Replaces the fixture folder chosen in SetUp, because ReadSceneConfig takes no file name;
    // ResetFileFolders in TearDown undoes this too.
    UseFileFolders(VEIL_SOURCE_DIR + "/assets/");
    ASSERT_EQ(1, ReadSceneConfig());
    SceneConfig* town = Mgr()->getSceneConfig(1000, ESCENELEVEL_EASY);
    ASSERT_NE(nullptr, town);
    EXPECT_EQ(1, town->SceneType);
    EXPECT_TRUE(town->Stages[ESCENELEVEL_EASY].empty());
    EXPECT_EQ("map/town.xml", town->MapResource);
    EXPECT_EQ("scene_lua/town.lua", town->SceneAI);
    EXPECT_FALSE(town->BgMusic.empty());

    SceneConfig* dungeon = Mgr()->getSceneConfig(2001, ESCENELEVEL_EASY);
    ASSERT_NE(nullptr, dungeon);
    EXPECT_EQ(0, dungeon->SceneType);
    const std::vector<MonsterStage>& stages = dungeon->Stages[ESCENELEVEL_EASY];
    ASSERT_EQ(2u, stages.size());
    EXPECT_EQ(5u, stages[0].monsters.size());
    EXPECT_EQ(4u, stages[1].monsters.size());
    EXPECT_EQ(3, stages[0].stagemaxmonster);
}

TEST(AssetNames, OnlyRelativeNamesInsideTheFoldersPass)
{
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"map/town.xml", true},  {"a..b/c", true},          {"a/..b/x.png", true},
                 {"../x", false},         {"map/../../x", false},    {"/etc/passwd", false},
                 {"\\srv\\x.png", false}, {"map\\..\\x", false},    {"c:x", false},
                 {"c:\\x.png", false},     {"", false},               {"..", false},
                 {"a/..", false}};
    // Two dots are refused only as a whole path part, so "a..b/c" and "a/..b/x.png" pass. "a/.."
    // fails although it would stay inside the folder. Backslashes count as separators, and a drive
    // prefix fails even without a slash, as in "c:x".
    for (const Case& c : cases) EXPECT_EQ(c.ok, IsSafeAssetName(c.name)) << c.name;
    EXPECT_FALSE(IsSafeAssetName(nullptr));
}

}  // namespace
