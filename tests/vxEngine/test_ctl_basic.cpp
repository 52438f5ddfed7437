// The basic controls (Static, GroupBox, Button, CheckBox, Image, Icon) built
// from the controls_basic layout, driven by touches replayed through the input
// queue and the UI manager, and drawn on the headless GLES2 view. The image set
// controls_basic paints every piece in solid colours, so the nine-piece rule,
// the looks and the flips read back as known colours.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "UiTestSupport.h"
#include "km/km.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxImage.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

using vx::ui::Button;
using vx::ui::CheckBox;
using vx::ui::Dialog;
using vx::ui::GroupBox;
using vx::ui::Icon;
using vx::ui::Image;
using vx::ui::Manager;
using vx::ui::Static;

namespace {

const char* kConfig = "EngineConfig/engine_config.xml";
// Has to be an id that Create(kConfig) registers, since SetUp stops the test when this set is
// missing. The painter test uses 150 and 250 as its counterparts: an empty slot and an id beyond
// the table.
const int kSetID = 20;

// Piece colours of ui/imageset/controls_basic.png.
const Rgba kBlack = {0, 0, 0, 255};
const Rgba kRed = {255, 0, 0, 255};            // FrameTopLeft; quadrant upper left
const Rgba kGreen = {0, 255, 0, 255};          // FrameTopRight; quadrant upper right
const Rgba kBlue = {0, 0, 255, 255};           // FrameBottomLeft; quadrant lower left
const Rgba kYellow = {255, 255, 0, 255};       // FrameBottomRight
const Rgba kWhite = {255, 255, 255, 255};      // FrameFill left half; quadrant lower right
const Rgba kGrey = {128, 128, 128, 255};       // FrameFill right half
const Rgba kMagenta = {255, 0, 255, 255};      // FrameTop left half
const Rgba kCyan = {0, 255, 255, 255};         // FrameTop right half; Icon Hover
const Rgba kOrange = {255, 128, 0, 255};       // FrameBottom left half; Icon Push
const Rgba kPurple = {128, 0, 255, 255};       // FrameBottom right half
const Rgba kDarkGreen = {0, 128, 0, 255};      // FrameLeft upper half
const Rgba kLightBlue = {128, 128, 255, 255};  // FrameLeft lower half
const Rgba kMaroon = {128, 0, 0, 255};         // FrameRight upper half
const Rgba kNavy = {0, 0, 128, 255};           // FrameRight lower half
// Button runs: frame and fill colours.
const Rgba kNormalFrame = {200, 0, 0, 255}, kNormalFill = {100, 0, 0, 255};
// Each look lights its own channels, with the frame at 200 and the fill at 100. One pixel
// therefore tells both which look was drawn and which kind of piece it came from, well outside the
// tolerance of 6.
const Rgba kPushFrame = {0, 200, 0, 255}, kPushFill = {0, 100, 0, 255};
const Rgba kHoverFrame = {0, 0, 200, 255}, kHoverFill = {0, 0, 100, 255};
const Rgba kDisableFrame = {200, 0, 200, 255}, kDisableFill = {100, 0, 100, 255};
// Check box pieces.
const Rgba kBoxNormal = {60, 60, 200, 255}, kBoxHover = {60, 200, 200, 255}, kBoxPush = {200, 200, 60, 255};
const Rgba kBoxDisable = {90, 90, 90, 255};
// Icon Disable.
const Rgba kIconDisable = {80, 80, 80, 255};

// One expected pixel of a drawn frame. Coordinates are view pixels with y upwards, so the top row
// of a control spanning y 500..580 is 579. The text names the spot in the failure message.
struct Probe {
    int x, y;
    Rgba colour;
    const char* what;
};

// Inclusive pixel bounds that start inside out: the minimums are huge and the maximums are -1, so
// the first matching pixel sets all four. A single match at (5, 7) gives 5, 7, 5, 7. When nothing
// matches, x1 keeps its -1, which is what empty() tests; this relies on searched rectangles having
// no negative x.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};

// Compares red, green and blue one by one and leaves alpha out. With tolerance 24, a grey of 100
// matches 124 but not 125. An expected colour's alpha therefore has no effect on the result.
bool near(const Rgba& a, const Rgba& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Bounding box of the pixels of a rectangle close to a colour.
Box findColour(int x, int y, int w, int h, const Rgba& colour, int tolerance = 24)
{
    Box box;
    // Reads the whole rectangle in one call. The pixels are indexed row by row as j * w + i, with
    // row 0 at y, so the index must use the same w that was passed here.
    const std::vector<Rgba> pixels = GLTestContext::readPixels(x, y, w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (!near(pixels[static_cast<size_t>(j * w + i)], colour, tolerance))
                continue;
            // Adding x and y turns the loop offsets back into view coordinates. With x = 40, a
            // match at i = 185 is recorded as column 225, so boxes found in different frames can
            // be compared directly with each other and with a control's edges.
            box.x0 = std::min(box.x0, x + i);
            box.x1 = std::max(box.x1, x + i);
            box.y0 = std::min(box.y0, y + j);
            box.y1 = std::max(box.y1, y + j);
        }
    }
    return box;
}

// The controls_basic page, registered with the UI manager, drawn with one
// design unit per pixel (the design origin at the view's lower left).
class ControlsPage : public ::testing::Test {
protected:
    // The steps build on each other: a GL context, then the graphics layer, then the UI manager
    // with its image sets and fonts, and the page last. A failed ASSERT here makes googletest skip
    // the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_NE(GLTestContext::view(), nullptr) << "no headless OpenGL ES 2.0 context could be made";
        // The cocos2d state cache skips GL calls whose values it believes are already set. GL
        // state changed outside it by an earlier test would make those beliefs wrong, so it has to
        // forget them before anything is drawn.
        cc::ccGLInvalidateStateCache();
        vx::graphics::Init(kConfig);
        ASSERT_TRUE(Manager::GetInstance()->Create(kConfig));
        ASSERT_NE(Manager::GetInstance()->GetImageSet(kSetID), nullptr);
        // Font 0 has to exist even for tests that show no text: an image whose font id has no font
        // draws nothing, as the image test with font 7 shows.
        ASSERT_NE(Manager::GetInstance()->GetTypeFont(0), nullptr);

