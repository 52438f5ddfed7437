// The list controls (Scrollbar, ListBox, TreeView, ComboBox) built from the
// controls_list layout and driven by real mouse events: SDL -> view -> touch
// dispatcher -> a stand-in of the game layer -> input queue -> UI manager ->
// dialog -> control, one queued event per frame, with a page that polls the
// controls' flags in its input step. The image set controls_list paints every
// piece in one solid colour, so looks and positions read back as colours.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "UiTestSupport.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxUI/vxComboBox.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxListBox.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxTreeView.h"
#include "vxUI/vxUIManager.h"

using vx::input::tagTouchesEvent;
using vx::input::tagTouchesPointInfo;
using vx::ui::ComboBox;
using vx::ui::ListBox;
using vx::ui::Scrollbar;
using vx::ui::TreeView;
using Queue = vx::input::Manager;
using UI = vx::ui::Manager;

namespace {

const char* kConfig = "EngineConfig/engine_config.xml";

// Piece colours of ui/imageset/controls_list.png.
const Rgba kBarFrameFill = {30, 30, 40, 255};
const Rgba kThumb = {0, 120, 220, 255};
const Rgba kThumbPushed = {230, 170, 0, 255};
const Rgba kListFill = {20, 40, 60, 255};
const Rgba kSelect = {0, 170, 90, 255};
const Rgba kSelectTinted = {0, 85, 45, 255};  // SelectFill in the list's text colour 0xffff8080
const Rgba kItemCheck = {250, 210, 0, 255};
const Rgba kTreeFill = {20, 50, 35, 255};
const Rgba kFurl = {255, 140, 0, 255};
const Rgba kExpand = {0, 220, 220, 255};
const Rgba kTreeSelection = {90, 0, 5, 255};
const Rgba kComboFill = {60, 40, 20, 255};
const Rgba kComboDisabledFill = {45, 45, 45, 255};
const Rgba kDropDisable = {90, 90, 90, 255};

// 960 x 640 shown whole in the 1024 x 768 window: scale 16/15, bars of 128/3
// pixels above and below.
const double kScale = 16.0 / 15.0;
const double kBar = 128.0 / 3.0;

// Window pixel (y down) of a design point (y up), for mouse events.
int mouseX(double x)
{
    return static_cast<int>(std::lround(x * kScale));
}
int mouseY(double y)
{
    return static_cast<int>(std::lround(kBar + (640.0 - y) * kScale));
}

Rgba pixelAt(double x, double y)
{
    return GLTestContext::readPixel(static_cast<int>(x * kScale), static_cast<int>(kBar + y * kScale));
}

// Pixels of a design rectangle within a small tolerance of the colour.
int countNear(double x, double y, double w, double h, const Rgba& colour)
{
    const int x0 = static_cast<int>(std::ceil(x * kScale));
    const int y0 = static_cast<int>(std::ceil(kBar + y * kScale));
    const int x1 = static_cast<int>((x + w) * kScale);
    const int y1 = static_cast<int>(kBar + (y + h) * kScale);
    int n = 0;
    for (const Rgba& p : GLTestContext::readPixels(x0, y0, x1 - x0, y1 - y0))
        n += GLTestContext::colorIsNear(p, colour, 8) ? 1 : 0;
    return n;
}

// The page of the layout: polls its controls once per touched frame, as game
// pages do, and logs every flag it finds set.
class ListPage : public vx::ui::Dialog {
public:
    void HandleInput() override
    {
        if (list1()->IsSelChanged())
            log.push_back("list1:" + std::to_string(list1()->GetSelItem()));
        if (list2()->IsSelChanged())
            log.push_back("list2:" + std::to_string(list2()->GetSelItem()));
        if (tree()->IsSelChanged())
            log.push_back(std::string("tree:") + (tree()->GetSelItem() ? tree()->GetSelItem()->strText : "none"));
        if (bar6()->IsSliding())
            log.push_back("bar6:sliding");
        if (combo(4)->TestSelectChanged())
            log.push_back("combo4:" + std::to_string(combo(4)->GetSelItem()));
        if (combo(5)->TestSelectChanged())
            log.push_back("combo5:" + std::to_string(combo(5)->GetSelItem()));
    }

