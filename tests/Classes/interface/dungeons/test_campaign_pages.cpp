// The campaign pages as a player meets them: the chapter map, the stage detail
// page and the sweep results page over the shipped chapters 1-3, the pinned
// clock, taps through the UI manager and the commands the client sends.

#include <cstring>

#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "interface/items/ShopPageTest.h"
#include "data/zConfigDB.h"
#include "game/PageFunctions.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/dungeons/SceneSweepPage.h"
#include "interface/dungeons/SceneSweepRewardPage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/hud/MiniMapPage.h"
#include "scene/SceneConfigMgr.h"
#include "vxGraphics/vxGraphics.h"

namespace {

// Fixture for the map, stage detail and sweep results pages. The pages belong to the interface and
// keep their state between tests, so SetUp and TearDown both put them back to closed, and a test
// that opens another page needs a matching line in TearDown.
class CampaignPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the lines below already use m_pInterface, and m_main
        // further down.
        ShopPageTest::SetUp();
        m_map = m_pInterface->GetCustomsSelectPage();
        m_stage = m_pInterface->GetNewSceneSelectPage();
        m_results = m_pInterface->GetSceneSweepRewardPage();
        // The shipped scenes (other suites load their own), then the map as
        // at creation: the pages were made before the tables were read.
        if (!SceneConfigMgr::GetInstance()->getSceneConfig(1001, ESCENELEVEL_EASY)) {
            ReadSceneConfig();
        }
        // The chapters are filled before the position file is applied, since the file gives its
        // rectangles to stages that the chapters must already hold.
        m_map->ReadMapChapterContent();
        m_map->LoadMapFile("data/customspassiconrects.xml");
        m_map->Close();
        m_stage->Close(false);
        m_results->ShowWindow(false);
        // A selected task or guide region left by an earlier test would still be there when the
        // map opens, so both go back to -1.
        m_pInterface->GetMiniMapPage()->m_nSelectedTask = -1;
        m_map->SetGuideRegionId(-1);
        m_main->SaveVarInt("VIT_POINT", 100);
    }
    void TearDown() override
    {
        m_map->Close();
        m_stage->Close(false);
        m_results->ShowWindow(false);
        // The sweep page and the team copy room are hidden here too, because closing a page under
        // test can open them.
        m_pInterface->GetSceneSweepPage()->ShowWindow(false);
        m_pInterface->GetTeamCopyroomSelectPage()->ShowWindow(false);
        ShopPageTest::TearDown();
    }
    // Opens the chapter map on a chapter (no target, no task).
    void OpenMap(unsigned int nChapter)
    {
        // Closing first makes a second call within one test a real reopening. The ASSERT below
        // leaves this helper but not the calling test, which runs on after a failure.
        m_map->Close();
        m_map->Open(nChapter, 0, 0, false);
        ASSERT_TRUE(m_map->IsVisible());
    }
    // The lookup uses operator[] and so adds an empty stage for an id the chapter lacks. Ask for
    // stages known to be there, or a later count() will find the added one.
    RECTF StageRect(unsigned int nChapter, unsigned int nScene)
    {
        return m_map->m_mapChapter[nChapter].stages[nScene].rect;
    }

    CCustomsSelectPage* m_map = nullptr;
    CNewSceneSelectPage* m_stage = nullptr;
    CSceneSweepRewardPage* m_results = nullptr;
};

// ---- Chapter map ----

TEST_F(CampaignPageTest, ChaptersHoldOnlyTheShownCampaignScenes)
{
    // The number of chapters is checked before the loop, whose operator[] could add one.
    ASSERT_EQ(3u, m_map->m_mapChapter.size());
    struct Case {
        const char* what;
        unsigned int chapter, scene;
        bool shown;
    } cases[] = {
        {"a normal stage", 1, 1001, true},
        {"a hero stage", 1, 1202, true},
        {"the town (not on the map)", 1, 1000, false},
        {"a team copy (SCENEDIFFICULTY 1)", 1, 1301, false},
        {"a scene of another mode (no map flag)", 2, 2002, false},
        {"the dungeon as chapter 2's first stage", 2, 2001, true},
    };
    for (const Case& c : cases) {
        // count() looks a scene up without inserting it, so the cases that expect no stage leave
        // the chapter as it was.
        EXPECT_EQ(c.shown, m_map->m_mapChapter[c.chapter].stages.count(c.scene) == 1) << c.what;
    }
    EXPECT_EQ(1, m_map->m_mapChapter[1].stages[1101].nDifficulty);
}

