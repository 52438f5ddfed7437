// The eternal guard HUD and score table, the limit-kill entry page and the
// world map as a player meets them: a flag monster in the scene, the score
// JSON of the scene's end, taps through SDL and the UI manager under the
// pinned clock, the public script's requests on the loopback peer and small
// tables of the test's own where exact values matter.

#include <jansson.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ConsoleCapture.h"
#include "GLTestContext.h"
#include "SampleTablesOverride.h"
#include "interface/dungeons/ForeverGuardPage.h"
#include "interface/dungeons/LimitKill.h"
#include "interface/dungeons/WorldMapPage.h"
#include "interface/dungeons/YonghengshouweiscorePage.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/SeekGoodsLockPage2.h"
#include "interface/items/ShopPageTest.h"
#include "scene/SceneConfigMgr.h"
#include "vxGraphics/vxGraphics.h"

namespace {

using FileList = std::vector<std::pair<std::string, std::string>>;

// One table file of the test's own.
FileList Files(const std::string& name, const std::string& text)
{
    // The braces build a list holding a single name and text pair, the form in which the tests
    // hand tables to SampleTablesOverride.
    return FileList{{name, text}};
}

// ---------------------------------------------------------------- eternal guard

class GuardPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_page = m_pInterface->GetForeverGuardPage();
        m_score = m_pInterface->GetYonghengshouweiscorePage();
        // The flag is put in the scene before the page opens and a frame runs, so each test starts
        // with a flag the page can find. Tests change its health through FlagAt.
        m_flag = AddMonster(CForeverGuardPage::kFlagID, 10.0f, 100);
        m_page->Open();
        Tick(16);
    }
    void TearDown() override
    {
        m_page->Close();
        m_score->Close();
        // The countdown page is a page of its own that a wave tip makes visible, so closing the
        // guard page alone is not relied on to hide it.
        if (CDaojishiPage* p = m_pInterface->GetDaojishiPage()) p->ShowWindow(false);
        ShopPageTest::TearDown();
    }
    void FlagAt(uint32_t hp)
    {
        // The new health is followed by one 16 ms frame, because the tests read the warning
        // members after the page has had a frame to react.
        m_flag->SetHP(hp);
        Tick(16);
    }
    // Parses a document and keeps its reference in m_json, so callers pass the pointer on and must
    // not release it. A text that fails to parse is reported as a test failure and yields null.
    json_t* Json(const char* text)
    {
        json_t* p = json_loads(text, 0, nullptr);
        EXPECT_NE(p, nullptr) << text;
        m_json.push_back(p);
        return p;
    }
    void DoTearDownJson()
    {
        // json_decref accepts null, so an entry left by a failed parse needs no check. Clearing
        // the list afterwards keeps a second call from releasing anything twice.
        for (json_t* p : m_json) json_decref(p);
        m_json.clear();
    }
    // The destructor runs after TearDown, so the documents outlive the closing of the score page
    // that was filled from them.
    ~GuardPageTest() override { DoTearDownJson(); }

    CForeverGuardPage* m_page = nullptr;
    CYonghengshouweiscorePage* m_score = nullptr;
    CMonster* m_flag = nullptr;
    std::vector<json_t*> m_json;
};

TEST_F(GuardPageTest, AThreeSecondTipHidesTheHealthBlockForSixSeconds)
{
    m_page->SetWaveTipsText("wave 2", 3);
    EXPECT_EQ(ControlText(m_page, 1003), "wave 2");
    EXPECT_TRUE(m_pInterface->GetDaojishiPage()->IsVisible()) << "the countdown page shows the tip outside loading";
    // The tip was given 3 seconds, but TipShowing covers twice that, 6,000 ms. 5,984 ms is one 16
    // ms frame short of it, so the next frame lands exactly on the boundary.
    Tick(5984);
    EXPECT_TRUE(m_page->TipShowing()) << "5,984 ms after the tip";
    Tick(16);
    EXPECT_FALSE(m_page->TipShowing()) << "6,000 ms after the tip";
}