        // The probes below use layout coordinates directly as pixel positions, so they hold only
        // with this mapping in place.
        UseWindowPixelSpace();

        // The page is handed to the manager, which then routes touches to it and draws it. The
        // fixture keeps the pointer just to look up controls by id, and it must not be used after
        // TearDown has destroyed the manager.
        page = new Dialog();
        ASSERT_TRUE(page->Create("controls_basic.xml"));
        Manager::GetInstance()->AddDialog(page);
    }

    // Takes things down in the reverse order of SetUp: the UI, then the graphics layer, then the
    // shared texture cache. Dropping the cache makes the next test load its textures anew.
    void TearDown() override
    {
        Manager::GetInstance()->Destroy();
        vx::graphics::Destroy();
        cc::CCTextureCache::purgeSharedTextureCache();
    }

    // Returns null both for an id the page lacks and for a control of another class, because
    // dynamic_cast maps each to null. The check is an EXPECT since googletest's ASSERT macros need
    // a function returning void, so the test must stop on null itself before using the pointer.
    template <class T>
    T* control(int id)
    {
        T* c = dynamic_cast<T*>(page->GetControl(static_cast<unsigned int>(id)));
        EXPECT_NE(c, nullptr) << "control " << id << " of the layout has the wrong class";
        return c;
    }

    // One single-touch event through the input queue, replayed as the frame does.
    // No GL view is handed to the director here, so a touch's location is its
    // point as given: design units, y upwards.
    void touch(int type, float x, float y)
    {
        vx::input::tagTouchesEvent event;
        event.type = type;
        event.count = 1;
        // Every event carries touch id 0, so a began, moved and ended sequence built from separate
        // calls reads as one finger's gesture.
        event.touches[0].setTouchInfo(0, x, y);
        vx::input::Manager::GetInstance()->PushTouchesEvent(event);
        // Draining the queue at once means the controls have already reacted when touch() returns,
        // so a test can check their state on the next line without drawing a frame.
        vx::input::Manager::GetInstance()->Update();
    }
    void down(float x, float y) { touch(vx::input::TOUCHES_BEGAN, x, y); }
    void move(float x, float y) { touch(vx::input::TOUCHES_MOVED, x, y); }
    void up(float x, float y) { touch(vx::input::TOUCHES_ENDED, x, y); }
    void tap(float x, float y)
    {
        down(x, y);
        up(x, y);
    }

    // A frame of the UI on a black screen.
    void frame()
    {
        // Black is also what kBlack probes expect, so such a probe means that nothing was drawn at
        // that pixel. The clear also keeps one case's pixels from leaking into the next case's
        // probes.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Manager::GetInstance()->Render();
    }

    // Uses EXPECT, so a wrong pixel doesn't hide the results of the probes after it. The tolerance
    // leaves room for rounding in tints and blends.
    void expectProbes(const std::vector<Probe>& probes, int tolerance = 6)
    {
        for (const Probe& p : probes)
            EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(p.x, p.y), p.colour, tolerance))
                << p.what << " at (" << p.x << ", " << p.y << ")";
    }

    Dialog* page = nullptr;
};

// ---- Layout ----

TEST_F(ControlsPage, LayoutBuildsEachControlClassWithItsPieces)
{
    Static* stretched = control<Static>(1);
    GroupBox* group = control<GroupBox>(3);
    Button* button = control<Button>(4);
    CheckBox* check = control<CheckBox>(5);
    Image* image = control<Image>(6);
    Icon* icon = control<Icon>(7);
    ASSERT_TRUE(stretched && group && button && check && image && icon);

    vx::ui::ImageSet* set = Manager::GetInstance()->GetImageSet(kSetID);
    // Pairs the index a control stored with the group and piece it should stand for. The expected
    // number is asked from the image set, not written down, so reordering the pieces in the set
    // doesn't break the test. A button holds four looks of nine pieces, 36 entries, which makes
    // index 35 the last piece of the last look.
    const struct {
        const char* group;
        const char* name;
        uint16_t got;
    } pieces[] = {
        {"BasicFrame", "FrameFill", stretched->m_wImageRect[vx::ui::PIECE_FILL]},
        {"BasicFrame", "FrameBottomRight", stretched->m_wImageRect[vx::ui::PIECE_BOTTOMRIGHT]},
        {"BasicFrame", "FrameLeft", group->m_wImageRect[0]},
        {"BasicFrame", "FrameTopLeft", group->m_wImageRect[4]},
        {"BasicButton", "NormalFill", button->m_wImageRect[Button::RUN_NORMAL]},
        {"BasicButton", "PushTopLeft", button->m_wImageRect[Button::RUN_PUSH + vx::ui::PIECE_TOPLEFT]},
        {"BasicButton", "HoverRight", button->m_wImageRect[Button::RUN_HOVER + vx::ui::PIECE_RIGHT]},
        {"BasicButton", "DisableBottomRight", button->m_wImageRect[35]},
        {"BasicCheck", "Hover", check->m_wImageRect[CheckBox::PIECE_HOVER]},
        {"BasicCheck", "Disable", check->m_wImageRect[CheckBox::PIECE_DISABLE]},
        {"BasicPicture", "Normal", image->m_wImageIndex},
        {"BasicIcon", "Push", icon->m_wImageRect[Icon::PIECE_PUSH]},
        {"BasicIcon", "Check", icon->m_wImageRect[Icon::PIECE_CHECK]},
    };
    for (const auto& p : pieces)
        EXPECT_EQ(p.got, set->QueryIndex(p.group, p.name)) << p.group << "/" << p.name;

    // Created stopped: the press effect waits for the first press.
    ASSERT_NE(button->m_pParticle, nullptr);
    EXPECT_FALSE(button->m_pParticle->isActive());
    EXPECT_EQ(button->m_nState, Button::BTN_NORMAL);
    EXPECT_FALSE(stretched->CanBeActive());
    EXPECT_TRUE(group->m_bDrawBackground);
    // The colour is written as alpha, red, green, blue, so this is the opaque (0x20, 0x40, 0x60)
    // that the group box drawing test expects on screen.
    EXPECT_EQ(group->m_dwBackgroundColor, 0xff204060u) << "background colour comes from the text colour";
    EXPECT_EQ(icon->m_dwBlinkDelay, 600u);
    EXPECT_EQ(image->m_dwColor, 0xFFFFFFFFu);
}

