// The role page's whole-set equipment bonus (tiers, look-up, the main
// player's final values) and its equipment description panel (lines, power
// digits, gem sums, slide, list clamp) on a layout of the panel's controls.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "TempDir.h"
#include "interface/hud/HudDraw.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/items/ItemsPageTest.h"
#include "platform/CCFileUtils.h"
#include "vxGraphics/vxGraphics.h"

namespace {

using Tier = CFreshRoleAttributePage::tagAllEquipUpgradeOrStarAddPro;

// A percentage column holds the whole factor, with 100 for no change: 110 becomes +10 and 105
// becomes +5. The first two rows have no usable level, and their attack of 999 would stand out if
// they were taken as tiers.
const char* const kTiers =
    "tiers\n"
    "ID,upgradelevel,levellimit,attack,attack_per,hprecover,mprecover,hp,hp_per\n"
    "0,0,0,999,0,0,0,0,0\n"
    "1,,0,999,0,0,0,0,0\n"
    "5,5,10,0,100,0,0,0,0\n"
    "10,10,10,0,110,0,0,0,0\n"
    "15,15,10,50,0,150,0,0,105\n";
const char* const kStars = "stars\nID,upstar,levellimit,hp\n3,3,1,40\n";

class RoleSetBonusTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        // The sample tables must be in place before the load below, because the page keeps the
        // tiers it reads in its own maps and does not follow a later change of table.
        m_tables = std::make_unique<SampleTablesOverride>(
            std::vector<std::pair<std::string, std::string>>{{"extraupgrade.csv", kTiers}, {"extraupstar.csv", kStars}});
        m_role = m_pInterface->GetFreshRoleAttributePage();
        m_role->LoadAllEquipUpgradeOrStarAddProTable();
    }
    void TearDown() override
    {
        // The override goes first, so that the reload reads the ordinary tables. The other way
        // round, the sample tiers would stay in the interface's page after the test.
        m_tables.reset();
        m_role->LoadAllEquipUpgradeOrStarAddProTable();
        ItemsPageTest::TearDown();
    }
    // Flattens each addition to property, value and percentage, so that a whole tier can be
    // compared in one line.
    static std::vector<std::vector<int>> Additions(const Tier& t)
    {
        std::vector<std::vector<int>> v;
        for (const auto& a : t.vAdditions) v.push_back({a.nProperty, a.nValue, a.nPercent});
        return v;
    }
    std::unique_ptr<SampleTablesOverride> m_tables;
    CFreshRoleAttributePage* m_role = nullptr;
};

TEST_F(RoleSetBonusTest, TiersAndLookUp)
{
    // Rows with level 0 or empty are no tiers; attack 0/100 adds nothing,
    // 0/110 a percentage only, 50/0 a flat amount with -100; recovery has no percentage.
    ASSERT_EQ(m_role->m_mapUpgradeTiers.size(), 3u);
    EXPECT_TRUE(Additions(m_role->m_mapUpgradeTiers[5]).empty());
    EXPECT_EQ(Additions(m_role->m_mapUpgradeTiers[10]), (std::vector<std::vector<int>>{{300, 0, 10}}));
    // The three entries are attack, hp and hp recovery. Attack has a value but a factor of 0, and
    // 0 - 100 gives -100, which must not be applied as a loss. Hp comes before recovery although
    // the table has those columns the other way round.
    EXPECT_EQ(Additions(m_role->m_mapUpgradeTiers[15]),
              (std::vector<std::vector<int>>{{300, 50, -100}, {311, 0, 5}, {313, 150, 0}}));
    ASSERT_EQ(m_role->m_mapStarTiers.size(), 1u);
    EXPECT_EQ(m_role->m_mapStarTiers[3].nLevelLimit, 1);

    // With tiers at 5, 10 and 15, level 12 reaches 10 and looks ahead to 15. Level 3 reaches none,
    // but the call still succeeds and hands back tier 5 with the flag false, so a caller has to
    // look at the flag before applying the tier. A role of level 9 is under the limit of 10 and
    // gets nothing.
    struct Case {
        const char* what;
        int roleLevel, level;
        bool result, flag;
        int reached, next;  // tier levels, 0 for empty additions expected
        size_t nextAdditions;
    } cases[] = {
        {"between tiers", 30, 12, true, true, 10, 15, 3},
        {"above the last tier: no next", 30, 20, true, true, 15, -1, 0},
        {"below the lowest tier: that tier, flag false", 30, 3, true, false, 5, 10, 1},
        {"role under the lowest limit", 9, 12, false, false, -1, -1, 0},
    };
    for (const Case& c : cases) {
        m_main->SetLevel(c.roleLevel);
        Tier reached, next;
        // Both tiers start with four leftover additions and the flag with the wrong value, so an
        // output that the look-up forgets to clear or set is noticed.
        reached.vAdditions.resize(4);
        next.vAdditions.resize(4);
        bool bFlag = !c.flag;
        EXPECT_EQ(m_role->GetAllEquipUpgradeAddProByLevel(c.level, reached, next, bFlag), c.result) << c.what;
        EXPECT_EQ(bFlag, c.flag) << c.what;
        if (c.reached > 0) {
            EXPECT_EQ(reached.nLevel, c.reached) << c.what;
        } else {
            EXPECT_TRUE(reached.vAdditions.empty()) << c.what;
        }
        if (c.next > 0) {
            EXPECT_EQ(next.nLevel, c.next) << c.what;
        }
        EXPECT_EQ(next.vAdditions.size(), c.nextAdditions) << c.what;
    }
}