TEST_F(GuardPageTest, DangerMarkBarTintAndRedWarningFollowTheFlag)
{
    // Each value sits on one side of a threshold: the red warning runs from 1 to 29, the mark
    // shows from 20 down and the tint starts at 19. At 0 the warning stops while the mark and the
    // tint stay.
    struct Case {
        uint32_t hp;
        bool danger;     // the mark shows
        bool tinted;     // the bar takes the pulsing colour
        bool red;        // the red screen warning runs
    } cases[] = {
        {30, false, false, false},
        {29, false, false, true},
        {20, true, false, true},
        {19, true, true, true},
        {0, true, true, false},
    };
    // The cases share one page and run with falling health, so the last one also proves that a
    // running red warning is switched off again at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        FlagAt(c.hp);
        EXPECT_EQ(m_page->m_bDangerShown, c.danger);
        // 0xFFFFFFFF is the colour of the untinted bar; any other value counts as the pulse.
        EXPECT_EQ(m_page->m_dwBarColor != 0xFFFFFFFFu, c.tinted);
        EXPECT_EQ(m_page->m_bRedWarning, c.red);
    }
    // The pulse climbs in steps of 20 every 50 ms, turns at 204 and again at 51.
    FlagAt(10);
    // The low point is recorded only after 204 has been reached, since the first climb may start
    // from another value. 204 and 51 lie 153 apart, about eight steps of 20, so 40 ticks of 50 ms
    // leave room for a full climb and fall.
    int top = 0, low = 255;
    for (int i = 0; i < 40; ++i) {
        Tick(50);
        if (top == 204) low = std::min(low, m_page->m_nAlpha);
        top = std::max(top, m_page->m_nAlpha);
    }
    EXPECT_EQ(top, 204);
    EXPECT_EQ(low, 51);
}

TEST_F(GuardPageTest, TheFlagButtonAsksAndSendsTheResetNotify)
{
    // Earlier traffic is dropped so that the count of exactly one command below belongs to this
    // tap.
    ForgetSent();
    TapAt(hud::Rect(m_page, 1002));
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Text(130084));
    ASSERT_NE(m_box->m_pfnYes, nullptr);
    // The answer is given by calling the box's stored callback directly, which tests the request
    // without depending on where the box draws its button.
    m_box->m_pfnYes(nullptr);
    const std::vector<std::string> sent = SentOf(3);
    ASSERT_EQ(sent.size(), 1u);
    const std::string data = "{\"playerid\":4242}";
    // The data is 17 characters, 18 with the closing zero, so the command is 160 bytes: the target
    // at byte 6, the name from 10, the length at 138 and the data from 142.
    ASSERT_EQ(sent[0].size(), 142u + data.size() + 1u) << "142 + n bytes, n counting the zero";
    EXPECT_EQ(LE32(sent[0], 6), 0u) << "target";
    EXPECT_EQ(sent[0].substr(10, 11), "resetflagHP");
    EXPECT_EQ(LE32(sent[0], 138), data.size() + 1u);
    EXPECT_EQ(sent[0].substr(142), data + std::string(1, '\0'));

    // Without a flag in the scene the button asks nothing.
    m_box->Close();
    // The box was closed just before, so if it is visible after the next tap, that tap opened it.
    // The frame in between lets the page run once without the flag.
    m_scene->DeleteShape(m_flag->GetType(), static_cast<int>(m_flag->GetID()));
    Tick(16);
    TapAt(hud::Rect(m_page, 1002));
    EXPECT_FALSE(m_box->IsVisible());
}