// LoadMapText goes through the screens in file order, uses those of 960 x 640 and writes their
// rectangles into the chapters' stages. The sample mixes cases to correct with entries to pass
// over.
TEST_F(CampaignPageTest, StagePositionFileAppliesEveryScreenOfTheDesignSizeInOrder)
{
    // Scene 1001 asks for left -40 and width 5 and ends as 0 to 20, with top 10 and height 50
    // giving bottom 60. Scene 1002 comes twice, and the last screen gives 200 to 260 and 30 to
    // 100. Id 9999 and the empty map 7 check that loading still succeeds with such entries
    // present.
    const char kFile[] =
        "<r>"
        "<screen wide=\"960\" high=\"640\"><mapinformation mapid=\"1\">"
        "<rectanglesize id=\"1001\" left=\"-40\" top=\"10\" wide=\"5\" high=\"50\"/>"
        "<rectanglesize id=\"1002\" left=\"100\" top=\"-3\" wide=\"60\" high=\"2\"/>"
        "<rectanglesize id=\"9999\" left=\"1\" top=\"1\" wide=\"1\" high=\"1\"/>"
        "</mapinformation><mapinformation mapid=\"7\"/></screen>"
        "<screen wide=\"1136\" high=\"640\"><mapinformation mapid=\"1\">"
        "<rectanglesize id=\"1003\" left=\"1\" top=\"1\" wide=\"90\" high=\"90\"/></mapinformation></screen>"
        "<screen wide=\"960\" high=\"640\"><mapinformation mapid=\"1\">"
        "<rectanglesize id=\"1002\" left=\"200\" top=\"30\" wide=\"60\" high=\"70\"/></mapinformation></screen>"
        "</r>";
    // Scene 1003 already has a rectangle from the shipped file loaded in SetUp. It is kept here
    // because the 1136-wide screen must leave it untouched.
    const RECTF before = StageRect(1, 1003);
    ASSERT_TRUE(m_map->LoadMapText(kFile));
    struct Case {
        const char* what;
        unsigned int scene;
        RECTF want;  // left, right, top, bottom
    } cases[] = {
        {"width 5 becomes 20, a negative left 0", 1001, {0.0f, 20.0f, 10.0f, 60.0f}},
        {"the later screen overwrites", 1002, {200.0f, 260.0f, 30.0f, 100.0f}},
        {"another resolution is skipped", 1003, before},
    };
    for (const Case& c : cases) {
        const RECTF rc = StageRect(1, c.scene);
        EXPECT_FLOAT_EQ(c.want.left, rc.left) << c.what;
        EXPECT_FLOAT_EQ(c.want.right, rc.right) << c.what;
        EXPECT_FLOAT_EQ(c.want.top, rc.top) << c.what;
        EXPECT_FLOAT_EQ(c.want.bottom, rc.bottom) << c.what;
    }
    // A text without a screen is reported as a failure.
    EXPECT_FALSE(m_map->LoadMapText("<r/>"));
    // The sample rectangles are replaced by the shipped ones, as the page outlives this test.
    m_map->LoadMapFile("data/customspassiconrects.xml");
}

// Rank and openness are separate answers. A recorded score of 0 gives rank 0 and open, no record
// gives -1 and shut, while scene 0 gives rank 0 and is still not open, so rank 0 alone does not
// prove a stage open.
TEST_F(CampaignPageTest, SceneRanksAndOpenStagesComeFromThePlayer)
{
    // Nothing reopens the map between this save and the checks, so the new record must show
    // without it.
    m_main->SaveMapScore(1, 1002, 0);
    struct Case {
        const char* what;
        int scene, rank, open;
    } cases[] = {{"scene 0", 0, 0, 0}, {"a stage played without stars", 1002, 0, 1},
                 {"a locked stage", 1003, -1, 0}, {"a scene on no chapter", 4001, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.rank, m_map->GetSceneRank(c.scene)) << c.what;
        EXPECT_EQ(c.open, m_map->IsSceneOpen(c.scene)) << c.what;
    }
}