// ---- Nine-piece frames ----

TEST_F(ControlsPage, StaticFramesFollowTheNinePieceRule)
{
    // Static 1 (40..240 x 500..580) stretches its edges and fill; Static 2
    // (280..480 x 500..580) tiles them. Corners 12 x 10 always at natural size.
    frame();
    // In Static 1 the top edge spans x 52..228 between the corners, so its halves meet at 140 and
    // the probes at 60 and 220 fall on either side. In Static 2 the edge starts at 292 and repeats
    // every 8 pixels: 293 and 297 are the two halves of the first tile, 301 opens the second, and
    // 461 is in the last of 22 tiles. Vertical tiling starts from the lower corner, so y 511
    // already shows a lower half.
    expectProbes({
        {41, 579, kRed, "stretched top-left corner"},
        {51, 571, kRed, "stretched top-left corner, inner end"},
        {239, 579, kGreen, "stretched top-right corner"},
        {229, 571, kGreen, "stretched top-right corner, inner end"},
        {41, 500, kBlue, "stretched bottom-left corner"},
        {239, 500, kYellow, "stretched bottom-right corner"},
        {60, 575, kMagenta, "stretched top edge, left half"},
        {220, 575, kCyan, "stretched top edge, right half"},
        {60, 505, kOrange, "stretched bottom edge, left half"},
        {220, 505, kPurple, "stretched bottom edge, right half"},
        {45, 565, kDarkGreen, "stretched left edge, first rows on top"},
        {45, 515, kLightBlue, "stretched left edge, last rows below"},
        {235, 565, kMaroon, "stretched right edge, first rows on top"},
        {235, 515, kNavy, "stretched right edge, last rows below"},
        {60, 540, kWhite, "stretched fill, left half"},
        {220, 540, kGrey, "stretched fill, right half"},
        {281, 579, kRed, "tiled top-left corner"},
        {479, 500, kYellow, "tiled bottom-right corner"},
        {293, 575, kMagenta, "tiled top edge, first tile left half"},
        {297, 575, kCyan, "tiled top edge, first tile right half"},
        {301, 575, kMagenta, "tiled top edge, second tile"},
        {461, 575, kMagenta, "tiled top edge, last tile"},
        {285, 511, kLightBlue, "tiled left edge, first tile lower half"},
        {285, 515, kDarkGreen, "tiled left edge, first tile upper half"},
        {293, 540, kWhite, "tiled fill, first column"},
        {297, 540, kGrey, "tiled fill, second column"},
        {301, 540, kWhite, "tiled fill, next tile"},
        {39, 540, kBlack, "nothing left of the rectangle"},
        {140, 581, kBlack, "nothing above the rectangle"},
    });
}

// Finds the text by its colour in each frame and compares the bounding boxes. This checks the
// placement relative to the frame without depending on the shapes of the glyphs.
TEST_F(ControlsPage, StaticTextKeepsClearOfTheFrameAndGreysWhenDisabled)
{
    Static* label = control<Static>(1);
    ASSERT_NE(label, nullptr);
    // Text colours that no frame piece has.
    const Rgba mint = {64, 255, 192, 255}, pink = {255, 96, 160, 255};
    label->SetWindowText("HI");
    // The first colour is for the enabled text and the second for the disabled text. Written as
    // alpha, red, green, blue, 0xFF40FFC0 is mint (64, 255, 192) and 0xFFFF60A0 is pink (255, 96,
    // 160).
    label->SetTextColor(0xFF40FFC0, 0xFFFF60A0, 0);
    const int R = 240;

    frame();
    const Box framed = findColour(40, 500, 200, 80, mint);
    ASSERT_FALSE(framed.empty()) << "right-aligned text drawn";
    // The right frame piece is 12 wide and starts at 240 - 12 = 228, so the last text column may
    // not lie beyond that.
    EXPECT_LE(framed.x1, R - 12) << "right-aligned text ends left of the right frame piece";

    // Without a frame (a group the set lacks) the text moves right by the corner width.
    label->SetImageRect("NoSuchGroup");
    EXPECT_FALSE(label->m_bImageValid);
    frame();
    const Box bare = findColour(40, 500, 200, 80, mint);
    ASSERT_FALSE(bare.empty());
    // The gap kept for the frame is exactly one corner width, with one pixel allowed for rounding.
    // The lower edge of the text stays where it was, so only the horizontal position depends on
    // the frame.
    EXPECT_NEAR(bare.x1 - framed.x1, 12, 1);
    EXPECT_NEAR(bare.y0, framed.y0, 1);
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(41, 579), kBlack)) << "no frame drawn";

    // Disabled: the grey text colour; the frame colour does not change.
    label->SetImageRect("BasicFrame");
    // The frame has to be back before this comparison: without it the text would sit 12 pixels
    // further right, and the check against the first box's right edge would fail.
    label->Enable(false);
    frame();
    EXPECT_TRUE(findColour(40, 500, 200, 80, mint).empty());
    const Box grey = findColour(40, 500, 200, 80, pink);
    EXPECT_NEAR(grey.x1, framed.x1, 1);
    expectProbes({{41, 579, kRed, "frame corner of the disabled static"}, {60, 540, kWhite, "fill"}});
}

