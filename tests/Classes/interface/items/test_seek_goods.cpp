// The goods look-up panels: look-ups from the shipped goods table, the
// description and where-to-get list under drags and flicks through SDL, the
// guides run in a page script of step recorders, and the pages a guide closes.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/GameServices.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/arena/TheArenaRewardPage.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/equipment/StoneCompose.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "interface/items/SeekGoodsLockPage.h"
#include "interface/items/SeekGoodsLockPage2.h"
#include "interface/items/ShoppingMallPage.h"
#include "ItemsPageTest.h"
#include "PageTap.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxUIManager.h"

namespace {

class SeekGoodsTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_pageScript = new CToLuaScript(true);
        m_pageScript->ExecuteString("steps = '' function step(a) steps = steps .. '[' .. tostring(a) .. ']' end "
                                    "goods_touch_shop = step goods_touch_scene = step goods_touch_npc = step "
                                    "goods_touch_gemcom = step");
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, m_pageScript);
        m_first = m_pInterface->GetSeekGoodsLockPage();
        m_second = m_pInterface->GetSeekGoodsLockPage2();
        m_first->Close();
        m_second->Close();
        m_first->m_nInertiaSteps = m_second->m_nInertiaSteps = 0;
        m_pInterface->HideAll();
        vx::ui::Manager::GetInstance()->EndPopup();
        for (int id : {180346, 180348, 180349, 40659, 40660}) SetString(id, "L" + std::to_string(id));
        SetString(40658, "Hit");
        SetString(40662, "CritHurt");
        SetString(180433, "RANDOM");
        SetString(180434, "QUALITY");
        SetString(180432, "q");
        SetString(180437, "v1q0");
        SetString(180438, "v1q1");
        SetString(180439, "v1q2");
        SetString(180440, "ATTACK-V1");
        SetString(40669, "scene closed");
    }
    void TearDown() override
    {
        m_pManager->NewGuide_SetGuideFlag(false);
        m_pInterface->HideAll();
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, nullptr);
        CombatTest::TearDown();
    }
    std::string Steps()
    {
        m_pageScript->ExecuteString("__s = steps steps = ''");
        lua_State* L = m_pageScript->GetLuaState();
        lua_getglobal(L, "__s");
        const std::string s = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return s;
    }
    // Fills and opens the first panel, one frame drawn.
    void OpenFirst(const char* name, vx::ui::Dialog* parent = nullptr)
    {
        ASSERT_EQ(m_first->LookUp(name, -1), 1);
        m_first->Open(parent);
        Tick(16);
        ASSERT_TRUE(m_first->IsVisible());
    }
    // One touch phase (0 begin, 1 move, 2 end) handed to the panel at a design point.
    bool Touch(CSeekGoodsLookup* panel, int phase, float x, float y, int id = 0)
    {
        const float h = static_cast<float>(vx::graphics::GetDesignHeight());
        m_touch.setTouchInfo(id, x, h - y);
        return phase == 0 ? panel->TouchBegan(&m_touch, nullptr)
                          : phase == 1 ? panel->TouchMoved(&m_touch, nullptr) : panel->TouchEnded(&m_touch, nullptr);
    }
    // A drag of one touch through the points, released at the last one.
    void Drag(const std::vector<std::pair<float, float>>& path, CSeekGoodsLookup* panel = nullptr)
    {
        CSeekGoodsLookup* p = panel ? panel : m_first;
        Touch(p, 0, path[0].first, path[0].second);
        for (size_t i = 1; i < path.size(); ++i) Touch(p, 1, path[i].first, path[i].second);
        Touch(p, 2, path.back().first, path.back().second);
    }
    // A press and a release through SDL and the UI manager, a frame after each.
    void TapThroughUi(float x, float y)
    {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    // The lines joined without spaces or colour codes, so that wrapping does not matter.
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string out;
        for (const std::string& l : lines) {
            for (size_t i = 0; i < l.size(); ++i) {
                if (l[i] == '#' && i + 7 <= l.size()) {
                    i += 6;
                } else if (l[i] != ' ') {
                    out += l[i];
                }
            }
        }
        return out;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& want)
    {
        for (const std::string& l : lines) {
            if (l == want) return true;
        }
        return false;
    }

    cc::CCTouch m_touch;
    CToLuaScript* m_pageScript = nullptr;
    CSeekGoodsLockPage* m_first = nullptr;
    CSeekGoodsLockPage2* m_second = nullptr;
};