    ListBox* list1() { return dynamic_cast<ListBox*>(GetControl(1)); }
    ListBox* list2() { return dynamic_cast<ListBox*>(GetControl(2)); }
    TreeView* tree() { return dynamic_cast<TreeView*>(GetControl(3)); }
    ComboBox* combo(int id) { return dynamic_cast<ComboBox*>(GetControl(static_cast<unsigned>(id))); }
    Scrollbar* bar6() { return dynamic_cast<Scrollbar*>(GetControl(6)); }
    Scrollbar* bar7() { return dynamic_cast<Scrollbar*>(GetControl(7)); }

    std::vector<std::string> log;
};

void drainQueue()
{
    for (int i = 0; i < 1000; ++i) {
        Queue::GetInstance()->Update();
        if (Queue::GetInstance()->GetCurTouchesEvent()->type == vx::input::TOUCHES_NONE)
            return;
    }
}

class ListControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        cc::ccGLInvalidateStateCache();
        view = GLTestContext::attachToDirector();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        vx::graphics::Init(kConfig);
        view->setDesignResolutionSize(960, 640, cc::kResolutionShowAll);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        drainQueue();
        cc::CCDirector::sharedDirector()->getTouchDispatcher()->addStandardDelegate(&layer, 0);

        // The inner scroll bars look their pieces up in image set 0.
        testing::internal::CaptureStdout();
        const bool bConfig = UI::GetInstance()->Create(kConfig);
        page = new ListPage();
        const bool bPage = page->Create("controls_list.xml");
        testing::internal::GetCapturedStdout();
        UI::GetInstance()->AddDialog(page);
        ASSERT_TRUE(bConfig);
        ASSERT_TRUE(bPage);
        for (int id : {1, 2})
            ASSERT_NE(dynamic_cast<ListBox*>(page->GetControl(id)), nullptr) << "ListBox " << id;
        ASSERT_NE(page->tree(), nullptr);
        ASSERT_NE(page->combo(4), nullptr);
        ASSERT_NE(page->combo(5), nullptr);
        ASSERT_NE(page->bar6(), nullptr);
        ASSERT_NE(page->bar7(), nullptr);
        frame();
    }

    void TearDown() override
    {
        cc::CCDirector::sharedDirector()->getTouchDispatcher()->removeAllDelegates();
        UI::GetInstance()->Destroy();
        vx::graphics::Destroy();
        cc::CCTextureCache::purgeSharedTextureCache();
        cc::CCPoolManager::sharedPoolManager()->pop();
        if (view)
            view->setDesignResolutionSize(GLTestContext::kWidth, GLTestContext::kHeight, cc::kResolutionExactFit);
    }

    // One frame of the game: the queued event to the UI, then the UI drawn.
    void frame()
    {
        Queue::GetInstance()->Update();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        UI::GetInstance()->Render();
    }

    // One mouse event at a design point, carried through SDL and the view, then one frame.
    void mouse(Uint32 type, double x, double y)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = mouseX(x);
            e.motion.y = mouseY(y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = mouseX(x);
            e.button.y = mouseY(y);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        ASSERT_EQ(cc::sdl::PumpEvents(), 1);
        frame();
    }
    void press(double x, double y) { mouse(SDL_MOUSEBUTTONDOWN, x, y); }
    void moveTo(double x, double y) { mouse(SDL_MOUSEMOTION, x, y); }
    void release(double x, double y) { mouse(SDL_MOUSEBUTTONUP, x, y); }
    void tap(double x, double y)
    {
        press(x, y);
        release(x, y);
    }

    // The page's log since the last call.
    std::vector<std::string> takeLog()
    {
        std::vector<std::string> out;
        out.swap(page->log);
        return out;
    }

    cc::CCEGLView* view = nullptr;
    GameLayerStandIn layer;
    ListPage* page = nullptr;
};

typedef std::vector<std::string> Log;

// ---- Scroll bar ----