TEST_F(ControlsPage, GroupBoxDrawsEightBordersAndAnInsetBackground)
{
    GroupBox* group = control<GroupBox>(3);
    ASSERT_NE(group, nullptr);
    // The background quad is inset by 5 on each side, 525..715 x 485..575, while the borders are
    // 12 wide and 10 high. Both therefore cover a ring of pixels. At (530, 487) the background
    // wins because it is drawn later, while (522, 550) is left of 525 and still shows the border.
    // Turning the background off uncovers the corner at (530, 488).
    const Rgba background = {0x20, 0x40, 0x60, 255};
    // Box 520..720 x 480..580; background quad (525, 485) 190 x 90 over the borders.
    const struct {
        const char* name;
        bool drawBackground;
        const char* imageRect;
        std::vector<Probe> probes;
    } cases[] = {
        {"with background",
         true,
         "BasicFrame",
         {{521, 481, kBlue, "bottom-left corner outside the inset"},
          {719, 579, kGreen, "top-right corner outside the inset"},
          {522, 550, kDarkGreen, "left border outside the inset"},
          {600, 578, kMagenta, "top border outside the inset"},
          {530, 487, background, "background over the corner"},
          {620, 530, background, "background in the middle"}}},
        {"without background",
         false,
         "BasicFrame",
         {{521, 481, kBlue, "bottom-left corner"},
          {530, 488, kBlue, "bottom-left corner, inner part"},
          {620, 530, kBlack, "no fill piece in the opening"}}},
        {"invalid image name",
         true,
         "NoSuchGroup",
         {{521, 481, kBlack, "no border"}, {620, 530, kBlack, "no background"}}},
    };
    // Each case sets both the background flag and the image name, because the same group box
    // carries its settings from one case to the next. The last case shows that an unknown image
    // name suppresses the background too, even with its flag on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        group->SetDrawBackground(c.drawBackground);
        group->SetImageRect(c.imageRect);
        frame();
        expectProbes(c.probes);
    }
}

TEST_F(ControlsPage, GroupBoxIsGrabbedByItsBorderInEditModeOnly)
{
    GroupBox* group = control<GroupBox>(3);
    ASSERT_NE(group, nullptr);
    // Expected results of the hit test: 0 is a miss, 1 a hit on a border piece, 2 a hit in the
    // narrow band just outside the box. The box starts at x 520, so 531 = 520 + 12 - 1 still
    // counts as border, 519 lies in the band, and 500 is too far out. Outside edit mode each of
    // these points misses.
    const struct {
        float x, y;
        int running, editing;
    } cases[] = {
        {620, 530, 0, 0},  // the frame's opening
        {525, 530, 0, 1},  // on the left border piece (12 wide)
        {620, 576, 0, 1},  // on the top border piece
        {531, 530, 0, 1},  // last column inside the corner width
        {533, 530, 0, 0},  // first column of the opening
        {519, 530, 0, 2},  // the window's band
        {500, 530, 0, 0},  // outside
    };
    for (const auto& c : cases) {
        const cc::CCPoint p(c.x, c.y);
        // Both modes are set explicitly for every point, since the previous round leaves the group
        // in edit mode.
        group->EditMode(false);
        EXPECT_EQ(group->PtInRectF(&p), c.running) << "(" << c.x << ", " << c.y << ") running";
        group->EditMode(true);
        EXPECT_EQ(group->PtInRectF(&p), c.editing) << "(" << c.x << ", " << c.y << ") editing";
    }
}

TEST_F(ControlsPage, PageFramePaintersDrawGroupsAndLooks)
{
    // Clears the screen and draws the page first; the painter calls below then draw on top without
    // another clear. Their rectangles lie at or below y 340, beneath the page's controls.
    frame();
    // Static painter: pieces looked up once, or by group on every call.
    uint16_t frameRun[9];
    // Filled with a marker value so that an untouched array can be told apart from one filled with
    // real indices, zero included.
    for (auto& w : frameRun)
        w = 0xBEEF;
    Static::QueryStyleImageRectIndex(250, "BasicFrame", frameRun);
    EXPECT_EQ(frameRun[0], 0xBEEF) << "no set above 199: the array keeps what it held";
    Static::QueryStyleImageRectIndex(150, "BasicFrame", frameRun);
    EXPECT_EQ(frameRun[0], 0xBEEF) << "empty slot";
    Static::QueryStyleImageRectIndex(kSetID, "BasicFrame", frameRun);
    EXPECT_NE(frameRun[0], 0xBEEF);

    // The painter calls sit between a begin that picks the image set and an end. The rectangles
    // list left and right first, then the lower and the upper y, so the first one covers x
    // 600..700 and y 100..140.
    Static::DrawImageBegin(kSetID);
    Static::DrawImage(RECTF{600, 700, 100, 140}, frameRun, false, 0xFFFFFFFF);
    Static::DrawImage(RECTF{720, 820, 100, 140}, "BasicFrame", false, 0xFFFFFFFF);
    // Exactly two corners wide: Top, Bottom and Fill get width 0.
    Static::DrawImage(RECTF{840, 864, 100, 160}, frameRun, false, 0xFFFFFFFF);
    Static::DrawImageEnd();
    // An unknown set draws nothing.
    Static::DrawImageBegin(250);
    // The run still holds the valid indices of the known set, so the empty area probed at (650,
    // 220) results from the set id given to the begin call and not from bad indices.
    Static::DrawImage(RECTF{600, 700, 200, 240}, frameRun, false, 0xFFFFFFFF);
    Static::DrawImageEnd();

    expectProbes({{601, 139, kRed, "indices: top-left"},
                  {630, 120, kWhite, "indices: fill"},
                  {721, 139, kRed, "group: top-left"},
                  {800, 120, kGrey, "group: fill"},
                  {845, 159, kRed, "narrow: top-left"},
                  {859, 159, kGreen, "narrow: top-right meets top-left"},
                  {845, 140, kDarkGreen, "narrow: left edge"},
                  {650, 220, kBlack, "unknown set"}});
    // The rectangle is 24 wide and the corners take 12 each, so the middle column runs from 852 to
    // 852. Searching the whole rectangle for the colours of the top edge and the fill would catch
    // even a single stray column.
    EXPECT_TRUE(findColour(840, 100, 24, 60, kMagenta).empty()) << "a zero-width top edge draws nothing";
    EXPECT_TRUE(findColour(840, 100, 24, 60, kWhite).empty()) << "a zero-width fill draws nothing";

    // Button painter: look 0 Hover, 1 Normal, 2 Push, 3 Disable; others nothing.
    uint16_t buttonRuns[36] = {0};
    // Fills four runs of nine indices, one run per look. The painter picks the run from the look
    // it is given, so one lookup serves all the calls below.
    Button::QueryStyleImageRectIndex(kSetID, "BasicButton", buttonRuns);
    const struct {
        int look;
        Rgba frameColour, fillColour;
    } looks[] = {{0, kHoverFrame, kHoverFill},
                 {1, kNormalFrame, kNormalFill},
                 {2, kPushFrame, kPushFill},
                 {3, kDisableFrame, kDisableFill},
                 {4, kBlack, kBlack}};
    Button::DrawImageBegin(kSetID);
    // The rectangles are 50 wide and start 60 apart, so they don't overlap. Look 2 covers x
    // 220..270, with its corner probed at 221 and its fill at 245. Look 4 has no run and must
    // leave its rectangle black.
    for (const auto& l : looks)
        Button::DrawImage(RECTF{100.0f + 60 * l.look, 150.0f + 60 * l.look, 300, 340},
                          buttonRuns, static_cast<Button::BTNSTATUS>(l.look), false, 0xFFFFFFFF);
    Button::DrawImageEnd();
    for (const auto& l : looks) {
        const int x = 100 + 60 * l.look;
        expectProbes({{x + 1, 339, l.frameColour, "button painter corner"},
                      {x + 25, 320, l.fillColour, "button painter fill"}});
    }
}