TEST_F(GuardPageTest, ScoreRowsSkipBadElementsAndDrawTheirDividers)
{
    // A row takes its name from the player in the scene and not from the JSON, so both allies must
    // exist before InitData runs.
    AddOpponent(5001, 20.0f)->SetName("ally-a");
    AddOpponent(5002, 22.0f)->SetName("ally-b");
    m_main->SetName("me");
    // A null document and an empty list both return 0, the same result as a fill that breaks off.
    EXPECT_EQ(m_score->InitData(nullptr), 0);
    EXPECT_EQ(m_score->InitData(Json("{\"huntbeast\":[]}")), 0);
    // Elements without an id, with id 0 or a text id, of a player not in the
    // scene, with a count that is no number, or not objects are skipped; the
    // other three rows stay in order.
    const char* list = "{\"huntbeast\":[null, 7, {\"killnum\":1,\"dps\":1}, {\"playerid\":0,\"killnum\":1,\"dps\":1},"
                       "{\"playerid\":\"5001\",\"killnum\":1,\"dps\":1}, {\"playerid\":9999,\"killnum\":1,\"dps\":1},"
                       "{\"playerid\":5001.7,\"killnum\":12345,\"dps\":0.5},"
                       "{\"playerid\":4242,\"killnum\":3,\"dps\":1234567},"
                       "{\"playerid\":5002,\"killnum\":\"lots\",\"dps\":99},"
                       "{\"playerid\":5002,\"killnum\":-4,\"dps\":99}]}";
    // Ten elements leave three rows. The id 5001.7 loses its fraction and finds ally-a, whose
    // damage of 0.5 reads as 0. Player 5002 appears twice: the text count is skipped, and the
    // count of -4 is kept but shown as 0.
    ASSERT_EQ(m_score->InitData(Json(list)), 1);
    ASSERT_EQ(m_score->m_vRows.size(), 3u);
    EXPECT_EQ(m_score->m_vRows[0].strName, "ally-a");
    EXPECT_EQ(m_score->m_vRows[0].strKill, Formatted(30638, "12,345"));
    EXPECT_EQ(m_score->m_vRows[0].strDamage, Formatted(30637, "0"));
    // The row with id 4242 is the main player's, and its damage is also written to the separate
    // own line.
    EXPECT_TRUE(m_score->m_vRows[1].bMine);
    EXPECT_EQ(m_score->m_strOwnDamage, Formatted(30636, "1,234,567"));
    EXPECT_EQ(m_score->m_vRows[2].strKill, Formatted(30638, "0")) << "below 1 reads as 0";

    // The argument is the display time in seconds. One 16 ms frame is run first so that the page
    // has been drawn before its dividers are counted, then 3,000 ms more carry it past its end.
    m_score->Open(3);
    Tick(16);
    ASSERT_TRUE(m_score->IsVisible());
    EXPECT_EQ(m_score->m_nDividers, 4) << "three rows, four dividers";
    Tick(3000);
    EXPECT_FALSE(m_score->IsVisible()) << "closed by its own countdown";

    // Without the main player the own line keeps its text; an element without
    // "dps" ends the fill with 0 and keeps the rows before it.
    ASSERT_EQ(m_score->InitData(Json("{\"huntbeast\":[{\"playerid\":5002,\"killnum\":1,\"dps\":2},"
                                     "{\"playerid\":5001,\"killnum\":1},{\"playerid\":4242,\"killnum\":1,\"dps\":5}]}")),
              0);
    // The count is 1 and not 4, so a new fill drops the earlier rows. The main player stands
    // third, after the element that ends the fill, so the own line still holds the text from the
    // fill before.
    EXPECT_EQ(m_score->m_vRows.size(), 1u);
    EXPECT_EQ(m_score->m_strOwnDamage, Formatted(30636, "1,234,567"));
}

// ---------------------------------------------------------------- limit-kill

const char* const kCaves =
    "caves\n"
    "ID,killstar,sceneid,NameID,RecommendedForce,OpenLevel,BackdropPath,paygold,PayEnergy,Output\n"
    "1,1,1401,197910,100,10,,100,10,sword_01#1@potion_hp#3\n"
    "2,2,1402,197911,200,30,,100,10,armor_01#1#2@potion_hp#3@money\n"
    "3,3,0,197912,300,20,,100,10,\n";

// Fixture for the entry page. Tests install their own cave table first and then call OpenAt,
// because the caves are read and the default is chosen on opening.
class LimitKillTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_page = m_pInterface->GetLimitKillPage();
    }
    void TearDown() override
    {
        m_page->Close();
        ShopPageTest::TearDown();
    }
    // Sets everything the page depends on before opening it: level, VIP level, entries used, gold
    // and energy. Closing first lets loops reopen it with new values. Commands and prompts are
    // forgotten last, so a test sees only what its own taps cause.
    void OpenAt(int level, unsigned int vip, int used, uint32_t gold, int vit)
    {
        m_main->SetLevel(level);
        m_main->GetPlayerProperty().viplevel = vip;
        m_main->GetPlayerProperty().gold = gold;
        m_main->SaveVarInt("ENTER_HUNTBEAST", used);
        m_main->SaveVarInt("VIT_POINT", vit);
        m_page->Close();
        m_page->Open();
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
        ForgetSent();
        ForgetPrompts();
    }
    CLimitKill* m_page = nullptr;
};