// Four entries never scroll; five scroll by at most one row pitch, and a
// flick keeps the list moving after the release.
TEST_F(SeekGoodsTest, GuideListScrollsFromFiveRows)
{
    struct Case {
        const char* goods;
        size_t rows;
        bool armed;
    } cases[] = {{"seek_blade", 4, false}, {"xingshi_1", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        OpenFirst(c.goods);
        ASSERT_EQ(m_first->m_guides.size(), c.rows);
        const float pitch = m_first->RowPitch();
        EXPECT_FLOAT_EQ(pitch, 100.0f);
        const RECTF list = hud::Rect(m_first, 5013);
        const float x = list.left + 10.0f;
        Touch(m_first, 0, x, list.top + 20.0f);
        EXPECT_EQ(m_first->m_bListDragArmed, c.armed);
        Touch(m_first, 1, x, list.top + 80.0f);
        Touch(m_first, 1, x, list.top + 300.0f);
        Touch(m_first, 2, x, list.top + 300.0f);
        EXPECT_EQ(m_first->m_nInertiaSteps > 0, c.armed) << "a flick of 220 units";
        for (int i = 0; i < 100; ++i) Tick(16);
        EXPECT_FLOAT_EQ(m_first->m_fListOffset, c.armed ? pitch : 0.0f);
        EXPECT_FALSE(m_first->m_bListDragArmed) << "the touch end disarms the list";
        m_first->Close();
        EXPECT_FLOAT_EQ(m_first->m_fListOffset, 0.0f);
    }
}

// A release starts the inertia only past 120 units across or 49 up or down
// from the touch's start, and only after a last step above 1 (the points
// pass the view's conversion, so the edges are tested a tenth away).
TEST_F(SeekGoodsTest, FlickThresholdsOfTheDescription)
{
    OpenFirst("seek_blade");
    const RECTF area = hud::Rect(m_first, 2002);
    const float x = area.left + 20.0f, y = area.top + 40.0f;
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> path;
        bool inertia;
        float lastDelta;
    } cases[] = {
        {"49.1 up", {{x, y}, {x, y + 49.1f}}, true, 49.1f},
        {"48.9 up", {{x, y}, {x, y + 48.9f}}, false, 48.9f},
        {"49.1 down", {{x, y}, {x, y - 49.1f}}, true, -49.1f},
        {"120.1 across with a step of 10", {{x, y}, {x + 120.1f, y + 10.0f}}, true, 10.0f},
        {"119.9 across", {{x, y}, {x + 119.9f, y + 10.0f}}, false, 10.0f},
        {"60 up ending with a step of 1", {{x, y}, {x, y + 59.0f}, {x, y + 60.0f}}, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_first->m_fTextOffset = 0.0f;
        m_first->m_nInertiaSteps = 0;
        Drag(c.path);
        EXPECT_NEAR(m_first->m_fLastDelta, c.lastDelta, 0.001f);
        EXPECT_EQ(m_first->m_nInertiaSteps, c.inertia ? 90 : 0);
        if (c.inertia) {
            EXPECT_NEAR(m_first->m_fVelocity, c.lastDelta * 4.0f / 8100.0f * 2.5f, 1e-6f);
        }
        EXPECT_EQ(m_first->m_nTouchId, -1) << "the touch end forgets the followed touch";
        EXPECT_FALSE(m_first->m_bTextDragArmed);
        Tick(16);
    }
}

// The description and a list of five share one inertia: in a frame each
// takes a step from the count and moves by the speed times the count left.
TEST_F(SeekGoodsTest, OneFlickMovesBothOverflowingAreas)
{
    OpenFirst("seek_blade");
    m_first->m_guides.push_back(m_first->m_guides.back());
    m_first->m_nInertiaSteps = 90;
    m_first->m_fVelocity = 0.01f;
    Tick(16);
    EXPECT_EQ(m_first->m_nInertiaSteps, 88);
    EXPECT_NEAR(m_first->m_fTextOffset, 0.89f, 1e-4f);
    EXPECT_NEAR(m_first->m_fListOffset, 0.88f, 1e-4f);
}

// A description that overflows shows the bar and follows drags; one that fits
// hides it and ignores them. A later list drag moves the list, not the text.
TEST_F(SeekGoodsTest, DescriptionOverflow)
{
    OpenFirst("seek_blade");
    const int visible = m_first->VisibleLines();
    EXPECT_EQ(visible, 11);
    ASSERT_GT(m_first->m_nLineCount, visible);
    auto* bar = dynamic_cast<vx::ui::Scrollbar*>(m_first->GetControl(2006));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVisible());
    const int lines = m_first->m_nLineCount;
    EXPECT_EQ(bar->GetMaxPos(), static_cast<int>(static_cast<float>(lines - visible) / lines * 290.0f));
    const RECTF area = hud::Rect(m_first, 2002);
    const float x = area.left + 20.0f, y = area.top + 40.0f;
    Drag({{x, y}, {x, y + 10.0f}, {x, y + 30.0f}});
    EXPECT_FLOAT_EQ(m_first->m_fTextOffset, 30.0f);
    // A drag far past the end is clamped by the next frame.
    Drag({{x, y}, {x, y + 5.0f}, {x, y + 280.0f}});
    for (int i = 0; i < 100; ++i) Tick(16);
    EXPECT_FLOAT_EQ(m_first->m_fTextOffset, 25.0f * static_cast<float>(lines - visible + 1));

    // With five entries, a drag in the list after the description's drag moves the list.
    CSeekGoodsLockPage::GoodsInfoGuide extra = m_first->m_guides.back();
    m_first->m_guides.push_back(extra);
    const float before = m_first->m_fTextOffset;
    const RECTF list = hud::Rect(m_first, 5013);
    Drag({{list.left + 10.0f, list.top + 20.0f}, {list.left + 10.0f, list.top + 25.0f},
          {list.left + 10.0f, list.top + 60.0f}});
    EXPECT_FLOAT_EQ(m_first->m_fTextOffset, before);
    EXPECT_FLOAT_EQ(m_first->m_fListOffset, 40.0f);
    m_first->Close();

    // The ring's one line fits: no bar, drags ignored, no inertia.
    ASSERT_EQ(m_second->LookUp("seek_ring", -1), 1);
    m_second->Open(nullptr);
    Tick(16);
    auto* bar2 = dynamic_cast<vx::ui::Scrollbar*>(m_second->GetControl(2006));
    ASSERT_NE(bar2, nullptr);
    EXPECT_FALSE(bar2->IsVisible());
    const RECTF area2 = hud::Rect(m_second, 2002);
    Drag({{area2.left + 20.0f, area2.top + 20.0f}, {area2.left + 20.0f, area2.top + 200.0f}}, m_second);
    EXPECT_FLOAT_EQ(m_second->m_fTextOffset, 0.0f);
    EXPECT_EQ(m_second->m_nInertiaSteps, 0);
    EXPECT_TRUE(m_second->IsVisible());
}