// ---- Button ----

TEST_F(ControlsPage, ButtonClicksOnlyForATouchThatBeganAndEndedOnIt)
{
    Button* button = control<Button>(4);
    ASSERT_NE(button, nullptr);
    // Button 40..240 x 340..400.
    struct Step {
        int type;
        float x, y;
    };
    const int B = vx::input::TOUCHES_BEGAN, M = vx::input::TOUCHES_MOVED, E = vx::input::TOUCHES_ENDED;
    // The click depends on where the touch began and ended; what happens in between doesn't
    // matter. Leaving to x 300, beyond the right edge at 240, and coming back still clicks. A
    // touch that begins at y 300, below the button, only brings up the hover look, and that look
    // stays after the release.
    const struct {
        const char* name;
        bool enabled;
        std::vector<Step> steps;
        bool click;
        int state;
    } cases[] = {
        {"tap", true, {{B, 140, 370}, {E, 140, 370}}, true, Button::BTN_NORMAL},
        {"off and back on", true, {{B, 140, 370}, {M, 300, 370}, {M, 150, 375}, {E, 150, 375}}, true,
         Button::BTN_NORMAL},
        {"released beside", true, {{B, 140, 370}, {M, 300, 370}, {E, 300, 370}}, false, Button::BTN_NORMAL},
        {"slid onto it", true, {{B, 140, 300}, {M, 140, 370}, {E, 140, 370}}, false, Button::BTN_HOVER},
        {"disabled", false, {{B, 140, 370}, {E, 140, 370}}, false, Button::BTN_NORMAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each gesture starts with the button as the active control, in its normal look.
        button->Enable(true);
        // This tap makes the button the active control, but it also leaves a click behind.
        // TestClick clears that click, and the state is then reset. Enable(c.enabled) has to come
        // after the tap, because a disabled button wouldn't take it.
        tap(140, 370);
        button->TestClick();
        button->m_nState = Button::BTN_NORMAL;
        button->Enable(c.enabled);
        for (const Step& s : c.steps)
            touch(s.type, s.x, s.y);
        EXPECT_EQ(button->TestClick(), c.click);
        EXPECT_FALSE(button->TestClick()) << "the read clears the flag";
        EXPECT_EQ(button->m_nState, c.state);
    }
}

TEST_F(ControlsPage, ButtonPressStartsItsEffectAndStaysPushedOffTheButton)
{
    Button* button = control<Button>(4);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->m_pParticle, nullptr);
    down(140, 370);
    EXPECT_EQ(button->m_nState, Button::BTN_PUSHED);
    EXPECT_TRUE(button->m_pParticle->isActive()) << "the press restarts the effect";
    // The point is outside the button in both directions. A press keeps the pushed look until the
    // release, even while the finger is elsewhere.
    move(400, 200);
    EXPECT_EQ(button->m_nState, Button::BTN_PUSHED);
    frame();
    // Column 33 is left of the button's own edge at 40, so just the enlarged drawing, which starts
    // at 30, can colour it.
    expectProbes({{33, 370, kPushFrame, "pushed look, enlarged"}});
    // Checked after a frame has been drawn. The centre comes from the unenlarged rectangle: (40 +
    // 240) / 2 = 140 and (340 + 400) / 2 = 370.
    EXPECT_EQ(button->m_pParticle->getPosition().x, 140.0f) << "the effect sits at the button's centre";
    EXPECT_EQ(button->m_pParticle->getPosition().y, 370.0f);
    up(400, 200);
    EXPECT_FALSE(button->TestClick());
}