TEST_F(LimitKillTest, WithoutAVipTableTheLimitIsOne)
{
    // The table has a title line but no column line or rows, and the assertion below confirms that
    // this counts as no table at all before the fallback of 1 is tested.
    SampleTablesOverride tables(Files("viplist.csv", "vip levels\n"));
    ASSERT_EQ(GetVipListTable(), nullptr);
    EXPECT_EQ(m_page->GetCrazyKillCount(), 1);
}

TEST_F(LimitKillTest, CavesSortByStarsAndTheRunningLevelPicksTheDefault)
{
    SampleTablesOverride tables(Files("starhuntbeast.csv", kCaves));
    // Level 25 reaches only the first cave. The opening levels in star order are 10, 30 and 20,
    // whose running maximum is 10, 30, 30. Cave 3 alone would admit level 25, but cave 2 before it
    // holds it back.
    OpenAt(25, 3, 2, 1000, 50);
    ASSERT_EQ(m_page->m_vCaves.size(), 3u);
    EXPECT_EQ(m_page->m_vCaves[0].OpenLevel, 10u);
    EXPECT_EQ(m_page->m_vCaves[1].OpenLevel, 30u);
    EXPECT_EQ(m_page->m_vCaves[2].OpenLevel, 20u);
    EXPECT_EQ(m_page->m_nSelected, 0) << "the running maximum 30 blocks the later caves";
    // Outputs: a three-piece item and a bare key are skipped.
    const auto& out = m_page->m_vCaves[1].vOutput;
    // The output text splits at \"@\" into three entries. \"armor_01#1#2\" has three pieces and
    // \"money\" one, so only \"potion_hp#3\", a key with a count, remains.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].strKey, "potion_hp");
    EXPECT_EQ(out[0].nCount, 3);
    // VIP 3 allows 5 a day; 2 used: the cost line shows 100 × 3.
    EXPECT_EQ(m_page->GetCrazyKillCount(), 5);
    EXPECT_EQ(m_page->ShownGoldCost(), 300u);
    EXPECT_EQ(ControlText(m_page, 1005), Formatted(40071, 2, 5));
}