// The layout rule and the position mapping of a bar on its own.
TEST(Scrollbar, ThumbTrackAndPosition)
{
    const struct {
        int length;
        int max;
        int pos;
        float thumb, track, offset;
        int got;
    } cases[] = {
        {200, 50, 25, 150, 50, 25, 25},
        {200, 500, 250, 16, 184, 92, 250},
        {200, 50, -7, 150, 50, 0, 0},      // negative: position 0
        {200, 50, 80, 150, 50, 50, 50},    // above the maximum: the maximum
        {200, -5, 3, 200, 0, 0, 0},        // a negative maximum stores 0
        {10, 5, 3, 16, -6, 0, 0},          // shorter than the smallest thumb
        {200, 3, 2, 197, 3, 2, 2},
    };
    for (const auto& c : cases) {
        tinyxml2::XMLDocument doc;
        tinyxml2::XMLElement* e = doc.NewElement("Scrollbar");
        e->SetAttribute("style", "HWS_VISIBLE,HWS_SBS_VERTICAL");
        e->SetAttribute("rect", ("0,0,16," + std::to_string(c.length)).c_str());
        e->SetAttribute("imagesetID", "300");
        vx::ui::Control* control = vx::ui::Control::CreateControl("Scrollbar");
        Scrollbar* bar = dynamic_cast<Scrollbar*>(control);
        ASSERT_NE(bar, nullptr) << "the factory makes a Scrollbar";
        testing::internal::CaptureStdout();
        bar->Create(e);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(bar->GetMaxPos(), 10) << "a created bar has maximum 10";
        bar->SetMaxPos(c.max);
        bar->SetPos(c.pos);
        const std::string what = std::to_string(c.length) + "/" + std::to_string(c.max) + "/" + std::to_string(c.pos);
        EXPECT_FLOAT_EQ(bar->m_fThumbSize, c.thumb) << what;
        EXPECT_FLOAT_EQ(bar->m_fTrackLength, c.track) << what;
        EXPECT_FLOAT_EQ(bar->m_fThumbOffset, c.offset) << what;
        EXPECT_EQ(bar->GetPos(), c.got) << what;
        bar->Destroy();
        delete bar;
    }
}

TEST_F(ListControls, ScrollbarPagesAndDrags)
{
    Scrollbar* bar = page->bar6();  // x 340..356, y 320..520
    bar->SetMaxPos(100);            // thumb 100, track 100
    bar->SetPageSize(20);
    bar->SetPos(0);
    frame();
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(348, 470), kThumb)) << "thumb at the upper end";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(348, 370), kBarFrameFill)) << "track below it";

    // Taps on the track page by the page size; the page sees the sliding flag
    // in the press frame only, and only once.
    const struct {
        const char* what;
        int start;
        double x, y;
        int pos;
        Log log;
    } taps[] = {
        {"below the thumb", 0, 348, 360, 20, {"bar6:sliding"}},
        {"above the thumb", 20, 348, 510, 0, {"bar6:sliding"}},
        {"below the thumb near the end stops at the end", 90, 348, 325, 100, {"bar6:sliding"}},
        {"beside the bar", 20, 330, 360, 20, {}},
    };
    for (const auto& t : taps) {
        bar->SetPos(t.start);
        press(t.x, t.y);
        EXPECT_EQ(takeLog(), t.log) << t.what;
        release(t.x, t.y);
        EXPECT_EQ(bar->GetPos(), t.pos) << t.what;
        EXPECT_EQ(takeLog(), Log{}) << t.what << ": nothing set after the release";
    }

    // Drag the thumb (at 400..500) by a point 20 below its upper end.
    bar->SetPos(20);
    press(348, 480);
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(348, 450), kThumbPushed)) << "the held thumb looks pushed";
    moveTo(348, 430);
    EXPECT_NEAR(bar->GetPos(), 70, 1) << "the thumb follows the finger";
    EXPECT_EQ(takeLog(), Log{"bar6:sliding"});
    moveTo(348, 100);
    EXPECT_EQ(bar->GetPos(), 100) << "stops at the lower end";
    moveTo(348, 620);
    EXPECT_EQ(bar->GetPos(), 0) << "stops at the upper end";
    release(348, 620);
    EXPECT_FALSE(bar->m_bDragThumb);
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(348, 470), kThumb)) << "released: normal look again";

    // A disabled bar takes no touches and draws its disabled runs.
    bar->Enable(false);
    tap(348, 360);
    EXPECT_EQ(bar->GetPos(), 0);
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(348, 470), {110, 110, 110, 255})) << "disabled thumb";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(348, 370), {50, 50, 50, 255})) << "disabled frame";
}