TEST_F(RoleSetBonusTest, MainPlayerGetsTheReachedTier)
{
    m_main->SetLevel(30);
    m_main->SaveVarInt("PLAYER_ATTACK", 1000);
    m_main->SaveVarInt("PLAYER_HP", 2000);
    m_main->SaveVarInt("PLAYER_HPRECOVER", 10);
    for (int pos = 1; pos <= 6; ++pos) {
        // The six items have levels 16 to 21, all above the highest tier, so only their number can
        // be the reason for the missing bonus.
        Goods("worn-" + std::to_string(pos), "sword_01", {{EGP_GOODSLEVEL, 15 + pos}}, pos);
    }
    m_main->UpdatePlayerFinalProperty();
    EXPECT_EQ(m_main->GetPlayerFinalProperty().attack, 1000u) << "six worn items are not a whole set";
    Goods("worn-7", "sword_01", {{EGP_GOODSLEVEL, 12}}, 7);
    m_main->UpdatePlayerFinalProperty();
    EXPECT_EQ(m_main->GetPlayerFinalProperty().attack, 1100u) << "lowest level 12: tier 10, +10 %";
    // Tier 10 has no hp addition. The unchanged 2000 also shows that the 40 hp from the star table
    // is not added here.
    EXPECT_EQ(m_main->GetPlayerFinalProperty().hp, 2000u);
    m_main->GetGoodsByPosInEquip(7)->setEGP(EGP_GOODSLEVEL, 15);
    // The lowest level is now 15, as the other six items are higher. The tiers do not add up:
    // attack is 1000 + 50, without the 10 % of tier 10. Hp is 2000 * 1.05 and recovery 10 + 150.
    m_main->UpdatePlayerFinalProperty();
    EXPECT_EQ(m_main->GetPlayerFinalProperty().attack, 1050u) << "tier 15: flat 50, no percentage";
    EXPECT_EQ(m_main->GetPlayerFinalProperty().hp, 2100u) << "+5 %";
    EXPECT_EQ(m_main->GetPlayerFinalProperty().hprecover, 160u) << "recovery adds its value only";
}

// ---- Description panel ----

const char* const kPanelLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<Dialog text="" style="" rect="0,0,960,640" image_rect="" imagesetID="0" fontID="0">
<Control>
<Static id="6000" text="" style="HWS_VISIBLE," rect="560,40,380,560" imagesetID="0" fontID="0"/>
<Static id="6001" text="" style="HWS_VISIBLE," rect="570,50,40,40" imagesetID="0" fontID="0"/>
<Static id="6002" text="" style="HWS_VISIBLE," rect="580,200,340,300" imagesetID="0" fontID="0"/>
<Static id="6003" text="" style="HWS_VISIBLE," rect="600,520,60,60" imagesetID="0" fontID="0"/>
<Static id="6004" text="" style="HWS_VISIBLE," rect="700,520,60,60" imagesetID="0" fontID="0"/>
<Static id="6005" text="" style="HWS_VISIBLE," rect="800,520,60,60" imagesetID="0" fontID="0"/>
<Static id="6007" text="" style="HWS_VISIBLE," rect="580,60,80,80" imagesetID="0" fontID="0"/>
<Static id="6008" text="" style="HWS_VISIBLE," rect="680,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6009" text="" style="HWS_VISIBLE," rect="720,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6010" text="" style="HWS_VISIBLE," rect="760,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6011" text="" style="HWS_VISIBLE," rect="800,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6012" text="" style="HWS_VISIBLE," rect="840,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6013" text="" style="HWS_VISIBLE," rect="880,60,40,40" imagesetID="0" fontID="0"/>
<Static id="6014" text="" style="HWS_VISIBLE," rect="680,110,240,40" imagesetID="0" fontID="0"/>
<Static id="6015" text="" style="HWS_VISIBLE," rect="900,40,40,40" imagesetID="0" fontID="0"/>
<Static id="6016" text="" style="HWS_VISIBLE," rect="580,200,340,50" imagesetID="0" fontID="0"/>
</Control>
</Dialog>
)";