TEST_F(LimitKillTest, EntryChecksTheLimitTheCaveGoldAndEnergyInOrder)
{
    SampleTablesOverride tables(Files("starhuntbeast.csv", kCaves));
    // Each refusing case breaks one condition and meets the others: 5 entries used of the 5 that
    // VIP 3 allows, cave 3 with scene id 0, 99 gold against a paygold of 100, and 9 energy against
    // a PayEnergy of 10.
    struct Case {
        const char* what;
        int used;
        int selected;
        uint32_t gold;
        int vit;
        int box;        // text of the box shown, 0: none
        int notice;     // prompt text, 0: none
        bool sent;
    } cases[] = {
        {"limit reached", 5, 0, 1000, 50, 40105, 0, false},
        {"cave without a scene", 0, 2, 1000, 50, 0, 22220, false},
        {"gold below paygold (not the 300 shown)", 2, 0, 99, 50, 180371, 0, false},
        {"gold equal to paygold enters", 2, 0, 100, 50, 0, 0, true},
        {"energy short", 0, 0, 1000, 9, 0, 40121, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level 40 is above the highest opening level, 30, so no case is refused because of the
        // level.
        OpenAt(40, 3, c.used, c.gold, c.vit);
        // The selection is set after opening, since opening picks its own default.
        m_page->m_nSelected = c.selected;
        m_box->Close();
        // The remembered cave is cleared so that a value from the previous case cannot pass for
        // this one's. An accepted entry stores the cave's position counted from 1, so selection 0
        // is kept as 1.
        m_pInterface->GetEssentialInformation()->m_nLimitKillCave = 0;
        TapAt(hud::Rect(m_page, 1012));
        EXPECT_EQ(m_box->IsVisible(), c.box != 0);
        if (c.box) {
            EXPECT_EQ(m_box->m_strText, Text(c.box));
        }
        if (c.notice) {
            EXPECT_TRUE(Prompted(c.notice));
        }
        EXPECT_EQ(SentText("s_payhuntbeast"), c.sent);
        EXPECT_EQ(m_pInterface->GetEssentialInformation()->m_nLimitKillCave, c.sent ? c.selected + 1 : 0);
        EXPECT_TRUE(m_page->IsVisible()) << "entering keeps the page open";
    }
}

TEST_F(LimitKillTest, ThreeCavesDoNotScrollFourDo)
{
    // The fourth row is appended to the same table, so the number of caves is the only difference
    // between the cases.
    const struct {
        std::string table;
        size_t caves;
        bool scrolls;
    } cases[] = {{kCaves, 3, false}, {std::string(kCaves) + "4,4,1404,197913,400,1,,100,10,\n", 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caves);
        // The override lives for one pass of the loop, so the next case starts without this table.
        SampleTablesOverride tables(Files("starhuntbeast.csv", c.table));
        OpenAt(40, 3, 0, 1000, 50);
        ASSERT_EQ(m_page->m_vCaves.size(), c.caves);
        const RECTF row = hud::Rect(m_page, 2000);
        const float y = (row.top + row.bottom) / 2.0f;
        // The finger moves 100 to the left. Press, move and release each get a frame of their own,
        // so the page sees them as separate steps of a drag.
        PressAt(row.right - 20.0f, y);
        Tick(16);
        DragTo(row.right - 120.0f, y);
        Tick(16);
        ReleaseAt(row.right - 120.0f, y);
        Tick(16);
        if (c.scrolls) {
            EXPECT_GT(m_page->m_caveScroll.fOffset, 0.0f) << "four caves scroll";
            // With room for three cards, a fourth leaves one card to reveal, so the offset may not
            // exceed one card pitch.
            EXPECT_LE(m_page->m_caveScroll.fOffset, m_page->m_fCardPitch);
        } else {
            EXPECT_EQ(m_page->m_caveScroll.fOffset, 0.0f) << "three caves stay put";
        }
    }
}

// A cave's backdrop is loaded only from a plain path under the resource folder.
TEST_F(LimitKillTest, AnOutputTapOpensTheLookUpOfTheCellUnderTheFinger)
{
    std::vector<CLimitKill::OUTPUTGOODS> out(3);
    out[0].strKey = "shengmingjinghua";
    out[1].strKey = "exp";
    out[2].strKey = "shengmingjinghua";
    // The values stand for left, right, top and bottom: a cell 60 wide from x 100 and 60 high from
    // y 100. Scrolled by 50, cell 1 covers x 50 to 110 and cell 2 covers 140 to 200, so 120 falls
    // between them and 190 hits \"exp\".
    const RECTF cell{100.0f, 160.0f, 100.0f, 160.0f};
    // Cells 90 apart, scrolled 50 to the left: the second spans 140-200.
    EXPECT_FALSE(CLimitKill::TapOutput(m_page, out, cell, 90.0f, 50.0f, 120.0f, 130.0f)) << "the gap after cell 1";
    EXPECT_FALSE(m_pInterface->GetSeekGoodsLockPage2()->IsVisible());
    EXPECT_TRUE(CLimitKill::TapOutput(m_page, out, cell, 90.0f, 50.0f, 190.0f, 130.0f));
    CSeekGoodsLockPage2* lookUp = m_pInterface->GetSeekGoodsLockPage2();
    EXPECT_TRUE(lookUp->IsVisible());
    EXPECT_EQ(lookUp->m_strGoodsName, "exp");
    // The fixture closes only the limit-kill page, so the look-up page opened here is closed by
    // the test.
    lookUp->Close();
}

TEST_F(LimitKillTest, BackdropPathsLeavingTheResourceFolderAreRefused)
{
    SampleTablesOverride tables(Files("starhuntbeast.csv",
                                      "caves\nID,killstar,sceneid,NameID,RecommendedForce,OpenLevel,BackdropPath,paygold,"
                                      "PayEnergy,Output\n"
                                      "1,1,1401,197910,100,10,interfacetexture/beijing_3.jpg,100,10,\n"
                                      "2,2,1402,197911,200,10,../assets/interfacetexture/beijing_3.jpg,100,10,\n"));
    // The capture surrounds the opening because that is when the backdrops are loaded and the
    // refusal is printed. The refused cave stays in the list, only without a picture.
    std::string printed = CaptureConsole([&] { OpenAt(40, 3, 0, 1000, 50); });
    ASSERT_EQ(m_page->m_vCaves.size(), 2u);
    EXPECT_NE(m_page->m_vCaves[0].hBackdrop, 0u);
    EXPECT_EQ(m_page->m_vCaves[1].hBackdrop, 0u) << "the same picture through \"..\"";
    EXPECT_NE(printed.find("limit kill: cave 2 backdrop path refused"), std::string::npos) << printed;
}

// ---------------------------------------------------------------- world map

// Regions of the test: map 1 at (300, 300) entering 1114 with badge 1, map 2
// under the same square entering 1115 (opened by task 900), map 3 at (600, 150)
// opened by level 20 entering 1116 without a badge.
std::string Regions(int width, int height, int task, int level2)
{
    // The last row is not a region. Its id is the design area, 960 × 640 = 614400, and its next
    // two columns carry the size of the painting.
    return "regions\nID,MAPWID,MAPHID,MAPPICPATH,OPEN_BY_TASKID,OPEN_BY_LEVEL,X_POS_960_640,Y_POS_960_640,"
           "TOUCH_INTO_SCENE,SHOW_INDEX_ID\n"
           "1,,,interfacetexture/worldmap_1.png,0,0,300,300,1114,1\n"
           "2,,,interfacetexture/worldmap_2.png," + std::to_string(task) + "," + std::to_string(level2) +
           ",300,300,1115,2\n"
           "3,,,../../etc/passwd,0,20,600,150,1116,0\n"
           "614400," + std::to_string(width) + "," + std::to_string(height) + ",,,,,,,\n";
}

// Fixture for the world map. Region tables are overridden in each test, while scene ids are
// resolved through the sample scene configuration loaded in SetUp.
class WorldMapTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_page = m_pInterface->GetWorldMapPage();
        // Other suites load scene files of their own; the regions are the sample maps.
        ASSERT_EQ(SceneConfigMgr::GetInstance()->loadfile("data/sceneconfig.xml"), 1);
        // The painting's size is found in the row whose id is this product, so with another design
        // size the test tables would not match.
        ASSERT_EQ(vx::graphics::GetDesignWidth() * vx::graphics::GetDesignHeight(), 614400u);
        // The scene request is sent at most once in ten seconds.
        Tick(10001);
    }
    void TearDown() override
    {
        m_page->Close();
        ShopPageTest::TearDown();
    }
    // Closes and reopens the page so that the regions and offsets are worked out anew. A guided
    // scene must be set before Open, which uses it up; the default of -1 leaves it unset.
    void OpenMap(int nMapID, int nGuidedScene = -1)
    {
        m_page->Close();
        if (nGuidedScene >= 0) m_page->SetCurGuideFigehtBgeinSceneId(nGuidedScene);
        m_page->Open(nMapID);
        Tick(16);
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
        ForgetSent();
    }
    // The scene ids the client asked for (1/63).
    std::vector<uint32_t> Requested()
    {
        std::vector<uint32_t> ids;
        // The scene id is read as four little-endian bytes from byte 10 of the command.
        for (const std::string& c : SentOf(63)) ids.push_back(LE32(c, 10));
        return ids;
    }
    // The design point of a painting point.
    void ToScreen(float px, float py, float* x, float* y)
    {
        // Adds the painting's current offset to the corner of the map area. The offset changes
        // with opening and dragging, so the result holds only until the next move.
        const RECTF area = hud::Rect(m_page->m_pMapArea);
        *x = area.left + m_page->m_fOffsetX + px;
        *y = area.top + m_page->m_fOffsetY + py;
    }
    CWorldMapPage* m_page = nullptr;
};