// The way to the next chapter depends on that chapter's first stage having a record. Arrow and
// drag are both tried while 2001 has none, then the arrow again once it has one.
TEST_F(CampaignPageTest, ALockedFirstStageBlocksTheArrowAndDragsTowardsItsChapter)
{
    m_main->SaveMapScore(1, 1001, 3);
    OpenMap(1);
    ASSERT_EQ(1, m_map->m_nCurChapter);
    // Control 1007 of page 180 is the arrow to the following chapter.
    TapPage(180, 1007);
    EXPECT_FALSE(m_map->m_bSliding) << "2001 is locked";
    const RECTF strip = hud::Rect(m_map, 1000);
    // The finger goes down near the strip's lower right corner, which leaves room for a drag of
    // 100 units to the left, the direction that pulls in the next chapter.
    const float y = strip.bottom - 20.0f, x = strip.right - 50.0f;
    PressAt(x, y);
    // Press, move and lift get a frame apart, so the page handles them one after another.
    Tick(16);
    DragTo(x - 100.0f, y);
    Tick(16);
    EXPECT_FLOAT_EQ(0.0f, m_map->m_fOffset) << "no drag towards a shut chapter";
    ReleaseAt(x - 100.0f, y);
    Tick(16);

    // A record with score 0 is enough to open the stage; no star is needed.
    m_main->SaveMapScore(2, 2001, 0);
    // The map is still open, so its ranks are read again directly instead of through OpenMap.
    m_map->ObtainSceneRank();
    TapPage(180, 1007);
    EXPECT_TRUE(m_map->m_bSliding);
}

// A drag too short to change the chapter slides back to offset 0. At 3 units a millisecond, 100
// units are covered in about 34 ms.
TEST_F(CampaignPageTest, AShortDragSpringsBackAtThreeUnitsAMillisecond)
{
    m_main->SaveMapScore(1, 1001, 3);
    // Chapter 2 must be open here, otherwise the drag would be held at 0 and there would be
    // nothing to spring back.
    m_main->SaveMapScore(2, 2001, 0);
    OpenMap(1);
    const RECTF strip = hud::Rect(m_map, 1000);
    const float y = strip.bottom - 20.0f, x = strip.right - 50.0f;
    PressAt(x, y);
    Tick(16);
    DragTo(x - 100.0f, y);
    Tick(16);
    EXPECT_NEAR(100.0f, m_map->m_fOffset, 1.0f) << "window pixels round the finger";
    ReleaseAt(x - 100.0f, y);
    // The offset is read after the lift and before the next frame. Measuring from it keeps the
    // pixel rounding out of the comparison below, which allows just 0.01.
    const float before = m_map->m_fOffset;
    Tick(10);
    EXPECT_TRUE(m_map->m_bSliding || m_map->m_fOffset == 0.0f);
    // Ten milliseconds at 3 units each take off 30, so about 70 remain.
    EXPECT_NEAR(before - 30.0f, m_map->m_fOffset, 0.01f) << "10 ms back";
    // Two frames of 48 units use up the remaining 70, the second stopping at 0. The limit of ten
    // keeps a slide that does not end from hanging the test.
    for (int i = 0; i < 10 && m_map->m_bSliding; ++i) Tick(16);
    EXPECT_FALSE(m_map->m_bSliding);
    EXPECT_FLOAT_EQ(0.0f, m_map->m_fOffset);
    EXPECT_EQ(1, m_map->m_nCurChapter);
}