TEST_F(ListControls, HorizontalScrollbarPagesOnlyOnItsTrack)
{
    Scrollbar* bar = page->bar7();  // x 360..620, y 340..356
    bar->SetMaxPos(60);             // thumb 200, track 60
    bar->SetPageSize(10);
    bar->SetPos(0);
    tap(600, 348);
    EXPECT_EQ(bar->GetPos(), 10) << "right of the thumb";
    tap(700, 348);
    EXPECT_EQ(bar->GetPos(), 10) << "a tap level with the bar but beside it does not page it";
    tap(365, 348);
    EXPECT_EQ(bar->GetPos(), 0) << "left of the thumb";
    frame();
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(500, 348), kThumb));
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(600, 348), kBarFrameFill));
}

// ---- List box ----

TEST_F(ListControls, ListBoxScrollsSelectsAndHovers)
{
    ListBox* list = page->list1();  // x 80..320, y 300..460; rows of 22 from 456 down, 6 shown
    for (int i = 0; i < 6; ++i)
        list->InsertItem(("item " + std::to_string(i)).c_str(), 100 + i);
    EXPECT_FALSE(list->GetScrollBar()->IsVisible()) << "six items fit";
    EXPECT_FLOAT_EQ(list->m_rcItemArea.right, 316.0f) << "the rows take the full width less the frame";
    list->InsertItem("item 6", 106);
    EXPECT_TRUE(list->GetScrollBar()->IsVisible()) << "one more item than rows shows the bar";
    RECTF bar;
    list->GetScrollBar()->GetRect(&bar);
    EXPECT_FLOAT_EQ(bar.left, 304.0f) << "inside the right frame edge";
    EXPECT_FLOAT_EQ(bar.right - bar.left, 12.0f);
    EXPECT_FLOAT_EQ(list->m_rcItemArea.right, 300.0f);
    for (int i = 7; i < 40; ++i)
        list->InsertItem(("item " + std::to_string(i)).c_str(), 100 + i);
    list->InsertItem("red", 0, 0xFFFF0000);

    // Four taps on the track below the thumb and one wheel step: row 5 on top.
    for (int i = 0; i < 4; ++i)
        tap(310, 320);
    EXPECT_EQ(list->GetScrollBarPos(), 4) << "each tap on the track scrolls one row";
    UI::GetInstance()->OnMouseWheel(-120);
    EXPECT_EQ(list->GetScrollBarPos(), 5);
    EXPECT_EQ(takeLog(), Log{}) << "scrolling selects nothing";

    // A tap on the third visible row selects item 7, reported once.
    tap(150, 401);
    EXPECT_EQ(list->GetSelItem(), 7);
    EXPECT_STREQ(list->GetItemText(7), "item 7");
    EXPECT_EQ(list->GetItemData(7), 107u);
    EXPECT_EQ(takeLog(), Log{"list1:7"});
    frame();
    EXPECT_EQ(takeLog(), Log{}) << "the read cleared the flag";

    // Dragging over the rows moves the hover bar (tinted with the text
    // colour); the selection bar stays on its row; a release outside selects nothing.
    press(150, 357);
    moveTo(150, 358);
    EXPECT_EQ(list->GetHoverItem(), 9);
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(290, 401), kSelect)) << "selected row";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(290, 357), kSelectTinted)) << "hover row";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(290, 379), kListFill)) << "other row";
    moveTo(600, 500);
    release(600, 500);
    EXPECT_EQ(list->GetHoverItem(), -1);
    EXPECT_EQ(list->GetSelItem(), 7);
    EXPECT_EQ(takeLog(), Log{});
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(290, 357), kListFill)) << "no hover bar";

    // The red item's text is drawn red.
    list->GetScrollBar()->SetPos(40);
    UI::GetInstance()->OnMouseWheel(-120);
    frame();
    int red = 0;
    for (const Rgba& p : GLTestContext::readPixels(static_cast<int>(84 * kScale), static_cast<int>(kBar + 324 * kScale),
                                                   static_cast<int>(100 * kScale), static_cast<int>(22 * kScale)))
        red += (p.r > 150 && p.g < 80 && p.b < 80) ? 1 : 0;
    EXPECT_GT(red, 10) << "the last row shows the red item in red";

    // Deleting an item clears the selection and scrolls back to the top.
    list->DeleteItem(0);
    EXPECT_EQ(list->GetSelItem(), -1);
    EXPECT_EQ(list->GetScrollBarPos(), 0);
    EXPECT_EQ(list->GetScrollBar()->GetPos(), 0);
    EXPECT_EQ(list->GetItemCount(), 40);
    EXPECT_FALSE(list->IsSelChanged());
    list->DeleteItem(99);
    EXPECT_EQ(list->GetItemCount(), 40) << "an index outside the list removes nothing";
    EXPECT_STREQ(list->GetItemText(99), "");
    EXPECT_FALSE(list->GetItemChecked(-1));
}