// A touch that ends outside the panel closes it and brings the parent back as the popup.
TEST_F(SeekGoodsTest, TouchOutsideClosesToTheParent)
{
    vx::ui::Dialog* parent = m_pInterface->GetShoppingMallPage();
    for (CSeekGoodsLookup* panel : {static_cast<CSeekGoodsLookup*>(m_first), static_cast<CSeekGoodsLookup*>(m_second)}) {
        parent->ShowWindow(true);
        parent->BeginPopup();
        ASSERT_EQ(panel->LookUp("seek_blade", 1), 1);
        if (panel == m_first) {
            m_first->Open(parent);
        } else {
            m_second->Open(parent);
        }
        Tick(16);
        ASSERT_TRUE(panel->IsVisible());
        EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), panel);
        TapThroughUi(45.0f, 40.0f);
        EXPECT_FALSE(panel->IsVisible());
        EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), parent);
        EXPECT_EQ(panel->m_nVariant, -1);
        EXPECT_EQ(panel->m_pParentPage, nullptr);
    }
}

// The three look-up forms: refusals change nothing; the description follows the form.
TEST_F(SeekGoodsTest, LookUpFormsAndRefusals)
{
    ASSERT_STREQ(vx::language::GetStringByID(195790), "") << "an id without a text";
    struct Case {
        const char* what;
        int kind;  // 1 name, 2 text, 3 format
        int id, first, second;
        int result;
        std::string text;
    } cases[] = {
        {"by text", 2, 195700, 0, 0, 1, "Forgedintheembermines."},
        {"by an empty text", 2, 195790, 0, 0, 0, ""},
        {"by text 0: the goods' own", 2, 0, 0, 0, 1, "Allofthemfoundsomething."},
        {"by format", 3, 195701, 6, 7, 1, "Drops6to7pieces."},
        {"by format, a negative first", 3, 195701, -1, 7, 0, ""},
        {"by format, a negative second", 3, 195701, 6, -2, 0, ""},
        {"by an empty format", 3, 195790, 6, 7, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(m_first->LookUp("seek_charm", 2), 1);
        const std::vector<std::string> before = m_first->m_vecDescLines;
        const int result = c.kind == 2 ? m_first->LookUp(c.id, "seek_blade")
                                       : m_first->LookUp("seek_blade", c.id, c.first, c.second);
        EXPECT_EQ(result, c.result);
        if (c.result == 0) {
            EXPECT_EQ(m_first->m_strGoodsName, "seek_charm");
            EXPECT_EQ(m_first->m_nVariant, 2);
            EXPECT_EQ(m_first->m_vecDescLines, before);
        } else {
            EXPECT_EQ(m_first->m_strGoodsName, "seek_blade");
            EXPECT_EQ(m_first->m_nVariant, -1);
            ASSERT_FALSE(m_first->m_vecDescLines.empty());
            const std::string all = Joined(m_first->m_vecDescLines);
            EXPECT_EQ(all.substr(all.size() - std::min(all.size(), c.text.size())), c.text);
            EXPECT_EQ(m_first->m_vecDescLines[1], "#d8cab4L180346#efe3d0+10~3");
            // The text and format forms read the first six properties, in their own colours.
            EXPECT_EQ(m_first->m_vecRandomLines, std::vector<std::string>{"L180346#efe3d0+10~3"});
        }
    }
    EXPECT_EQ(m_first->LookUp("", -1), 0);
    EXPECT_EQ(m_first->LookUp(nullptr, -1), 0);
    // A goods without a row fills with text 10227 for its name and no frame.
    EXPECT_EQ(m_first->LookUp("no_such_goods", -1), 1);
    EXPECT_EQ(m_first->m_nNameId, 10227);
    EXPECT_FALSE(m_first->m_bShowFrame);
    EXPECT_TRUE(m_first->m_vecDescLines.empty());
}

// Base-property lines: the first panel lists all twelve properties by name,
// the second only the first six; equipment shows ranges cut by the quality's
// "perfectadd", other goods the low value (critical hurt as a percentage).
TEST_F(SeekGoodsTest, RandomPropertyLinesOfBothPanels)
{
    struct Case {
        const char* what;
        CSeekGoodsLookup* panel;
        const char* goods;
        int variant;
        std::vector<std::string> random;
        size_t qualityLines;
    } cases[] = {
        // seek_blade: quality 3 (perfectadd 15 → × 0.15); HP below 1000, DEF with three fields, MP with "x" skipped.
        {"blade, first panel", m_first, "seek_blade", -1,
         {"L180346#000000+10~3", "Hit#000000+5~1", "CritHurt#000000+15~4"}, 3},
        {"blade, second panel", m_second, "seek_blade", -1, {"L180346#000000+10~3"}, 3},
        {"blade, variant 1", m_first, "seek_blade", 1, {"ATTACK-V1", "Hit#000000+5~1", "CritHurt#000000+15~4"}, 3},
        {"ring, first panel", m_first, "seek_ring", -1, {"Hit#000000+5~0", "L40659#000000+2~0", "L40660#000000+1~0"}, 2},
        {"ring, second panel: hit, dodge and critical only", m_second, "seek_ring", -1, {}, 2},
        {"charm: low values", m_first, "seek_charm", -1, {"CritHurt#000000+12.50%", "L180349#000000+7"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.panel->LookUp(c.goods, c.variant), 1);
        EXPECT_EQ(c.panel->m_vecRandomLines, c.random);
        EXPECT_EQ(c.panel->m_vecQualityLines.size(), c.qualityLines);
        EXPECT_EQ(Has(c.panel->m_vecDescLines, "RANDOM"), !c.random.empty());
        EXPECT_EQ(Has(c.panel->m_vecDescLines, "QUALITY"), c.qualityLines > 0);
        if (!c.random.empty()) {
            EXPECT_EQ(c.panel->m_vecDescLines[0], "RANDOM");
            EXPECT_EQ(c.panel->m_vecDescLines[1], "#000000" + c.random[0]);
        }
    }
    ASSERT_EQ(m_first->LookUp("seek_blade", 1), 1);
    EXPECT_EQ(m_first->m_vecQualityLines, (std::vector<std::string>{"v1q0", "v1q1", "v1q2"}));
    ASSERT_EQ(m_first->LookUp("seek_blade", -1), 1);
    EXPECT_EQ(m_first->m_vecQualityLines, (std::vector<std::string>{"q", "q", "q"}));
}

// A level limit of 0 reads as 1 once drawn; the occupation line names the role's own occupation in green.
TEST_F(SeekGoodsTest, LevelZeroShowsOne)
{
    OpenFirst("seek_blade");
    Tick(16);
    EXPECT_EQ(m_first->m_nLevelLimit, 1);
    EXPECT_EQ(m_first->m_strOccupationLine.rfind(m_main->GetOcupation() == 1 ? "#00ff00" : "#FF0000", 0), 0u);
    ASSERT_EQ(m_first->LookUp("seek_ring", -1), 1);
    EXPECT_EQ(m_first->m_nLevelLimit, 50);
    EXPECT_EQ(m_first->m_strOccupationLine.rfind("#00ff00", 0), 0u) << "no occupation: green";
}

// Guides: a closed scene gives the notice and keeps the panel; scene 0 shop
// entries mark the mall only when the row names mall goods; only functions
// the page script defines run.
TEST_F(SeekGoodsTest, GuidesRunThroughThePageScript)
{
    CMiniMapPage* mini = m_pInterface->GetMiniMapPage();
    CShoppingMallPage* mall = m_pInterface->GetShoppingMallPage();
    // The shipped scenes and the chapter map as at creation (the pages were
    // made before the tables were read): scene 2001 is a stage of chapter 2.
    if (!SceneConfigMgr::GetInstance()->getSceneConfig(2001, ESCENELEVEL_EASY)) {
        ReadSceneConfig();
    }
    m_pInterface->GetCustomsSelectPage()->ReadMapChapterContent();
    struct Case {
        const char* what;
        const char* goods;
        int entry;
        const char* function;  // replaces the entry's function when set
        bool mapOpen;
        std::string steps;
        int target;
        std::string guideKey;
        bool notice;
    } cases[] = {
        {"scene 0 shop, the row names mall goods", "gem_red_1", 0, nullptr, false, "[nil]", -1, "gem_red_1", false},
        {"scene 0 shop, empty guide name", "seek_blade", 0, nullptr, false, "[nil]", -1, "", false},
        {"scene closed", "seek_blade", 1, nullptr, false, "", -1, "", true},
        {"scene open", "seek_blade", 1, nullptr, true, "[2001]", 2001, "", false},
        {"a bound name the script does not define", "seek_blade", 0, "ShowStoneCompose", false, "", -1, "", false},
        {"a library table's name", "seek_blade", 0, "os.exit", false, "", -1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mapOpen) m_main->SaveMapScore(2, 2001, 0);
        mini->m_nPendingTarget = -1;
        mall->m_strGuideKey.clear();
        mall->ShowWindow(true);
        ForgetPrompts();
        OpenFirst(c.goods, mall);
        if (c.function) m_first->m_guides[static_cast<size_t>(c.entry)].touchfunction = c.function;
        m_first->TouchGuide(c.entry);
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(mini->m_nPendingTarget, c.target);
        EXPECT_EQ(mall->m_strGuideKey, c.guideKey);
        EXPECT_EQ(Prompted("scene closed"), c.notice);
        EXPECT_EQ(m_first->IsVisible(), c.notice) << "the panel stays only after the notice";
        EXPECT_EQ(mall->IsVisible(), c.notice) << "the mall is one of the pages a guide closes";
        EXPECT_FALSE(m_pInterface->GetStoneComposePage()->IsVisible());
        m_first->Close();
    }
}

// A tap on a row button runs its guide; a finger that moves more than 30
// before lifting, a row above the role's level or a locked feature does not.
TEST_F(SeekGoodsTest, RowButtonTaps)
{
    m_main->SaveVarInt("function_pray", 0);
    struct Case {
        const char* what;
        int row;
        float moveX, moveY;
        std::string steps;
    } cases[] = {
        {"row 0 tapped", 0, 0.0f, 0.0f, "[nil]"},
        {"row 0, moved 31 across", 0, 31.0f, 0.0f, ""},
        {"row 0, moved 30 up", 0, 0.0f, 30.0f, "[nil]"},
        {"row 2 needs level 40", 2, 0.0f, 0.0f, ""},
        {"row 3, prayer not open", 3, 0.0f, 0.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFirst("seek_blade");
        RECTF bt = hud::Rect(m_first, 5028);
        bt.top -= 100.0f * static_cast<float>(c.row);
        bt.bottom -= 100.0f * static_cast<float>(c.row);
        const float x = (bt.left + bt.right) / 2.0f, y = (bt.top + bt.bottom) / 2.0f;
        Touch(m_first, 0, x, y);
        EXPECT_EQ(m_first->m_nPressedRow, c.row < 2 ? c.row : -1);
        if (c.moveX != 0.0f || c.moveY != 0.0f) Touch(m_first, 1, x + c.moveX, y + c.moveY);
        Touch(m_first, 2, x + c.moveX, y + c.moveY);
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(m_first->m_nPressedRow, -1);
        m_first->Close();
    }
    // The same tap through SDL and the UI manager.
    OpenFirst("seek_blade");
    const RECTF bt = hud::Rect(m_first, 5028);
    TapThroughUi((bt.left + bt.right) / 2.0f, (bt.top + bt.bottom) / 2.0f);
    EXPECT_EQ(Steps(), "[nil]");
    EXPECT_FALSE(m_first->IsVisible());
}

// The new-player guide blocks the first panel only; closing the way shuts the
// listed pages, the arena ones through their own Close.
TEST_F(SeekGoodsTest, GuideFlagAndTheClosedPages)
{
    m_pManager->NewGuide_SetGuideFlag(true);
    m_first->m_guides.clear();
    ASSERT_EQ(m_first->LookUp("seek_blade", -1), 1);
    m_first->Open(nullptr);
    EXPECT_FALSE(m_first->IsVisible());
    EXPECT_TRUE(m_first->m_guides.empty()) << "no guide list read";
    ASSERT_EQ(m_second->LookUp("seek_blade", -1), 1);
    m_second->Open(nullptr);
    EXPECT_TRUE(m_second->IsVisible());
    m_second->Close();
    m_pManager->NewGuide_SetGuideFlag(false);

    CHighLadderChallengePage* ladder = m_pInterface->GetHighLadderChallengePage();
    CTheArenaRewardPage* reward = m_pInterface->GetTheArenaRewardPage();
    CGoldSupplementaryMaterialshPage* materials = m_pInterface->GetGoldSupplementaryMaterialshPage();
    CStrengthenEquipPage* strengthen = m_pInterface->GetStrengthenEquipPage();
    ladder->ClearHighLadderAllPlayer();
    ladder->PushPlayer(new CPlayer());
    ladder->PushPlayer(new CPlayer());
    for (vx::ui::Dialog* p : std::initializer_list<vx::ui::Dialog*>{ladder, reward, strengthen}) p->ShowWindow(true);
    // The materials page over the strengthen page: closing it must not bring the parent back.
    materials->ShowWindow(true);
    OpenFirst("seek_blade", materials);
    m_first->HideVisiblePage();
    for (vx::ui::Dialog* p : std::initializer_list<vx::ui::Dialog*>{m_first, ladder, reward, strengthen, materials}) {
        EXPECT_FALSE(p->IsVisible());
    }
    EXPECT_TRUE(ladder->GetPlayers().empty()) << "-1 deletes every opponent";
    EXPECT_EQ(reward->m_nCloseReason, 0);

    // The reward page's reasons 4 to 6 bring the ladder page back; 0 only hides.
    for (int reason : {0, 3, 4, 5, 6, 7}) {
        ladder->ShowWindow(false);
        reward->ShowWindow(true);
        reward->Close(reason);
        EXPECT_FALSE(reward->IsVisible());
        EXPECT_EQ(ladder->IsVisible(), reason >= 4 && reason <= 6) << reason;
    }
    // Closing empties every slot; an opponent the page itself holds goes with it.
    CPlayer* keep = new CPlayer();
    keep->SetID(77);
    ladder->PushPlayer(keep);
    ASSERT_EQ(ladder->GetPlayers().size(), 1u);
    ladder->Close(77);
    EXPECT_TRUE(ladder->GetPlayers().empty());
}

// The second look-up's panels are dark inside their borders, whatever it
// opens over: the frame style alone is a light grey, on which the goods'
// coloured name and requirement lines read at 2:1. The first look-up's
// where-to-get rows are dark text: its panels keep the style's light ground.
TEST_F(SeekGoodsTest, SecondLookUpPanelsAreDarkInsideTheirBorders)
{
    struct Case {
        const char* name;
        CSeekGoodsLookup* page;
        bool dark;
    };
    const Case cases[] = {{"second", m_second, true}, {"first", m_first, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pInterface->HideAll();
        ASSERT_EQ(c.page->LookUp("seek_blade", -1), 1);
        if (c.page == m_second) {
            m_second->Open(nullptr);
        } else {
            m_first->Open(nullptr);
        }
        Tick(16);
        for (unsigned int id : {1000u, 1001u}) {
            SCOPED_TRACE(id);
            const RECTF rc = hud::Rect(c.page, id);
            const float x0 = std::min(rc.left, rc.right), y0 = std::min(rc.top, rc.bottom);
            // A patch by the lower left corner, inside the border, clear of the lines.
            const std::vector<Rgba> px = ReadDesignRect(x0 + 10.0f, y0 + 10.0f, x0 + 24.0f, y0 + 24.0f);
            ASSERT_FALSE(px.empty());
            int nLight = 0;
            for (const Rgba& p : px) nLight += (p.r + p.g + p.b) / 3 > 80 ? 1 : 0;
            EXPECT_EQ(nLight == 0, c.dark) << nLight << " of " << px.size();
        }
        c.page->Close();
    }
}

}  // namespace