// A press and lift on a stage opens the detail page with the scene, rank and chapter of that
// stage. Rank 4 lies outside the accepted range and opens nothing.
TEST_F(CampaignPageTest, TappedStagesOpenTheDetailPageUnlessTheirRankIsOutOfRange)
{
    struct Case {
        const char* what;
        int score;
        int move;  // units the finger moves before it lifts
        bool opens;
    } cases[] = {{"three stars", 3, 0, true}, {"a 29-unit move is still a tap", 3, 29, true},
                 {"rank 4", 4, 0, false}};
    for (const Case& c : cases) {
        m_main->SaveMapScore(1, 1001, c.score);  // scores only rise: the cases run in rising order
        // The page opened by the preceding case would otherwise satisfy the visibility check of
        // this one.
        m_stage->Close(false);
        OpenMap(1);
        const RECTF rc = StageRect(1, 1001);
        // The press lies 14 units left of the centre. A move of 29 then ends 15 units right of it,
        // so both ends stay close to the middle of the stage.
        const float x = (rc.left + rc.right) / 2.0f - 14.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        if (c.move) {
            DragTo(x + static_cast<float>(c.move), y);
            Tick(16);
        }
        ReleaseAt(x + static_cast<float>(c.move), y);
        Tick(16);
        EXPECT_EQ(c.opens, m_stage->IsVisible()) << c.what;
        // The fields are checked just for the cases that open the page, because Close has reset
        // them for the others.
        if (c.opens) {
            EXPECT_EQ(1001, m_stage->m_nSceneID) << c.what;
            EXPECT_EQ(c.score, m_stage->m_nRank) << c.what;
            EXPECT_EQ(1, m_stage->m_nChapter) << c.what;
            EXPECT_EQ(0, m_stage->m_nReturnPage) << c.what;
        }
    }
}

// The gift button compares the three-star stages of the shown tab with the number in the reward
// table. Changing the tab changes the count, the need and the variable that records the gift.
TEST_F(CampaignPageTest, ThreeStarCountIsCappedAndTheGiftVariableFollowsTheTab)
{
    // The sample row asks chapter 1 for two three-star stages on the first tab and none on the
    // other two. It has to be in place before the map opens.
    SampleTablesOverride tables(std::vector<std::pair<std::string, std::string>>{
        {"passreward.csv", "gifts\nID,STAR_0,STAR_1,STAR_2\n1,2,0,0\n"}});
    // Three stages have three stars against a need of two, so an uncapped count would read 3.
    for (int s : {1001, 1002, 1003}) m_main->SaveMapScore(1, s, 3);
    // Every normal stage open: no progress frontier moves the map off chapter 1.
    for (int s : {2001, 2005}) m_main->SaveMapScore(2, s, 0);
    for (int s : {3001, 3002}) m_main->SaveMapScore(3, s, 0);
    for (int s : {1101, 1201}) m_main->SaveMapScore(1, s, 0);
    m_main->SetLevel(45);
    OpenMap(1);
    EXPECT_EQ(2u, m_map->m_nThreeStar) << "three stages, the gift needs two";
    EXPECT_EQ(2u, m_map->m_nGiftNeed);
    EXPECT_EQ(8, m_map->GiftKey());
    // Control 1004 is the tab of difficulty 1. Its stage 1101 has score 0, so the count is 0, and
    // the need is the 0 of STAR_1.
    TapPage(180, 1004);
    EXPECT_EQ(1, m_map->m_nShowDiffPage);
    EXPECT_EQ(0u, m_map->m_nThreeStar);
    EXPECT_EQ(0u, m_map->m_nGiftNeed) << "0/0";
    EXPECT_EQ(14, m_map->GiftKey());
    TapPage(180, 1005);
    EXPECT_EQ(2, m_map->m_nShowDiffPage);
    EXPECT_EQ(0, m_map->GiftKey()) << "the hero tab shares GIFT_0_NUM";
    // The free function must report the same tab as the page's own field.
    EXPECT_EQ(2, GetCustomsSelectPageShowDiffPage());
}

// A scene stored with SaveGuideMapID before the map opens makes Open show its detail page at once,
// with no frame in between.
TEST_F(CampaignPageTest, APendingStageOpensItsDetailPageWithTheMap)
{
    m_main->SaveMapScore(1, 1002, 0);
    SaveGuideMapID(1002);
    // Open is called directly because OpenMap would run Close between storing the scene and
    // opening the map.
    m_map->Open(1, 0, 0, false);
    EXPECT_TRUE(m_map->IsVisible());
    EXPECT_TRUE(m_stage->IsVisible());
    EXPECT_EQ(1002, m_stage->m_nSceneID);
    EXPECT_EQ(-1, m_map->m_nGuideRegion);
}