TEST_F(WorldMapTest, RegionsOpenByTaskOrLevelAndRefusePathsOutsideTheRoots)
{
    SampleTablesOverride tables(Files("mapinworldmapinfo.csv", Regions(1440, 950, 900, 5)));
    struct Case {
        int state;  // main task 900's state
        bool open;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        m_main->GetMainTask() = taskItem{900, 0, c.state, 0, 1};
        // Level 30 is above the 5 that region 2 asks for, so the closed states show that the task
        // alone decides. It also opens map 3, which needs level 20.
        m_main->SetLevel(30);
        OpenMap(1);
        EXPECT_EQ(m_page->m_mapInfo.count(2), c.open ? 1u : 0u) << "with a task the level does not count";
    }
    // Map 3 opens by level 20; its path leaves the resource roots and is never loaded.
    ASSERT_EQ(m_page->m_mapInfo.count(3), 1u);
    EXPECT_EQ(m_page->m_mapInfo[3].hPicture, 0u);
    // A refused path is cleared while the region itself stays in the list, so a missing picture
    // does not close a map.
    EXPECT_TRUE(m_page->m_mapInfo[3].strPicPath.empty());
    m_main->SetLevel(19);
    OpenMap(1);
    EXPECT_EQ(m_page->m_mapInfo.count(3), 0u);
}