TEST_F(ControlsPage, ButtonDrawsTheLookOfItsStateAndZoomsOnlyForTheFrame)
{
    Button* button = control<Button>(4);
    ASSERT_NE(button, nullptr);
    // A copy to compare with after each draw. The enlargement must not remain in m_rect: the
    // second pushed frame would grow from 220 instead of 200, adding 11 on each side after the
    // first 10.
    const RECTF before = button->m_rect;
    // Pushed: 5% of 200 x 60 added on each side: 30..250 x 337..403.
    const struct {
        const char* name;
        int state;
        bool enabled;
        std::vector<Probe> probes;
    } cases[] = {
        {"normal", Button::BTN_NORMAL, true,
         {{41, 399, kNormalFrame, "corner"}, {60, 370, kNormalFill, "fill"}, {33, 370, kBlack, "not enlarged"}}},
        {"pushed", Button::BTN_PUSHED, true,
         {{31, 402, kPushFrame, "enlarged corner"},
          {33, 370, kPushFrame, "enlarged left edge"},
          {248, 370, kPushFrame, "enlarged right edge"},
          {140, 338, kPushFrame, "enlarged bottom edge"},
          {60, 370, kPushFill, "fill"}}},
        {"hover", Button::BTN_HOVER, true, {{41, 399, kHoverFrame, "corner"}, {60, 370, kHoverFill, "fill"}}},
        {"disabled while pushed", Button::BTN_PUSHED, false,
         {{41, 399, kDisableFrame, "corner"}, {60, 370, kDisableFill, "fill"}, {33, 370, kBlack, "not enlarged"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are written directly because Enable(true) on a disabled button resets the
        // state to normal, as the end of this test shows. This way a case can combine any state
        // with any enabled flag, such as disabled while pushed, where the Disable look wins and
        // nothing is enlarged.
        button->m_bEnable = c.enabled;
        button->m_nState = c.state;
        frame();
        expectProbes(c.probes);
        EXPECT_EQ(button->m_rect.left, before.left);
        EXPECT_EQ(button->m_rect.right, before.right);
        EXPECT_EQ(button->m_rect.top, before.top);
        EXPECT_EQ(button->m_rect.bottom, before.bottom);
    }

    // Enabling a disabled button brings back the normal look.
    button->Enable(false);
    button->Enable(true);
    EXPECT_EQ(button->m_nState, Button::BTN_NORMAL);
    frame();
    expectProbes({{41, 399, kNormalFrame, "normal after enabling"}});
}

TEST_F(ControlsPage, PushedButtonTextMovesOneUnitRightAndUp)
{
    Button* button = control<Button>(4);
    ASSERT_NE(button, nullptr);
    button->SetWindowText("OK");
    button->SetTextColor(0xFFFFFF00, 0xFF00FF00, 0);
    // The first argument holds the style bits to set and the second those to clear, so this
    // switches the outline off and leaves the plain glyphs to be measured.
    button->ModifyStyle(0, vx::ui::HWS_TEXTOUTLINE);

    frame();
    // The searched area, x 30..260 and y 330..410, covers the enlarged button as well, so the same
    // search works for both looks.
    const Box normal = findColour(30, 330, 230, 80, kYellow);
    ASSERT_FALSE(normal.empty());
    // Centred: the text's middle near the button's middle (x 140).
    EXPECT_NEAR((normal.x0 + normal.x1) / 2.0, 140.0, 6.0);

    button->m_nState = Button::BTN_PUSHED;
    frame();
    const Box pushed = findColour(30, 330, 230, 80, kYellow);
    // Both ends move by the same single pixel, so the text is shifted and not scaled, although the
    // pushed frame around it grows by 10 on each side.
    EXPECT_EQ(pushed.x0 - normal.x0, 1);
    EXPECT_EQ(pushed.x1 - normal.x1, 1);
    EXPECT_EQ(pushed.y0 - normal.y0, 1) << "y grows upwards";

    button->Enable(false);
    frame();
    EXPECT_TRUE(findColour(30, 330, 230, 80, kYellow).empty());
    EXPECT_FALSE(findColour(30, 330, 230, 80, kGreen).empty()) << "disabled text in the grey colour";
}

// ---- CheckBox ----

TEST_F(ControlsPage, CheckBoxFlipsOnThePressAndClicksOnTheRelease)
{
    CheckBox* box = control<CheckBox>(5);
    ASSERT_NE(box, nullptr);
    // Box 280..296 x 360..376.
    down(288, 368);
    EXPECT_TRUE(box->GetCheck()) << "the check flips at once";
    EXPECT_FALSE(box->TestClick()) << "no click before the release";
    frame();
    // Two pixels tell the layers apart: (281, 361) near the lower left corner shows the box piece,
    // while (288, 368) in the middle is covered by the check mark when there is one.
    expectProbes({{281, 361, kBoxPush, "pushed look"}, {288, 368, kWhite, "check mark over it"}});
    up(288, 368);
    EXPECT_TRUE(box->TestClick());
    EXPECT_FALSE(box->TestClick());
    frame();
    expectProbes({{281, 361, kBoxNormal, "normal look"}, {288, 368, kWhite, "still checked"}});

    // Released outside: the flipped check stays, no click.
    down(288, 368);
    // The press has already turned the check off, and letting go outside doesn't undo it. Check
    // and click are therefore separate results: code that waits for the click misses this change.
    up(400, 100);
    EXPECT_FALSE(box->GetCheck());
    EXPECT_FALSE(box->TestClick());
    frame();
    expectProbes({{288, 368, kBoxNormal, "unchecked"}});

    // Slid onto it: hover look.
    down(250, 368);
    // The touch began at x 250, left of the box at 280, so sliding onto it gives the hover look,
    // and the release that follows is no click.
    move(288, 368);
    frame();
    expectProbes({{281, 361, kBoxHover, "hover look"}});
    up(288, 368);
    EXPECT_FALSE(box->TestClick());

    // Disabled and checked: the Disable piece only; presses change nothing.
    box->SetCheck(true);
    // The check is set before disabling, so the tap below has something it could wrongly flip.
    box->Enable(false);
    tap(288, 368);
    EXPECT_TRUE(box->GetCheck());
    EXPECT_FALSE(box->TestClick());
    frame();
    expectProbes({{281, 361, kBoxDisable, "disabled look"}, {288, 368, kBoxDisable, "no check mark"}});
}

// ---- Static, Image: touch-transparent ----

TEST_F(ControlsPage, StaticAndImageNeverTakeTouches)
{
    Icon* icon = control<Icon>(7);
    Static* label = control<Static>(1);
    Image* image = control<Image>(6);
    ASSERT_TRUE(icon && label && image);
    // Makes the icon the active control so that the taps below could take that role away from it.
    // Reading its click here also clears the flag.
    tap(550, 370);
    ASSERT_TRUE(icon->IsActive());
    EXPECT_TRUE(icon->TestClick());

    // Each entry carries its own reader for the click flag, as the call goes through the concrete
    // class. The lambdas capture nothing and so convert to plain function pointers.
    const struct {
        const char* name;
        float x, y;
        bool (*clicked)(vx::ui::Control*);
    } cases[] = {
        {"static", 140, 540, [](vx::ui::Control* c) { return static_cast<Static*>(c)->TestClick(); }},
        {"image", 430, 370, [](vx::ui::Control* c) { return static_cast<Image*>(c)->TestClick(); }},
    };
    // Must stay in the same order as the cases above: entry i is cast to the class its lambda
    // names, and static_cast doesn't check that at run time.
    vx::ui::Control* targets[] = {label, image};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].name);
        tap(cases[i].x, cases[i].y);
        EXPECT_FALSE(targets[i]->IsActive());
        EXPECT_TRUE(icon->IsActive()) << "the active control stays";
        EXPECT_FALSE(cases[i].clicked(targets[i]));
    }
}