// Uses a page of its own, created from a layout in a temporary folder, so the tests can move
// controls and set panel states without disturbing the interface's role page.
class RolePanelTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        // The layout goes into the folder named after the design size, so the path is built from
        // the current width and height instead of being fixed.
        const std::string strFile = "interface/" + std::to_string(vx::graphics::GetDesignWidth()) + "x" +
                                    std::to_string(vx::graphics::GetDesignHeight()) + "/rolepaneltest.xml";
        ASSERT_TRUE(m_dir.write(strFile, kPanelLayout));
        cc::CCFileUtils* pFiles = cc::CCFileUtils::sharedFileUtils();
        m_saved = pFiles->getSearchPaths();
        // The temporary folder comes first so that the test layout is found there. The usual
        // folders stay behind it because the page still needs its other files. The search paths
        // are shared, so the old list is kept for TearDown.
        std::vector<std::string> paths{m_dir.folder()};
        paths.insert(paths.end(), m_saved.begin(), m_saved.end());
        pFiles->setSearchPaths(paths);
        m_page = std::make_unique<CFreshRoleAttributePage>();
        ASSERT_TRUE(m_page->Create("rolepaneltest.xml"));
        // After this the controls stand half a design width to the right of their home places and
        // are hidden, which is the closed panel the slide test starts from.
        m_page->ClntrolsReset();
        // Fixed texts let the tests compare whole lines. The formats also show what the page adds
        // itself: the one for critical damage has no percent sign, yet the finished line ends in
        // one.
        SetString(11904, "Power");
        SetString(11912, "Cap %d");
        SetString(11914, "Atk %d");
        SetString(11929, " (+%d)");
        SetString(11915, "Def %d");
        SetString(40430, "Crit dmg %.1f");
    }
    void TearDown() override
    {
        m_tables.reset();
        // The texture number is stored in the page, so it has to be read and deleted while the
        // page still exists.
        vx::graphics::DeleteTexture(m_page->m_nNamePlateTexture);
        m_page->Destroy();
        m_page.reset();
        cc::CCFileUtils::sharedFileUtils()->setSearchPaths(m_saved);
        ItemsPageTest::TearDown();
    }
    // The description as plain text. A line of type 3 is a separator and has no text worth
    // comparing, so it is written as "--".
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> v;
        for (const auto& d : m_page->m_vDesc) v.push_back(d.nType == 3 ? "--" : d.strText);
        return v;
    }
    TempDir m_dir{"rolepanel"};
    std::vector<std::string> m_saved;
    std::unique_ptr<CFreshRoleAttributePage> m_page;
    std::unique_ptr<SampleTablesOverride> m_tables;
};

// Each digit is stored as 50 plus its value, lowest place first: 1230 gives 50 for the 0, then 53,
// 52 and 51. Zero still needs one digit, and a negative power is shown as zero.
TEST_F(RolePanelTest, PowerDigits)
{
    struct Case {
        int power;
        std::vector<int> digits;
    } cases[] = {{1230, {50, 53, 52, 51}}, {0, {50}}, {-5, {50}}, {7, {57}}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = "p" + std::to_string(++n);
        Goods(id, "sword_01", {{EGP_GOODS_POWER, c.power}});
        m_page->GetGoodDesc(id.c_str());
        EXPECT_EQ(m_page->m_vPowerDigits, c.digits) << c.power;
        ASSERT_GE(m_page->m_vDesc.size(), 2u);
        EXPECT_EQ(m_page->m_vDesc[0].nType, 2);
        EXPECT_EQ(m_page->m_vDesc[0].strText, "Power");
    }
    // An unknown uuid keeps the lines.
    const auto before = Lines();
    m_page->GetGoodDesc("nobody");
    m_page->GetGoodDesc(nullptr);
    EXPECT_EQ(Lines(), before);
}