TEST_F(ListControls, CheckListTogglesOnlyTheTappedRow)
{
    ListBox* list = page->list2();  // check list; rows of 22 from 256 down
    for (const char* t : {"sword", "shield", "helmet"})
        list->InsertItem(t);
    const struct {
        const char* what;
        double y;
        std::vector<bool> checks;
        int sel;
        Log log;
    } taps[] = {
        {"second row", 223, {false, true, false}, 1, {"list2:1"}},
        {"second row again", 223, {false, false, false}, 1, {"list2:1"}},
        {"first row", 245, {true, false, false}, 0, {"list2:0"}},
        {"below the last item", 157, {true, false, false}, 0, {}},
        {"below the last item again", 157, {true, false, false}, 0, {}},
    };
    for (const auto& t : taps) {
        tap(150, t.y);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list->GetItemChecked(i), t.checks[static_cast<size_t>(i)]) << t.what << ": item " << i;
        EXPECT_EQ(list->GetSelItem(), t.sel) << t.what;
        EXPECT_EQ(takeLog(), t.log) << t.what;
    }
    // Only check marks are drawn: the selected first row has no selection bar.
    // The check mark (12 x 12 at the row's lower left) lies under the start of the text.
    EXPECT_GT(countNear(84, 234, 12, 12, kItemCheck), 20) << "check mark on the first row";
    EXPECT_EQ(countNear(84, 212, 12, 12, kItemCheck), 0) << "no check mark on the second row";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(290, 245), kListFill)) << "no selection bar";

    // A disabled list takes no taps.
    list->Enable(false);
    tap(150, 223);
    EXPECT_FALSE(list->GetItemChecked(1));
    EXPECT_EQ(list->GetSelItem(), 0);
    EXPECT_EQ(takeLog(), Log{});
}

// ---- Tree view ----