// Opening the map looks for open hard and hero stages and asks the server to store their ids. The
// checks search for parts of the sent text, so the keys must stand exactly as the client spells
// them.
TEST_F(CampaignPageTest, NewlyOpenedHardAndHeroStagesAreAnnouncedOnce)
{
    m_main->SaveMapScore(1, 1001, 3);
    struct Case {
        const char* what;
        int chapter, scene;  // a stage opened (record 0) before the map opens; 0 none
        std::vector<const char*> sent, notSent;
    } cases[] = {
        {"only a hero stage, not the first", 1, 1202, {"open_hero,1202,0", "Clik_Hero,1,0"}, {"open_hrad"}},
        {"a hard and a hero stage", 1, 1101, {"open_hrad,1101,0", "open_hero,1202,0"}, {"Clik_"}},
    };
    for (const Case& c : cases) {
        m_main->SaveMapScore(c.chapter, c.scene, 0);
        // Sent commands are dropped after the score is saved, leaving those that the opening
        // itself causes.
        ForgetSent();
        // The requests do not change the player's variables here. Stage 1202, still open from the
        // first case, is therefore announced again in the second.
        OpenMap(1);
        for (const char* t : c.sent) EXPECT_TRUE(SentText(t)) << c.what << ": " << t;
        for (const char* t : c.notSent) EXPECT_FALSE(SentText(t)) << c.what << ": " << t;
    }
    // Both already announced: nothing is stored again.
    m_main->SaveVarInt("open_hrad", 1101);
    // The test stores both ids itself, in place of the server. With the variables equal to the
    // open stages, the next opening has nothing to send.
    m_main->SaveVarInt("open_hero", 1202);
    ForgetSent();
    OpenMap(1);
    EXPECT_FALSE(SentText("s_savevarint"));
}

// ---- Stage detail ----

TEST_F(CampaignPageTest, TheOriginChoosesTheButtonsAndTheReturnPage)
{
    // The arguments are scene, rank, chapter, return page and origin. The origin picks the team
    // button 4006 or the enter button 4002, while the return page decides what the close button
    // 4000 shows next.
    m_stage->Open(1301, 0, 1, 0, CNewSceneSelectPage::PAGEOPENFROM_TEAMCOPY);
    EXPECT_TRUE(Shown(m_stage, 4006));
    EXPECT_FALSE(Shown(m_stage, 4002));
    EXPECT_EQ(1, m_stage->m_nTeamCopy);
    TapPage(181, 4000);
    EXPECT_FALSE(m_stage->IsVisible());
    EXPECT_FALSE(m_pInterface->GetTeamCopyroomSelectPage()->IsVisible()) << "return page 0";

    // The origin is now 0 and the return page 1, which shows that the two work independently.
    m_stage->Open(1001, 0, 1, 1, 0);
    EXPECT_TRUE(Shown(m_stage, 4002));
    EXPECT_FALSE(Shown(m_stage, 4006));
    TapPage(181, 4000);
    EXPECT_TRUE(m_pInterface->GetTeamCopyroomSelectPage()->IsVisible()) << "return page 1";
}

// Control 4001 is the sweep button and 5000 its lock. On a stage that cannot be skipped the button
// is hidden yet still enabled, so the enabled state says nothing unless the button is shown.
TEST_F(CampaignPageTest, SweepButtonNeedsASkippableStageWithThreeStars)
{
    struct Case {
        const char* what;
        int scene, score;
        bool shown, enabled, lock;
    } cases[] = {{"skippable, rank 2", 1001, 2, true, false, true},
                 {"skippable, rank 3", 1001, 3, true, true, false},
                 {"not skippable", 1003, 3, false, true, false}};
    for (const Case& c : cases) {
        m_main->SaveMapScore(1, c.scene, c.score);  // rising per stage
        m_stage->Open(c.scene, c.score, 1, 0, 0);
        // One frame passes before the buttons are read.
        Tick(16);
        EXPECT_EQ(c.shown, Shown(m_stage, 4001)) << c.what;
        EXPECT_EQ(c.enabled, m_stage->GetControl(4001)->IsEnable()) << c.what;
        EXPECT_EQ(c.lock, Shown(m_stage, 5000)) << c.what;
        m_stage->Close(false);
    }
}