TEST_F(RolePanelTest, BaseAndGemLines)
{
    // Attack has a base of 100 and a total of 130, so the difference of 30 goes in brackets; for
    // defence both are 40 and the brackets are left out. The first two gems add up to a single
    // line of 2.5, and gem 9999 adds nothing.
    Goods("a", "sword_01",
          {{EGP_LEVELLIMIT, 30}, {EGP_BASEATTACKADD, 100}, {EGP_TOTAL_ATTACK, 130}, {EGP_BASEDEFENSEADD, 40},
           {EGP_TOTAL_DEFFENCE, 40}, {EGP_HOLE_GEM_1, 3901}, {EGP_HOLE_GEM_2, 3902}, {EGP_HOLE_GEM_3, 9999}});
    m_page->GetGoodDesc("a");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Power", "Cap 30", "--", "Atk 100 (+30)", "Def 40", "--",
                                                 "Crit dmg 2.5%"}));
    // The separators carry the section's icon: 28 above the base values at index 2, 30 above the
    // gems at index 5.
    EXPECT_EQ(m_page->m_vDesc[2].dwIconID, 28u);
    EXPECT_EQ(m_page->m_vDesc[5].dwIconID, 30u);
    EXPECT_FLOAT_EQ(m_page->m_vDesc[6].fScale, 1.0f);

    // Only negative sums: no separator, the lines still show.
    m_tables = std::make_unique<SampleTablesOverride>(std::vector<std::pair<std::string, std::string>>{
        {"inlayequipinfo.csv", "gems\nGEM,gongji,fangyu\ngem_gj_1,-5,0\ngem_gj_2,0,-3\n"}});
    // The two gems lower different attributes, so each sum gets its own line. The item has no base
    // values either, which leaves out the first separator, while the level limit is listed even at
    // 0.
    Goods("b", "sword_01", {{EGP_HOLE_GEM_1, 3501}, {EGP_HOLE_GEM_2, 3502}});
    m_page->GetGoodDesc("b");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Power", "Cap 0", "Atk -5", "Def -3"}));
}

TEST_F(RolePanelTest, SlidesInAndOut)
{
    const float fHalf = static_cast<float>(vx::graphics::GetDesignWidth()) / 2.0f;
    const RECTF home = m_page->m_mapControls[6000].rcHome;
    EXPECT_FLOAT_EQ(hud::Rect(m_page.get(), 6000).left, home.left + fHalf);
    EXPECT_EQ(m_page->m_nPanelState, -1);
    EXPECT_FALSE(m_page->GetControl(6000)->IsVisible());

    // In: 2 px per ms, home after 480 / 32 frames of 16 ms.
    for (auto& c : m_page->m_mapControls) c.second.nState = 2;
    m_page->m_nPanelState = 0;
    m_page->m_nSelectedPos = 1;
    // Gives ChangeClntrols a frame time of 16 ms, and with it a step of 32 pixels per call. The
    // loops call it directly, so the time stays the same for every step.
    Tick(16);
    int frames = 0;
    // The limit of 100 frames turns a panel that never arrives into a failed check instead of an
    // endless loop.
    while (m_page->m_nPanelState == 0 && frames < 100) {
        m_page->ChangeClntrols();
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<int>(std::ceil(fHalf / 32.0f)));
    EXPECT_EQ(m_page->m_nPanelState, 1);
    for (const auto& c : m_page->m_mapControls) {
        EXPECT_EQ(c.second.nState, 0) << c.first;
        // The last step is cut short at the home place. A distance that is not a multiple of 32
        // would otherwise leave the controls a little too far left.
        EXPECT_FLOAT_EQ(hud::Rect(m_page->GetControl(c.first)).left, c.second.rcHome.left) << c.first;
    }

    // Out: every control stops in the frame the background passes the design width + 10.
    for (auto& c : m_page->m_mapControls) c.second.nState = 1;
    m_page->m_nPanelState = 0;
    const float fOut = static_cast<float>(vx::graphics::GetDesignWidth()) + 10.0f;
    frames = 0;
    while (m_page->m_nPanelState == 0 && frames < 100) {
        m_page->ChangeClntrols();
        ++frames;
    }
    // The background starts at its home left of 560 and has to reach 970 at a design width of 960:
    // 410 / 32 is 12.8, so 13 frames.
    EXPECT_EQ(frames, static_cast<int>(std::ceil((fOut - home.left) / 32.0f)));
    EXPECT_EQ(m_page->m_nPanelState, -1);
    // Sliding out also drops the selection made above, so a closed panel no longer refers to an
    // equipment position.
    EXPECT_EQ(m_page->m_nSelectedPos, -1);
    for (const auto& c : m_page->m_mapControls) {
        EXPECT_EQ(c.second.nState, 0) << c.first;
    }
}