TEST_F(WorldMapTest, ShortReleasesTapTheLowerMapAndLongOnesOnlyDrag)
{
    // Task 0 and level 0 leave region 2 open without a condition. Both regions at (300, 300) are
    // then present, and the tap has to choose between them.
    SampleTablesOverride tables(Files("mapinworldmapinfo.csv", Regions(1440, 950, 0, 0)));
    struct Case {
        float dx;
        bool tap;
    } cases[] = {{29.0f, true}, {30.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // The first case sends a scene request, so the ten-second pause must pass again before the
        // next case; otherwise a missing request would prove nothing.
        Tick(10001);
        // Opening on map 3 puts the x offset at 440 - 600 - 64 = -224. That lies between the
        // limits 880 - 1440 = -560 and 0, so a drag of 30 moves the painting by its full length.
        OpenMap(3);
        float x = 0.0f, y = 0.0f;
        ToScreen(360.0f, 360.0f, &x, &y);
        const float before = m_page->m_fOffsetX;
        PressAt(x, y);
        Tick(16);
        DragTo(x - c.dx, y);
        Tick(16);
        ReleaseAt(x - c.dx, y);
        Tick(16);
        Tick(16);
        if (c.tap) {
            EXPECT_EQ(Requested(), std::vector<uint32_t>{1114u}) << "overlapping regions: the lower map id takes it";
            EXPECT_FALSE(m_page->IsVisible());
        } else {
            EXPECT_TRUE(Requested().empty());
            EXPECT_TRUE(m_page->IsVisible());
            EXPECT_FLOAT_EQ(m_page->m_fOffsetX, before - c.dx) << "the painting followed the finger";
            // -1 means that no tap is waiting to be handled.
            EXPECT_EQ(m_page->m_fTapX, -1.0f);
        }
    }
    // A tap beside every region is dropped: dragging a region under it later enters nothing.
    Tick(10001);
    OpenMap(3);
    const RECTF area = hud::Rect(m_page->m_pMapArea);
    // With the offset at -224, this point is at x 875 + 224 = 1099 on the painting, far to the
    // right of the regions at 300 and 600.
    PressAt(area.right - 5.0f, area.top + 5.0f);
    Tick(16);
    ReleaseAt(area.right - 5.0f, area.top + 5.0f);
    Tick(16);
    EXPECT_EQ(m_page->m_fTapX, -1.0f);
    EXPECT_TRUE(Requested().empty());
}

TEST_F(WorldMapTest, OffsetsClampAndAWideAreaEndsAtThePositiveDifference)
{
    {
        SampleTablesOverride tables(Files("mapinworldmapinfo.csv", Regions(1440, 950, 0, 0)));
        OpenMap(1);
        // 880 x 540 area: map 1 at (300, 300) centres to (76, -94); x clamps to 0.
        EXPECT_EQ(m_page->m_fOffsetX, 0.0f);
        // Half the area's height is 270, and 270 - 300 - 64 = -94. This lies between 540 - 950 =
        // -410 and 0, so unlike x it is not clamped.
        EXPECT_EQ(m_page->m_fOffsetY, -94.0f);
    }
    SampleTablesOverride tables(Files("mapinworldmapinfo.csv", Regions(600, 400, 0, 0)));
    // Here the painting is smaller than the area, so both differences are positive, 880 - 600 =
    // 280 and 540 - 400 = 140, and they replace the centred values 76 and -94.
    OpenMap(1);
    EXPECT_EQ(m_page->m_fOffsetX, 280.0f) << "880 - 600: the painting's right edge meets the area's";
    EXPECT_EQ(m_page->m_fOffsetY, 140.0f);
}

// The painting covers the map area and the frame the band round it: nothing
// drawn before the page (the town and its HUD) shows through the page.
TEST_F(WorldMapTest, ThePaintingAndItsFrameCoverThePage)
{
    SampleTablesOverride tables(Files("mapinworldmapinfo.csv", Regions(1440, 950, 0, 0)));
    OpenMap(1);
    // Both frame pictures must have loaded, or the band checks below would fail for a missing file
    // and not for a gap in the layout.
    ASSERT_NE(m_page->m_hLeft, 0u);
    ASSERT_NE(m_page->m_hRight, 0u);
    // Magenta serves as the marker for uncovered pixels. The clear colour is set back to black at
    // once because it is GL state that later drawing would inherit.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Only this page is rendered, so no other page can cover a gap and hide it from the check.
    m_page->Render();
    const RECTF area = hud::Rect(m_page->m_pMapArea);
    const RECTF page = *m_page->GetRect();
    const float midY = (page.top + page.bottom) / 2.0f;
    // Design y grows upwards here: the points near a rectangle's top value are the lower ones on
    // the screen.
    const struct {
        const char* where;
        float x, y;
    } points[] = {{"map's lower left", area.left + 6.0f, area.top + 6.0f},
                  {"map's upper right", area.right - 6.0f, area.bottom - 6.0f},
                  {"map's middle", (area.left + area.right) / 2.0f, (area.top + area.bottom) / 2.0f - 90.0f},
                  {"frame's left band", page.left + 12.0f, midY},
                  {"frame's right band", page.right - 12.0f, midY},
                  {"frame's lower band", page.left + 100.0f, page.top + 12.0f},
                  {"frame's upper band", page.left + 100.0f, page.bottom - 24.0f},
                  {"frame's upper corner", page.right - 6.0f, page.bottom - 30.0f}};
    for (const auto& pt : points) {
        int px, py;
        DesignToWindowPixel(pt.x, pt.y, &px, &py);
        // The row is flipped because the window pixel and readPixel count rows from opposite ends.
        const Rgba c = GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
        // The test asks for nearly magenta and not the exact colour, so a pixel blended slightly
        // with its surroundings still counts as uncovered.
        EXPECT_FALSE(c.r > 200 && c.g < 60 && c.b > 200) << pt.where << ": the clear colour shows through, " << c;
    }
}

TEST_F(WorldMapTest, AGuidedSceneCentresOnceAndThePinFollowsTheCurrentMap)
{
    SampleTablesOverride tables(Files("mapinworldmapinfo.csv", Regions(1440, 950, 0, 0)));
    SceneConfig* pConfig = SceneConfigMgr::GetInstance()->getSceneConfig(3001, ESCENELEVEL_EASY);
    ASSERT_NE(pConfig, nullptr);
    // Scene 3001 must belong to map 3, otherwise the guided opening could not be told apart from
    // the passed map 1.
    ASSERT_EQ(pConfig->mapid, 3);
    OpenMap(1, 3001);
    EXPECT_EQ(m_page->m_nCurMapID, 3) << "the guided scene's map wins over the passed one";
    // 440 is half of the 880 wide area, 600 is map 3's x position and 64 the same shift that
    // applies to map 1. The result, -224, needs no clamping.
    EXPECT_EQ(m_page->m_fOffsetX, 440.0f - 600.0f - 64.0f) << "centred on map 3";
    // Opening resets the guided scene to -1, which is why the next plain opening follows its
    // argument again.
    EXPECT_EQ(m_page->m_nGuideSceneID, -1);
    EXPECT_FALSE(m_page->m_bPinDrawn) << "map 3's picture is refused, so no pin";
    OpenMap(1);
    EXPECT_EQ(m_page->m_nCurMapID, 1) << "a second opening uses the passed map again";
    EXPECT_TRUE(m_page->m_bPinDrawn);
    EXPECT_EQ(m_page->m_nPlayerIcon, 13) << "occupation 1";
    // The regions' pictures are freed when the list is rebuilt and when the page closes.
    const unsigned int h = m_page->m_mapInfo[1].hPicture;
    // A picture must be loaded at this point, or the zero handle after closing would say nothing
    // about its release.
    ASSERT_NE(h, 0u);
    m_page->Close();
    EXPECT_EQ(m_page->m_mapInfo[1].hPicture, 0u);
    EXPECT_EQ(m_page->m_hLeft, 0u);
}

}  // namespace