// ---- Image ----

TEST_F(ControlsPage, ImageDrawsTintedAndMirrored)
{
    Image* image = control<Image>(6);
    ASSERT_NE(image, nullptr);
    // Image 400..464 x 340..404, the quadrant piece stretched over it.
    const int xl = 416, xr = 448, yu = 388, yl = 356;
    // Expected results of multiplying the piece by both colours. A channel of 255 times 0x80 comes
    // out near 128, and the probes' tolerance covers the difference from 127. With tint 0x00FF8000
    // the red factor is full, green is half and blue is zero, so the blue quadrant turns black and
    // the white one becomes orange. The tint's zero alpha doesn't make the image transparent.
    const Rgba halfRed = {127, 0, 0, 255}, halfGreen = {0, 127, 0, 255}, halfBlue = {0, 0, 127, 255};
    const Rgba halfWhite = {127, 127, 127, 255};
    const Rgba tintRed = {254, 0, 0, 255}, tintGreen = {0, 127, 0, 255}, tintWhite = {254, 127, 0, 255};
    const struct {
        const char* name;
        bool flipX, flipY;
        uint32_t colour, background;
        Rgba ul, ur, ll, lr;
    } cases[] = {
        {"plain", false, false, 0xFFFFFFFF, 0xFFFFFFFF, kRed, kGreen, kBlue, kWhite},
        {"flip x", true, false, 0xFFFFFFFF, 0xFFFFFFFF, kGreen, kRed, kWhite, kBlue},
        {"flip y", false, true, 0xFFFFFFFF, 0xFFFFFFFF, kBlue, kWhite, kRed, kGreen},
        {"both", true, true, 0xFFFFFFFF, 0xFFFFFFFF, kWhite, kBlue, kGreen, kRed},
        {"tint with alpha 0 stays opaque", false, false, 0x00FF8000, 0xFFFFFFFF, tintRed, tintGreen, kBlack, tintWhite},
        {"background colour tints too", false, false, 0xFFFFFFFF, 0xFF808080, halfRed, halfGreen, halfBlue,
         halfWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four settings are written for each case, because the image keeps those of the case
        // before. The flips swap whole quadrants: flipping x exchanges red with green and blue
        // with white.
        image->m_bFlipX = c.flipX;
        image->m_bFlipY = c.flipY;
        image->m_dwColor = c.colour;
        image->SetBgImageColor(c.background);
        frame();
        expectProbes({{xl, yu, c.ul, "upper left"},
                      {xr, yu, c.ur, "upper right"},
                      {xl, yl, c.ll, "lower left"},
                      {xr, yl, c.lr, "lower right"}});
    }
}

TEST_F(ControlsPage, ImageShowsFrameFillAfterANewImageNameAndNeedsAFont)
{
    Image* image = control<Image>(6);
    ASSERT_NE(image, nullptr);
    vx::ui::ImageSet* set = Manager::GetInstance()->GetImageSet(kSetID);
    EXPECT_EQ(image->m_wImageIndex, set->QueryIndex("BasicPicture", "Normal"));
    // Naming the group again is not neutral: the image showed the Normal piece from the layout,
    // and after this call it shows FrameFill, even though the group is the same.
    image->SetImageRect("BasicPicture");
    EXPECT_EQ(image->m_wImageIndex, set->QueryIndex("BasicPicture", "FrameFill"));
    image->SetImageRect("NoSuchGroup");
    EXPECT_EQ(image->m_wImageIndex, set->QueryIndex("BasicPicture", "FrameFill")) << "an invalid name keeps it";
    image->SetImageSetID(kSetID);
    // Puts a valid name back after the unknown one above, so that the draw cases below start from
    // the FrameFill piece.
    image->SetImageRect("BasicPicture");

    // FrameFill is (0, 128, 255) at half alpha: blended over black, or copied
    // as it is in the opaque mode.
    const struct {
        // Half alpha over black halves the colour: 128 * 128 / 255 is about 64 and 255 * 128 / 255
        // is 128. The opaque style skips that blend, so the full (0, 128, 255) arrives. Font id 7
        // leaves the pixel black, although this image shows no text.
        const char* name;
        uint32_t style;
        uint32_t font;
        Rgba centre;
    } cases[] = {
        {"blended", 0, 0, {0, 64, 128, 255}},
        {"opaque", vx::ui::HWS_FRAMEFILL_OPAQUE, 0, {0, 128, 255, 128}},
        {"no font", 0, 7, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the case's bit and clears it when the case doesn't want it. For style 0 the second
        // argument is the opaque bit itself; for the opaque case it comes out as 0, so nothing is
        // cleared.
        image->ModifyStyle(c.style, vx::ui::HWS_FRAMEFILL_OPAQUE & ~c.style);
        image->m_dwFontID = c.font;
        frame();
        const Rgba got = GLTestContext::readPixel(432, 372);
        EXPECT_TRUE(near(got, c.centre, 4)) << got;
    }
}

// ---- Icon ----

TEST_F(ControlsPage, IconClicksSwitchesBlinkOffAndDrawsItsLooks)
{
    Icon* icon = control<Icon>(7);
    ASSERT_NE(icon, nullptr);
    // Icon 520..584 x 340..404; pushed it is drawn 516.8..587.2 x 336.8..407.2.
    icon->SetBlink(true);
    frame();
    expectProbes({{536, 388, kRed, "blinking icon in state 1 shows its Normal piece"}});

    down(552, 372);
    frame();
    // The enlargement is 5% of 64, or 3.2 units, on each side. Columns 518 and 586 and row 406 lie
    // outside the icon's own 520..584 x 340..404 but inside the enlarged drawing.
    expectProbes({{518, 372, kOrange, "pushed piece, enlarged left"},
                  {586, 372, kOrange, "enlarged right"},
                  {552, 406, kOrange, "enlarged top"},
                  {552, 372, kOrange, "middle"}});
    // As with the button, the enlargement applies to the drawing alone and the rectangle is back
    // afterwards.
    EXPECT_EQ(icon->m_rect.left, 520.0f);
    up(552, 372);
    EXPECT_TRUE(icon->TestClick());
    EXPECT_FALSE(icon->TestClick());
    EXPECT_FALSE(icon->m_bBlink) << "a click switches the blink off";

    // The tint 0x0000FF00 keeps just the green channel: the red quadrant turns black and the white
    // one green, still opaque despite the zero alpha. The disabled case has to stay last, because
    // the tap after the loop relies on the icon being left disabled.
    const struct {
        const char* name;
        int state;
        bool enabled, flipX, flipY;
        uint32_t colour;
        std::vector<Probe> probes;
    } cases[] = {
        {"normal", Button::BTN_NORMAL, true, false, false, 0xFFFFFFFF,
         {{536, 388, kRed, "upper left"}, {568, 356, kWhite, "lower right"}, {518, 372, kBlack, "not enlarged"}}},
        {"flip x", Button::BTN_NORMAL, true, true, false, 0xFFFFFFFF,
         {{536, 388, kGreen, "upper left"}, {568, 356, kBlue, "lower right"}}},
        {"flip y", Button::BTN_NORMAL, true, false, true, 0xFFFFFFFF,
         {{536, 388, kBlue, "upper left"}, {568, 356, kGreen, "lower right"}}},
        {"tinted, alpha 0", Button::BTN_NORMAL, true, false, false, 0x0000FF00,
         {{536, 388, kBlack, "upper left"}, {568, 356, {0, 254, 0, 255}, "lower right"}}},
        {"hover", Button::BTN_HOVER, true, false, false, 0xFFFFFFFF, {{552, 372, kCyan, "hover piece"}}},
        {"disabled while pushed", Button::BTN_PUSHED, false, false, false, 0xFFFFFFFF,
         {{552, 372, kIconDisable, "disable piece"}, {518, 372, kBlack, "not enlarged"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is set before Enable is called, so the hover case also relies on Enable(true)
        // leaving the state of an already enabled icon alone.
        icon->m_nState = c.state;
        icon->Enable(c.enabled);
        icon->SetFlip(c.flipX, c.flipY);
        icon->SetColor(c.colour);
        frame();
        expectProbes(c.probes);
    }

    // A disabled icon takes no touches.
    icon->m_nState = Button::BTN_NORMAL;
    // The icon is still disabled from the last case, and its state was just set to normal, so any
    // change seen below would come from this tap.
    tap(552, 372);
    EXPECT_FALSE(icon->TestClick());
    EXPECT_EQ(icon->m_nState, Button::BTN_NORMAL);
}

TEST_F(ControlsPage, IconTextStaysOnTheUnenlargedRectangle)
{
    Icon* icon = control<Icon>(7);
    ASSERT_NE(icon, nullptr);
    icon->SetWindowText("AB");
    icon->SetTextColor(0xFFFFFF00, 0xFF00FF00, 0);
    // The tint multiplies the picture down to black in both looks, but the text keeps its own
    // colour, so the yellow search finds nothing but glyphs.
    icon->SetColor(0xFF000000);  // the image drawn black, so the text stands out
    frame();
    // The area reaches beyond the enlarged icon, 516.8..587.2 x 336.8..407.2, so text that moved
    // along with the picture would still be found and measured.
    const Box normal = findColour(500, 320, 110, 110, kYellow);
    ASSERT_FALSE(normal.empty());
    EXPECT_GE(normal.y0, 340 - 1) << "bottom-aligned text starts at the rectangle's lower edge";
    icon->m_nState = Button::BTN_PUSHED;
    frame();
    const Box pushed = findColour(500, 320, 110, 110, kYellow);
    // Unlike a pushed button, whose text shifts by one unit, a pushed icon leaves its text in
    // place, so the edges are compared exactly.
    EXPECT_EQ(pushed.x0, normal.x0);
    EXPECT_EQ(pushed.y0, normal.y0);
    EXPECT_EQ(pushed.x1, normal.x1);
}

}  // namespace