TEST_F(ListControls, TreeViewExpandsCollapsesSelectsAndScrolls)
{
    TreeView* tree = page->tree();  // x 360..620, y 100..300; rows of 22 from 296 down, 8 shown
    EXPECT_TRUE(tree->GetRoot()->vecChildren.empty());
    EXPECT_TRUE(tree->GetRoot()->bExpand);
    EXPECT_EQ(tree->GetRoot()->strText, "ROOT");
    TreeView::Item* alpha = tree->InsertItem(nullptr, "Alpha");
    for (const char* t : {"Alpha 1", "Alpha 2", "Alpha 3"})
        tree->InsertItem(alpha, t);
    tree->InsertItem(nullptr, "Beta", 1);
    TreeView::Item* gamma = tree->InsertItem(nullptr, "Gamma");
    for (int i = 1; i <= 5; ++i)
        tree->InsertItem(gamma, ("Gamma " + std::to_string(i)).c_str());
    frame();
    // Rows: Alpha 274..296, Beta 252..274, Gamma 230..252; expanders at x 364..374.
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(368, 278), kExpand)) << "Alpha folded";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(372, 262), {60, 200, 60, 255}))
        << "Beta has no children: its icon 1 takes the expander's place";

    tap(369, 284);  // Alpha's expander
    EXPECT_TRUE(alpha->bExpand);
    EXPECT_FALSE(tree->GetScrollBar()->IsVisible()) << "six rows fit";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(368, 278), kFurl)) << "Alpha unfolded";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(368, 168), kExpand)) << "Gamma moved down three rows";
    EXPECT_EQ(takeLog(), Log{}) << "an expander tap selects nothing";

    tap(369, 174);  // Gamma's expander: 11 rows, 8 shown
    EXPECT_TRUE(gamma->bExpand);
    ASSERT_TRUE(tree->GetScrollBar()->IsVisible());
    EXPECT_EQ(tree->GetScrollBar()->GetMaxPos(), 3);

    // A tap on a label selects the item, reported once.
    tap(400, 241);  // Alpha 2
    ASSERT_NE(tree->GetSelItem(), nullptr);
    EXPECT_EQ(tree->GetSelItem()->strText, "Alpha 2");
    EXPECT_EQ(takeLog(), Log{"tree:Alpha 2"});
    tap(400, 241);
    EXPECT_EQ(takeLog(), Log{}) << "the same item again is no change";
    const TreeView::Item* sel = tree->GetSelItem();
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(sel->rcLabel.right + 1, 240), kTreeSelection)) << "selection bar";

    // Dragging the scroll bar's thumb to its end scrolls three rows.
    press(610, 200);
    moveTo(610, 150);
    release(610, 150);
    EXPECT_EQ(tree->GetScrollBar()->GetPos(), 3);
    EXPECT_EQ(takeLog(), Log{}) << "a tap on the scroll bar selects nothing";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(368, 278), kTreeFill)) << "Alpha scrolled out; Alpha 3 on top";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(368, 234), kFurl)) << "Gamma three rows higher";

    // A thumb dragged off the tree and let go there is released.
    press(610, 200);
    moveTo(700, 200);
    release(700, 200);
    EXPECT_FALSE(tree->GetScrollBar()->m_bDragThumb);
    EXPECT_EQ(tree->GetScrollBar()->GetPos(), 3);

    tap(369, 240);  // Gamma's expander again: 6 rows, the bar goes and the top comes back
    EXPECT_FALSE(gamma->bExpand);
    EXPECT_FALSE(tree->GetScrollBar()->IsVisible());
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(368, 278), kFurl)) << "Alpha on top again";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(368, 168), kExpand)) << "Gamma folded";

    tree->DeleteAllItems();
    frame();
    EXPECT_EQ(tree->GetSelItem(), nullptr);
    EXPECT_TRUE(tree->GetRoot()->bExpand);
    EXPECT_TRUE(tree->GetRoot()->vecChildren.empty());
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(368, 278), kTreeFill)) << "only the frame";
    EXPECT_EQ(tree->InsertItem(const_cast<TreeView::Item*>(sel), "stale"), nullptr)
        << "an item of the old tree is refused";
}

// ---- Combo box ----

TEST_F(ListControls, ComboBoxOpensByRoomOnScreenAndSelectsOnPress)
{
    const struct {
        int id;
        float listBottom, listTop;  // expected lower and upper edge of the open list
        const char* where;
    } cases[] = {
        {5, 92, 463, "near the bottom of the screen: above the box"},
        {4, 186, 557, "near the top of the screen: below the box"},
    };
    for (const auto& c : cases) {
        ComboBox* combo = page->combo(c.id);
        for (const char* t : {"one", "two", "three", "four", "five"})
            combo->InsertItem(t, 0);
        EXPECT_STREQ(combo->GetSelItemText(), "one") << "item 0 shown as soon as there is one";
        EXPECT_FALSE(combo->GetScrollBar()->IsVisible()) << "five items fit";
        RECTF box;
        combo->GetRect(&box);
        const double boxY = box.top + 16;

        tap(740, boxY);
        ASSERT_TRUE(combo->isOpen()) << c.where;
        EXPECT_FLOAT_EQ(combo->m_rcList.top, c.listBottom) << c.where;
        EXPECT_FLOAT_EQ(combo->m_rcList.bottom, c.listTop) << c.where;
        EXPECT_TRUE(GLTestContext::colorNear(pixelAt(850, c.listBottom + 10), kComboFill)) << c.where;

        // Row 2 of the list; the press selects it and closes the list.
        const double row2 = c.listTop - 4 - 2 * 22 - 11;
        press(740, row2);
        EXPECT_FALSE(combo->isOpen()) << c.where;
        EXPECT_EQ(combo->GetSelItem(), 2);
        EXPECT_STREQ(combo->GetSelItemText(), "three");
        EXPECT_EQ(takeLog(), Log{"combo" + std::to_string(c.id) + ":2"}) << c.where;
        release(740, row2);
        EXPECT_FALSE(combo->isOpen()) << "the release after the pick does not reopen it";
        EXPECT_EQ(takeLog(), Log{});
        EXPECT_FALSE(GLTestContext::colorNear(pixelAt(850, c.listBottom + 10), kComboFill)) << "list gone";

        // Open and close again without a pick.
        tap(740, boxY);
        EXPECT_TRUE(combo->isOpen());
        tap(740, boxY);
        EXPECT_FALSE(combo->isOpen());
        EXPECT_EQ(takeLog(), Log{});
        EXPECT_EQ(combo->GetSelItem(), 2);
    }
}