TEST_F(CampaignPageTest, DropsOfTheRoleOccupationAreListedMarkedFirst)
{
    m_stage->Open(2001, 0, 2, 0, 0);
    std::vector<std::string> names;
    // A star is added to marked drops so that one comparison covers the names, their order and
    // their marks.
    for (const auto& d : m_stage->m_vecDrops) names.push_back(d.strName + (d.bMarked ? "*" : ""));
    EXPECT_EQ((std::vector<std::string>{"potion_hp*", "sword_01*", "money"}), names)
        << "the occupation-2 entry is left out; the second cell's marked drop comes before the first's unmarked";
}

TEST_F(CampaignPageTest, ObjectivesAndStageKindTexts)
{
    m_stage->Open(2001, 0, 2, 0, 0);
    ASSERT_EQ(2u, m_stage->m_vecGoals.size());
    EXPECT_EQ(Formatted(40670, 600), m_stage->m_vecGoals[0].strText);
    const zConfigTable* pMonster = GetMonsterTable();
    ASSERT_NE(pMonster, nullptr);
    // The NAME column holds a text number, not the name itself, so it goes through Text first.
    const std::string m101 = Text(pMonster->cellToInt32("101", "NAME"));
    const std::string m102 = Text(pMonster->cellToInt32("102", "NAME"));
    // The goal names two of monster 101 and one of monster 102, joined by text 40674.
    EXPECT_EQ(Formatted(40673, m101.c_str(), 2) + Text(40674) + Formatted(40673, m102.c_str(), 1),
              m_stage->m_vecGoals[1].strText)
        << "type 4: entry, separator, entry";
    EXPECT_EQ(Formatted(160011, Text(195901)), std::string(m_stage->m_szKind));

    // A template that asks for anything but text is shown as it stands.
    SetString(160011, "%d kills");
    // The kind text is built on opening, so the page is opened again to pick up the changed
    // template. Filling a %d with a string would be undefined behaviour, which is why such a
    // template is shown raw.
    m_stage->Open(2001, 0, 2, 0, 0);
    EXPECT_EQ("%d kills", std::string(m_stage->m_szKind));
    // The text table is shared with other tests, so the template is put back.
    SetString(160011, "击败%s");
}

TEST_F(CampaignPageTest, SceneZeroAndANegativeRankKeepTheValuesBefore)
{
    m_stage->Open(1001, 3, 1, 0, 0);
    // There is no Close between the two calls, because Close would reset the very values that the
    // second call must keep.
    m_stage->Open(0, -1, -1, 0, 0);
    EXPECT_EQ(1001, m_stage->m_nSceneID);
    EXPECT_EQ(3, m_stage->m_nRank);
    EXPECT_EQ(1, m_stage->m_nChapter);
    m_stage->Close(false);
    // Closing leaves scene 0 and rank -1, so a later Open with such arguments finds nothing of the
    // previous stage.
    EXPECT_EQ(0, m_stage->m_nSceneID);
    EXPECT_EQ(-1, m_stage->m_nRank);
}

TEST_F(CampaignPageTest, EnterAndTeamChallengeSendTheirRequests)
{
    m_main->SaveMapScore(1, 1001, 3);
    m_stage->Open(1001, 3, 1, 0, 0);
    ForgetSent();
    TapPage(181, 4002);
    const std::vector<std::string> enter = SentOf(63);
    // The ASSERT guards the index below: with no message sent, enter[0] would read past the
    // vector.
    ASSERT_EQ(1u, enter.size());
    EXPECT_EQ(1001u, LE32(enter[0], 10));
    EXPECT_FALSE(m_stage->IsVisible());

    m_stage->Open(1301, 0, 1, 0, CNewSceneSelectPage::PAGEOPENFROM_TEAMCOPY);
    ForgetSent();
    TapPage(181, 4006);
    // The second number narrows message 247 to its kind 39.
    const std::vector<std::string> team = SentOf(247, 39);
    ASSERT_EQ(1u, team.size());
    // The last value read starts at byte 14 and takes four bytes, so the message needs at least
    // 18.
    EXPECT_GE(team[0].size(), 18u);
    EXPECT_EQ(1301u, LE32(team[0], 10));
    EXPECT_EQ(1u, LE32(team[0], 14));
}