TEST_F(RolePanelTest, DescriptionListClampsWhenDrawn)
{
    Goods("long", "sword_01",
          {{EGP_BASEATTACKADD, 1}, {EGP_BASEDEFENSEADD, 1}, {EGP_BASEHP, 1}, {EGP_BASEMP, 1}, {EGP_BASEHIT, 1}});
    m_main->SaveVarInt("STRENGTHENING_OPEN", 1);
    m_page->GetGoodDesc("long");
    const size_t n = m_page->m_vDesc.size();
    // Power, level limit, one separator and five base values make the eight lines on which the
    // limits below rest.
    ASSERT_EQ(n, 8u);
    m_page->m_nDescVisible = 6;
    m_page->m_nSelectedPos = 1;
    m_page->m_descScroll.fOffset = 1000.0f;
    m_page->EquipmentInformationRender();
    // Eight lines with six visible leave two to scroll, at 50 pixels each, so 1000 is cut to 100.
    // The limit is applied while drawing, so an offset set from elsewhere stays out of range until
    // the next draw.
    EXPECT_FLOAT_EQ(m_page->m_descScroll.fOffset, 2.0f * 50.0f);
    m_page->m_descScroll.fOffset = -40.0f;
    m_page->EquipmentInformationRender();
    EXPECT_FLOAT_EQ(m_page->m_descScroll.fOffset, 0.0f);
    // A list that fits never moves.
    m_page->m_nDescVisible = 20;
    m_page->m_descScroll.fOffset = 33.0f;
    m_page->EquipmentInformationRender();
    // With room for 20 lines the clamp is skipped altogether, so the offset keeps its 33 and is
    // not set back to 0.
    EXPECT_FLOAT_EQ(m_page->m_descScroll.fOffset, 33.0f);
}

}  // namespace

namespace {

// The panel drawn alone over a cleared frame: pixels of a control's rectangle.
class RolePanelPixelsTest : public RolePanelTest {
protected:
    // Tick comes before the clear, since the frame it draws would otherwise cover the panel. After
    // the clear only the panel is drawn, so differences between two results come from the panel
    // alone.
    std::vector<Rgba> Draw(unsigned int nID)
    {
        Tick(16);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_page->EquipmentInformationRender();
        const RECTF rc = hud::Rect(m_page.get(), nID);
        return ReadDesignRect(rc.left, rc.top, rc.right, rc.bottom);
    }
    // Puts the controls at their home places without running the slide. Half a design width
    // further right, most of them would lie outside the screen and there would be no pixels to
    // read.
    void Home()
    {
        for (auto& c : m_page->m_mapControls) {
            m_page->GetControl(c.first)->MoveTo(static_cast<int>(c.second.rcHome.left),
                                                static_cast<int>(c.second.rcHome.top));
        }
    }
};

TEST_F(RolePanelPixelsTest, GreyTabWhileClosedAndNoIconForAnUnknownGem)
{
    Home();
    Goods("sock", "sword_01", {{EGP_HOLE_GEM_1, 3901}}, 1);
    // The selected position must match the one the item is worn at, because the panel takes its
    // item from there when it is drawn.
    m_page->m_nSelectedPos = 1;
    m_main->SaveVarInt("STRENGTHENING_OPEN", 0);
    const auto grey = Draw(6004);
    m_main->SaveVarInt("STRENGTHENING_OPEN", 1);
    const auto open = Draw(6004);
    EXPECT_GT(CountChangedPixels(grey, open), 20) << "the strengthen tab is grey while closed";

    const auto withGem = Draw(6008);
    // The gem is changed on the worn item itself and the description is not rebuilt, so the icon
    // has to follow the item's current value at each draw.
    m_main->GetGoodsByPosInEquip(1)->setEGP(EGP_HOLE_GEM_1, 9999);
    const auto unknown = Draw(6008);
    m_main->GetGoodsByPosInEquip(1)->setEGP(EGP_HOLE_GEM_1, 0);
    const auto empty = Draw(6008);
    EXPECT_GT(CountChangedPixels(withGem, empty), 20) << "a known gem shows its icon";
    // The unknown gem must look exactly like the empty hole, hence 0 here, while the other checks
    // ask for more than 20 changed pixels so that a few stray ones do not count as an icon.
    EXPECT_EQ(CountChangedPixels(unknown, empty), 0) << "a gem without a goods row shows none";
}

}  // namespace