TEST_F(ListControls, ComboBoxScrollsALongList)
{
    ComboBox* combo = page->combo(4);  // opens below: list 186..557, scroll bar x 844..860
    for (int i = 0; i < 16; ++i)
        combo->InsertItem(("item " + std::to_string(i)).c_str(), 500u + static_cast<unsigned>(i));
    EXPECT_FALSE(combo->GetScrollBar()->IsVisible()) << "16 items fit";
    for (int i = 16; i < 20; ++i)
        combo->InsertItem(("item " + std::to_string(i)).c_str(), 500u + static_cast<unsigned>(i));
    ASSERT_TRUE(combo->GetScrollBar()->IsVisible());
    EXPECT_EQ(combo->GetScrollBar()->GetMaxPos(), 4);

    tap(740, 576);
    ASSERT_TRUE(combo->isOpen());
    tap(852, 188);  // the track below the thumb: one page, stopped at the end
    EXPECT_TRUE(combo->isOpen()) << "a tap on the scroll bar keeps the list open";
    EXPECT_EQ(combo->GetScrollBar()->GetPos(), 4);
    EXPECT_EQ(takeLog(), Log{});

    press(740, 557 - 4 - 11);  // first shown row
    EXPECT_EQ(combo->GetSelItem(), 4);
    EXPECT_EQ(combo->GetSelItemData(), 504u);
    EXPECT_EQ(takeLog(), Log{"combo4:4"});
    release(740, 557 - 4 - 11);
}

TEST_F(ListControls, ComboBoxNeverSelectsARowThatIsNotThere)
{
    ComboBox* combo = page->combo(5);  // opens above: list 92..463
    EXPECT_EQ(combo->GetSelItem(), 0);
    EXPECT_EQ(combo->GetSelItemText(), nullptr);
    EXPECT_EQ(combo->GetSelItemData(), 0xFFFFFFFFu);

    // An empty list: a press on it closes the list and selects nothing.
    tap(740, 76);
    ASSERT_TRUE(combo->isOpen());
    press(740, 440);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_EQ(combo->GetSelItem(), 0);
    release(740, 440);
    EXPECT_EQ(takeLog(), Log{});
    combo->InsertItem("first", 7);
    EXPECT_STREQ(combo->GetSelItemText(), "first") << "item 0 shown as soon as there is one";
    EXPECT_EQ(combo->GetSelItemData(), 7u);

    // Clear leaves no selection; set ignores indices outside the list.
    combo->Clear();
    EXPECT_EQ(combo->GetSelItem(), -1);
    EXPECT_EQ(combo->GetSelItemText(), nullptr);
    combo->InsertItem("again", 8);
    EXPECT_EQ(combo->GetSelItemText(), nullptr) << "after Clear nothing is selected";
    combo->SetSelItem(1);
    EXPECT_EQ(combo->GetSelItem(), -1);
    combo->SetSelItem(0);
    EXPECT_STREQ(combo->GetSelItemText(), "again");
    EXPECT_EQ(combo->GetItemText(3), nullptr);
    EXPECT_EQ(combo->GetItemData(-1), 0xFFFFFFFFu);
    EXPECT_EQ(takeLog(), Log{}) << "no selection set by code is reported";
}

TEST_F(ListControls, DisabledComboBoxNeverOpens)
{
    ComboBox* combo = page->combo(4);  // x 660..860, y 560..592; drop button x 844..860
    combo->InsertItem("one", 1);
    combo->Enable(false);
    tap(740, 576);
    EXPECT_FALSE(combo->isOpen());
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(800, 576), kComboDisabledFill)) << "FrameDisable run";
    EXPECT_TRUE(GLTestContext::colorNear(pixelAt(852, 568), kDropDisable)) << "DropDisable piece";
    combo->Enable(true);
    tap(740, 576);
    EXPECT_TRUE(combo->isOpen());
}

}  // namespace