// ---- Sweep results ----

struct Entry {
    const char* name;
    // Rounds count from 1, so round 1 lands in block 0. An extra of 0 means ordinary goods, and
    // another value puts the entry into the block's extra cell.
    int value, round, extra;
};

// Builds a sweep reply: a header of 34 bytes, then 80 bytes for each entry, so one entry makes
// 114. A declared count of 0 or more replaces the real one, which lets a test announce more
// entries than it sends.
std::string SweepReply(int rounds, const std::vector<Entry>& entries, int declared = -1)
{
    std::string b(34 + 80 * entries.size(), '\0');
    // The values are copied with memcpy because offsets such as 6, 18 and 22 are not aligned for
    // an int.
    auto put = [&b](size_t at, int v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 1;
    b[1] = static_cast<char>(247);
    put(6, 311);
    put(18, declared >= 0 ? declared : static_cast<int>(entries.size()));
    put(22, rounds);
    put(26, 1001);
    put(30, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        // At most 63 bytes are copied into a zeroed field of 64, so the name keeps a terminator.
        std::strncpy(&b[34 + 80 * i], entries[i].name, 63);
        put(34 + 80 * i + 64, entries[i].value);
        put(34 + 80 * i + 68, entries[i].round);
        put(34 + 80 * i + 72, entries[i].extra);
    }
    return b;
}

// InitData sorts the entries into blocks by round: exp is summed into one cell, goods keep a cell
// per entry even under the same name, and a last block holds the stamp.
TEST_F(CampaignPageTest, SweepRepliesBuildOneBlockPerRound)
{
    std::vector<Entry> seven;
    // Seven entries share one name but differ in value, and are expected as seven cells.
    for (int i = 0; i < 7; ++i) seven.push_back({"potion_hp", i + 1, 1, 0});
    seven.push_back({"exp", 40, 1, 0});
    seven.push_back({"exp", 60, 1, 0});
    seven.push_back({"potion_hp", 1, 1, 1});
    seven.push_back({"sword_01", 1, 1, 2});
    seven.push_back({"money", 5, 7, 0});  // round 7 of 2
    const std::string reply = SweepReply(2, seven);
    ASSERT_EQ(1, m_results->InitData(reply.data(), static_cast<int>(reply.size())));
    ASSERT_EQ(3u, m_results->m_vecBlocks.size()) << "two rounds and the stamp";
    const auto& b = m_results->m_vecBlocks[0];
    ASSERT_EQ(1u, b.expMoney.size());
    EXPECT_EQ(100, b.expMoney[0].nValue) << "exp summed";
    ASSERT_EQ(7u, b.goods.size());
    // The loop starts at 1 because it compares a cell with the one before it. Goods appear 100
    // apart.
    for (size_t i = 1; i < b.goods.size(); ++i) EXPECT_EQ(100u, b.goods[i].dwDelay - b.goods[i - 1].dwDelay);
    const float G = hud::Height(hud::Rect(m_results, 2004));
    // Five cells fit in a row, so seven need two rows, and the extra line starts two cell heights
    // below the goods.
    EXPECT_FLOAT_EQ(2.0f * G, b.fExtraY - b.fGoodsY) << "5 + 2 cells take two rows";
    ASSERT_EQ(1u, b.extra.size());
    EXPECT_EQ("sword_01", b.extra[0].strName) << "the later extra wins";
    EXPECT_FALSE(m_results->m_vecBlocks[1].bExp || m_results->m_vecBlocks[1].bGoods) << "round 7 dropped";
    EXPECT_TRUE(m_results->m_vecBlocks[2].bFinal);
}

// A count of 100000 or more is centred in its cell; below, right-aligned 5
// units from the cell's right edge.
TEST_F(CampaignPageTest, GoodsCountsAreCentredFromOneHundredThousand)
{
    // The cell runs from 100 to 180. Centred, a text of 40 starts at 140 - 20 = 120;
    // right-aligned, a text of 36 starts at 180 - 5 - 36 = 139.
    const RECTF cell{100.0f, 180.0f, 200.0f, 280.0f};
    const struct {
        int count;
        float textWidth;
        float left;
    } cases[] = {{100000, 40.0f, 120.0f}, {250000, 60.0f, 110.0f}, {99999, 36.0f, 139.0f}, {1, 8.0f, 167.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.left, CSceneSweepRewardPage::CountLeft(c.count, cell, c.textWidth)) << c.count;
    }
}

// Counts in the reply are not taken at their word: entries stop where the message ends, and 100000
// rounds become 100 blocks plus the stamp. A reply shorter than the header is refused with 0.
TEST_F(CampaignPageTest, SweepRepliesAreBoundedByTheirLength)
{
    struct Case {
        const char* what;
        std::string reply;
        int ok;
        size_t blocks;
    } cases[] = {
        {"no rounds: the stamp only", SweepReply(0, {}), 1, 1},
        {"N below 0: no block", SweepReply(-1, {}), 1, 0},
        {"a count past the message reads what is there", SweepReply(1, {{"exp", 5, 1, 0}}, 1000), 1, 2},
        {"rounds capped", SweepReply(100000, {}), 1, 101},
        {"shorter than the header", std::string(20, '\0'), 0, 0},
    };
    for (const Case& c : cases) {
        // Blocks of the preceding case are cleared here, so a refused reply cannot pass or fail on
        // leftovers.
        m_results->m_vecBlocks.clear();
        EXPECT_EQ(c.ok, m_results->InitData(c.reply.data(), static_cast<int>(c.reply.size()))) << c.what;
        EXPECT_EQ(c.blocks, m_results->m_vecBlocks.size()) << c.what;
    }
    // A name without its terminator stays within its 64 bytes.
    std::string reply = SweepReply(1, {{"x", 1, 1, 0}});
    // The 64 bytes of the name are filled to the end. The entry's value follows directly, so
    // reading up to a terminator would run on into it.
    std::memset(&reply[34], 'a', 64);
    ASSERT_EQ(1, m_results->InitData(reply.data(), static_cast<int>(reply.size())));
    ASSERT_EQ(1u, m_results->m_vecBlocks[0].goods.size());
    EXPECT_EQ(64u, m_results->m_vecBlocks[0].goods[0].strName.size());
}

TEST_F(CampaignPageTest, ResultsRevealThenFinishAndCloseBackToTheSweepPage)
{
    const std::string reply = SweepReply(1, {{"exp", 5, 1, 0}, {"potion_hp", 2, 1, 0}});
    // The reply is read before Open, so the page has its blocks when it starts to reveal them.
    ASSERT_EQ(1, m_results->InitData(reply.data(), static_cast<int>(reply.size())));
    m_results->Open();
    EXPECT_FALSE(Shown(m_results, 4001));
    // The limit of 200 frames, about 6.6 seconds, ends the loop if the reveal does not finish.
    for (int i = 0; i < 200 && !m_results->m_bFinished; ++i) Tick(33);
    EXPECT_TRUE(m_results->m_bFinished);
    EXPECT_EQ(255, m_results->m_nStampAlpha);
    // The button follows the finished state one frame later.
    Tick(16);
    EXPECT_TRUE(Shown(m_results, 4001));
    m_results->SetContinueSweep(1);
    TapPage(173, 4000);
    EXPECT_FALSE(m_results->IsVisible());
    EXPECT_TRUE(m_pInterface->GetSceneSweepPage()->IsVisible()) << "a close reopens the sweep page";
    // The scene comes from byte 26 of the reply, where SweepReply writes 1001.
    EXPECT_EQ(1001, m_pInterface->GetSceneSweepPage()->m_nSceneID);
    EXPECT_EQ(10, m_pInterface->GetSceneSweepPage()->m_nSweepsAsked) << "sweep again repeats the ten-fold sweep";
}

}  // namespace
