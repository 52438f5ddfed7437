// The window base and the control base: layout attributes read from a layout
// element and written back, style names, the hit test with its border band,
// dragging and resizing by touches, the control factory, control ids, the
// keyboard rule of control activation and the layout editor's keys.

#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <cstring>
#include <string>

#include "CCDirector.h"
#include "TempDir.h"
#include "UiTestSupport.h"
#include "text_input_node/CCIMEDispatcher.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxUIManager.h"
#include "vxUI/vxWindow.h"

using vx::ui::Control;
using vx::ui::Window;

namespace {

// A layout element parsed from text; the document lives as long as the object.
struct Layout {
    tinyxml2::XMLDocument doc;
    // Points into doc and is owned by it, so it must not be used after the Layout is gone. It
    // stays null when the text has no root element, which is why tests assert on it before passing
    // it to Create.
    tinyxml2::XMLElement* element = nullptr;

    explicit Layout(const std::string& xml)
    {
        // Parse copies the text into the document, so a temporary string built from a prefix and
        // attributes may be passed in.
        doc.Parse(xml.c_str());
        element = doc.RootElement();
    }
};

std::string attr(const tinyxml2::XMLElement* e, const char* name)
{
    const char* v = e->Attribute(name);
    // A marker separates an absent attribute from one written with an empty value; the style of a
    // plain window is checked as "", which must not pass for absent. It also avoids building a
    // std::string from a null pointer, which is undefined.
    return v ? v : "<missing>";
}

// Temporary engine configuration registering image sets and nothing else.
class ManagerConfig {
public:
    // One image set under id 3 whose file has the group "Panel".
    ManagerConfig()
    {
        // Written before engine.xml, whose entry embeds the full path of this file. The group name
        // "Panel" is what image_rect has to match in the tests below.
        dir.write("set.xml",
                  "<ImageSet imagefile=\"none.png\"><Panel><Image name=\"FrameFill\" xpos=\"0\" ypos=\"0\" "
                  "width=\"4\" height=\"4\"/></Panel></ImageSet>");
        dir.write("engine.xml", "<EngineConfig><UI><ImageSetAll><ImageSet ID=\"3\" file=\"" + dir.file("set.xml") +
                                    "\"/></ImageSetAll></UI></EngineConfig>");
    }
    // The manager is a process-wide singleton, so the image set would otherwise stay registered
    // for later tests. The destructor body runs before the members are destroyed, so the temporary
    // directory still exists while the manager is torn down.
    ~ManagerConfig() { vx::ui::Manager::GetInstance()->Destroy(); }

    // Kept apart from the constructor because a gtest ASSERT cannot be used in one; a test builds
    // the object and then asserts on this result.
    bool load() { return vx::ui::Manager::GetInstance()->Create(dir.file("engine.xml").c_str()); }

    TempDir dir{"vxwindow"};
};

// ---- Layout attributes ----

TEST(WindowLayout, AttributesAreReadAsLayoutFilesWriteThem)
{
    // Only the first comma separates the id from the text; the second belongs to the text, as the
    // expected "Hello, world" shows.
    ASSERT_TRUE(vx::language::ParseLineString("12,Hello, world"));

    struct Case {
        const char* what;
        const char* attributes;
        std::string text;
        uint32_t color, gray, shadow;
        int hor, ver;
        float scale;
        uint32_t style;
        WindowRect rect;
    };
    // Colours are accepted in hexadecimal with either prefix case and in decimal: 4278190335 is
    // 0xFF0000FF. Styles are or-ed bits, so HWS_VISIBLE (0x2) with HWS_CAPTION (0x10) gives 0x12.
    // A rectangle with only '5,6' takes width and height as 0, so left equals right and top equals
    // bottom. An alignment name that does not match leaves the default, 0 horizontally and 2
    // vertically.
    const Case cases[] = {
        {"everything given", "text='12' text-color='0xff102030' text-color-gray='4278190335' "
                             "text-color-shadow='0X80FFFFFF' text-align-hori='right' text-align-vert='top' "
                             "text-scale='1.5' style='HWS_VISIBLE,HWS_CAPTION,' rect='10,20,30,40'",
         "Hello, world", 0xFF102030, 0xFF0000FF, 0x80FFFFFF, 1, 0, 1.5f, 0x12, {10, 40, 20, 60}},
        {"nothing given: colours 0, alignment and scale defaults, empty rect", "", "", 0, 0, 0, 0, 2, 1.0f, 0,
         {0, 0, 0, 0}},
        {"scale 0 becomes 1; unknown text id is empty", "text='199999' text-scale='0'", "", 0, 0, 0, 0, 2, 1.0f, 0,
         {0, 0, 0, 0}},
        {"alignment names are case-sensitive", "text-align-hori='Center' text-align-vert='bottom'", "", 0, 0, 0,
         0, 1, 1.0f, 0, {0, 0, 0, 0}},
        {"style names anywhere, any case, any separator", "style='hws_visible|HWS_DRAG'", "", 0, 0, 0, 0, 2, 1.0f,
         0x6, {0, 0, 0, 0}},
        {"DEFAULT sets nothing", "style='DEFAULT'", "", 0, 0, 0, 0, 2, 1.0f, 0, {0, 0, 0, 0}},
        {"every name once", "style='HWS_TOPMOST HWS_VISIBLE HWS_DRAG HWS_SIZE HWS_CAPTION HWS_AUTOGRIP HWS_FLOAT "
                            "HWS_SBS_VERTICAL HWS_LBS_CHECK HWS_EBS_TITLE HWS_CBS_TITLE HWS_LVS_CHECK "
                            "HWS_LVS_GRID HWS_TILE HWS_TEXTOUTLINE HWS_FRAMEFILL_OPAQUE'",
         "", 0, 0, 0, 0, 2, 1.0f, 0x3FF03F, {0, 0, 0, 0}},
        {"rect with missing numbers", "rect='5,6'", "", 0, 0, 0, 0, 2, 1.0f, 0, {5, 5, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout layout(std::string("<Static ") + c.attributes + "/>");
        ASSERT_NE(layout.element, nullptr);
        Window w;
        // Create can print image set messages, which are dropped here because another test checks
        // their wording. The checks between capture and release use EXPECT: a failing ASSERT would
        // return with stdout still captured, and gtest does not allow a second capture on top of
        // it.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(w.Create(layout.element));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(w.m_strText, c.text);
        EXPECT_EQ(w.m_dwTextColor, c.color);
        EXPECT_EQ(w.m_dwTextColorGray, c.gray);
        EXPECT_EQ(w.m_dwTextColorShadow, c.shadow);
        EXPECT_EQ(w.m_byHorAlign, c.hor);
        EXPECT_EQ(w.m_byVerAlign, c.ver);
        EXPECT_FLOAT_EQ(w.GetTextScale(), c.scale);
        EXPECT_EQ(w.m_dwStyle, c.style);
        EXPECT_TRUE(WindowRectIs(w, c.rect));
    }
}

// Round trip: a window read from one element writes itself to a bare element, and a second window
// read from that must hold the same values. The input is deliberately not in the written form, so
// the test also pins how the output is normalised.
TEST(WindowLayout, TemplateIsWrittenBackAndReadsTheSame)
{
    Layout in("<Button text='0x0c' text-color='0xff102030' text-color-gray='0xff808080' "
              "text-color-shadow='0xc0000000' text-align-hori='center' text-align-vert='bottom' text-scale='0.75' "
              "style='HWS_CAPTION HWS_VISIBLE hws_tile' rect='10,20,30,40' image_rect='Panel' imagesetID='250' "
              "fontID='3' particle='spark.plist'/>");
    Window original;
    testing::internal::CaptureStdout();
    original.Create(in.element);
    testing::internal::GetCapturedStdout();
    // A rectangle that is not whole any more is written truncated.
    original.m_rect.right += 0.6f;

    tinyxml2::XMLDocument out;
    tinyxml2::XMLElement* e = out.NewElement("Button");
    out.InsertEndChild(e);
    original.UpdateTemplate(e);

    // The text key is written as it was read, not as the number 12 it could stand for, so the
    // spelling survives the round trip.
    EXPECT_EQ(attr(e, "text"), "0x0c");
    EXPECT_EQ(attr(e, "text-color"), "0xff102030");
    EXPECT_EQ(attr(e, "text-color-gray"), "0xff808080");
    EXPECT_EQ(attr(e, "text-color-shadow"), "0xc0000000");
    EXPECT_EQ(attr(e, "text-align-hori"), "center");
    EXPECT_EQ(attr(e, "text-align-vert"), "bottom");
    // Compared as a number because the digits used to print a float are not part of the contract.
    EXPECT_FLOAT_EQ(e->FloatAttribute("text-scale"), 0.75f);
    // Names come out in a fixed order rather than input order, in upper case and with a comma
    // after the last one too. The reader accepts that trailing comma.
    EXPECT_EQ(attr(e, "style"), "HWS_VISIBLE,HWS_CAPTION,HWS_TILE,");
    EXPECT_EQ(attr(e, "rect"), "10,20,30,40");
    EXPECT_EQ(attr(e, "image_rect"), "Panel");
    EXPECT_EQ(attr(e, "imagesetID"), "250");
    EXPECT_EQ(attr(e, "fontID"), "3");
    EXPECT_EQ(attr(e, "particle"), "<missing>") << "the particle name is not written back";

    Window again;
    testing::internal::CaptureStdout();
    again.Create(e);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(again.m_strTextKey, original.m_strTextKey);
    EXPECT_EQ(again.m_dwTextColor, original.m_dwTextColor);
    EXPECT_EQ(again.m_byHorAlign, original.m_byHorAlign);
    EXPECT_EQ(again.m_byVerAlign, original.m_byVerAlign);
    EXPECT_FLOAT_EQ(again.m_fTextScale, original.m_fTextScale);
    EXPECT_EQ(again.m_dwStyle, original.m_dwStyle);
    // The window written had right at 40.6, a width of 30.6. The attribute holds 30, so the second
    // window ends at 40 and the fraction is lost on purpose; that is why this is not compared with
    // original.m_rect.
    EXPECT_TRUE(WindowRectIs(again, {10, 40, 20, 60}));
    EXPECT_EQ(again.m_sImageSetID, original.m_sImageSetID);
    EXPECT_EQ(again.m_dwFontID, 3u);

    Window plain;
    // The element is never inserted into the tree. The document that created it still owns it and
    // frees it, so no cleanup is needed here.
    tinyxml2::XMLElement* none = out.NewElement("Static");
    plain.UpdateTemplate(none);
    EXPECT_EQ(attr(none, "style"), "") << "no style bits write an empty style";
}

TEST(WindowLayout, MappedWriteBackScalesFromTheDesignResolution)
{
    TempDir dir("vxwindow");
    ASSERT_TRUE(dir.write("engine.xml", "<EngineConfig><UI><DesignResolutionSize><Size w='960' h='640'/>"
                                        "</DesignResolutionSize></UI></EngineConfig>"));
    // The design size lives outside the window, so it has to be loaded before the write-back that
    // takes a target size. The two asserts make sure the expected numbers below rest on 960 x 640.
    vx::graphics::LoadDesignResolutionSet(dir.file("engine.xml").c_str());
    ASSERT_EQ(vx::graphics::GetDesignWidth(), 960);
    ASSERT_EQ(vx::graphics::GetDesignHeight(), 640);

    Layout in("<Static rect='10,20,30,40'/>");
    Window w;
    testing::internal::CaptureStdout();
    w.Create(in.element);
    testing::internal::GetCapturedStdout();

    // One scale serves both axes, the smaller of width / 960 and height / 640, and the leftover
    // space is split evenly. For 480 x 480 the ratios are 0.5 and 0.75, so x is 10 * 0.5 = 5 and y
    // is 20 * 0.5 + 80 = 90, while the size is only scaled, to 15 x 20.
    const struct {
        int width, height;
        const char* rect;
    } cases[] = {
        {960, 640, "10,20,30,40"},
        {1920, 1280, "20,40,60,80"},
        // Wider screen: scale 1, centred horizontally (88 units each side).
        {1136, 640, "98,20,30,40"},
        // Taller screen: scale 0.5, centred vertically ((480 - 320) / 2 = 80).
        {480, 480, "5,90,15,20"},
    };
    for (const auto& c : cases) {
        tinyxml2::XMLDocument out;
        tinyxml2::XMLElement* e = out.NewElement("Static");
        // The same window serves each row, so the expected values also require that writing a
        // mapped rectangle leaves the window's own rectangle unchanged.
        w.UpdateTemplate(e, c.width, c.height);
        EXPECT_EQ(attr(e, "rect"), c.rect) << c.width << "x" << c.height;
    }
}

TEST(WindowLayout, ImageSetAndImageNameAreCheckedAgainstTheManager)
{
    // Declared before the windows, so it is destroyed after them and the manager stays loaded for
    // as long as they exist.
    ManagerConfig config;
    ASSERT_TRUE(config.load());

    // An image is valid only if the set is registered and has a group of the given name. A missing
    // group name is invalid without a message, whereas an unknown name or set prints one. The id
    // is cut to its low bits before the lookup: 0x10003 is 65536 + 3 and finds set 3.
    const struct {
        const char* attributes;
        bool valid;
        const char* message;
    } cases[] = {
        {"imagesetID='3' image_rect='Panel'", true, ""},
        {"imagesetID='3' image_rect='Missing'", false, "Missing not found\n"},
        {"imagesetID='3'", false, ""},
        {"imagesetID='4' image_rect='Panel'", false, "ID:4 ImageSet not found!\n"},
        {"imagesetID='200' image_rect='Panel'", false, "ID:200 ImageSet not found!\n"},
        {"imagesetID='0x10003' image_rect='Panel'", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        Layout layout(std::string("<Static ") + c.attributes + "/>");
        Window w;
        testing::internal::CaptureStdout();
        w.Create(layout.element);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(w.m_bImageValid, c.valid);
    }

    // The setters check again, quietly.
    Window w;
    testing::internal::CaptureStdout();
    // The name is remembered although no set is chosen yet, so the later SetImageSetID(3) can
    // validate it without being given the name again. Both setters redo the check, so they may be
    // called in either order.
    w.SetImageRect("Panel");
    EXPECT_FALSE(w.m_bImageValid) << "no set yet";
    w.SetImageSetID(3);
    EXPECT_TRUE(w.m_bImageValid);
    w.SetImageRect("Other");
    EXPECT_FALSE(w.m_bImageValid);
    w.SetImageRect("Panel");
    w.SetImageSetID(-1);
    EXPECT_FALSE(w.m_bImageValid);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// ---- Geometry ----

TEST(WindowGeometry, HitTestHasATwoUnitBorderBand)
{
    Window w;
    const RECTF r = {100, 200, 50, 80};
    w.SetRect(&r);
    w.ModifyStyle(vx::ui::HWS_VISIBLE, 0);

    // Coordinates lose their fraction before the comparison. With left at 100, x = 100.9 becomes
    // 100 and counts as border rather than inside, 98 is the last border unit, and 97.9 becomes 97
    // and misses.
    const struct {
        float x, y;
        int hit;
    } cases[] = {
        {150, 60, 1},      {100.9f, 60, 2},  // truncated onto the left edge
        {101, 51, 1},      {100, 60, 2},     {98, 60, 2},     {97, 60, 0},   {202, 60, 2},  {203, 60, 0},
        {150, 48, 2},      {150, 47, 0},     {150, 82, 2},    {150, 83, 0},  {98, 48, 2},   {97.9f, 60, 0},
        {-0.5f, 60, 0},  // toward zero: still far outside
    };
    for (const auto& c : cases) {
        const cc::CCPoint p(c.x, c.y);
        EXPECT_EQ(w.PtInRectF(&p), c.hit) << c.x << ", " << c.y;
    }

    w.ShowWindow(false);
    const cc::CCPoint inside(150, 60);
    EXPECT_EQ(w.PtInRectF(&inside), 0) << "a hidden window is never hit";
}

TEST(WindowGeometry, MoveSizeAndMoveToKeepTheSize)
{
    Window w;
    const RECTF r = {10, 20.6f, 30, 45.5f};
    w.SetRect(&r);
    // MoveWindow shifts both edges of each axis and keeps fractions, whereas SizeWindow shifts
    // only right and bottom, leaving left and top as the anchor.
    w.MoveWindow(3, -4);
    EXPECT_TRUE(WindowRectIs(w, {13, 23.6f, 26, 41.5f}));
    w.SizeWindow(-2, 5);
    EXPECT_TRUE(WindowRectIs(w, {13, 21.6f, 26, 46.5f}));
    // MoveTo takes an absolute position and rebuilds the far edges from a whole-number size: the
    // width 21.6 - 13 = 8.6 becomes 8, so right is 5 + 8 = 13, and the height 20.5 becomes 20, so
    // bottom is 27.
    w.MoveTo(5, 7);
    EXPECT_TRUE(WindowRectIs(w, {5, 13, 7, 27})) << "width 8.6 and height 20.5 truncated";

    const RECTF wide = {0, 10.6f, 0, 1};
    w.SetRect(&wide);
    w.MoveTo(5, 7);
    EXPECT_TRUE(WindowRectIs(w, {5, 15, 7, 8}));

    w.ModifyStyle(vx::ui::HWS_VISIBLE | vx::ui::HWS_DRAG | vx::ui::HWS_TILE, 0);
    // The first argument adds bits and the second removes them. HWS_CAPTION is in both and ends up
    // cleared, HWS_DRAG is cleared, and bits named in neither stay set.
    w.ModifyStyle(vx::ui::HWS_CAPTION, vx::ui::HWS_DRAG | vx::ui::HWS_CAPTION);
    EXPECT_EQ(w.m_dwStyle, vx::ui::HWS_VISIBLE | vx::ui::HWS_TILE) << "removal wins over addition";
}

// ---- Touches ----

// A touch that begins at one point and moves to a second.
struct Gesture {
    const char* what;
    // Added to HWS_VISIBLE, without which the hit test would refuse the touch.
    uint32_t style;
    bool edit;
    float x0, y0, x1, y1;
    WindowRect expected;
    // The expected answer of TouchBegan. It tells whether the touch was taken, not whether
    // anything will move: a touch inside a window without a drag style is taken and leaves the
    // rectangle alone.
    bool began;
};

// Touches here carry window coordinates as they are: no director's view
// converts them, whatever an earlier suite of the process attached.
class WindowTouch : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (cc::CCDirector::sharedDirector()->getOpenGLView()) {
            // end() only marks the director for shutdown; the view is released in the next
            // mainLoop(), so both calls are needed, in this order.
            cc::CCDirector::sharedDirector()->end();
            cc::CCDirector::sharedDirector()->mainLoop();
        }
    }
};

TEST_F(WindowTouch, DragAndResizeFollowTheTouch)
{
    // The window spans x 100..200, y 100..150.
    const Gesture cases[] = {
        {"drag inside", vx::ui::HWS_DRAG, false, 150, 120, 160.7f, 125.2f, {110, 210, 105, 155}, true},
        {"no drag style", 0, false, 150, 120, 160, 125, {100, 200, 100, 150}, true},
        {"edit mode drags anyway", 0, true, 150, 120, 140, 110, {90, 190, 90, 140}, true},
        {"left edge", vx::ui::HWS_SIZE, false, 99, 120, 90, 121, {91, 200, 100, 150}, true},
        {"right edge", vx::ui::HWS_SIZE, false, 201, 120, 211, 121, {100, 210, 100, 150}, true},
        {"top edge (the lower one on screen)", vx::ui::HWS_SIZE, false, 150, 99, 151, 95, {100, 200, 96, 150}, true},
        {"bottom edge", vx::ui::HWS_SIZE, false, 150, 151, 150, 160, {100, 200, 100, 159}, true},
        {"corner resizes two edges", vx::ui::HWS_SIZE, false, 98.5f, 98.5f, 88.5f, 93.5f, {90, 200, 95, 150}, true},
        {"border without size style", vx::ui::HWS_DRAG, false, 99, 120, 90, 120, {100, 200, 100, 150}, true},
        {"edge in edit mode", 0, true, 201, 120, 231, 120, {100, 230, 100, 150}, true},
        {"inside does not resize", vx::ui::HWS_SIZE, false, 150, 120, 170, 130, {100, 200, 100, 150}, true},
        {"outside is refused", vx::ui::HWS_DRAG | vx::ui::HWS_SIZE, false, 97, 120, 60, 120, {100, 200, 100, 150},
         false},
    };
    for (const Gesture& g : cases) {
        SCOPED_TRACE(g.what);
        Window w;
        const RECTF r = {100, 200, 100, 150};
        w.SetRect(&r);
        w.ModifyStyle(vx::ui::HWS_VISIBLE | g.style, 0);
        w.SetActive(true);
        w.EditMode(g.edit);

        // One touch object carries the whole gesture, as the dispatcher would deliver it, so the
        // move has the beginning point behind it.
        cc::CCTouch touch;
        touch.setTouchInfo(1, g.x0, g.y0);
        EXPECT_EQ(w.TouchBegan(&touch, nullptr), g.began);
        touch.setTouchInfo(1, g.x1, g.y1);
        w.TouchMoved(&touch, nullptr);
        EXPECT_TRUE(WindowRectIs(w, g.expected));
        // The end is answered with true even for the gesture that was refused at the start, and it
        // clears both the drag flag and the resize edges.
        EXPECT_TRUE(w.TouchEnded(&touch, nullptr));
        EXPECT_FALSE(w.m_bDragging);
        EXPECT_EQ(w.m_byResizeEdge, 0);

        // After the end further moves change nothing.
        touch.setTouchInfo(1, g.x1 + 30, g.y1 + 30);
        w.TouchMoved(&touch, nullptr);
        EXPECT_TRUE(WindowRectIs(w, g.expected));
    }
}

// Each row switches off one of the three conditions and leaves the other two on, so a failure
// points at that condition.
TEST_F(WindowTouch, OnlyActiveEnabledVisibleWindowsTakeTouches)
{
    const struct {
        const char* what;
        bool active, enabled, visible;
    } cases[] = {
        {"inactive", false, true, true},
        {"disabled", true, false, true},
        {"hidden", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        const RECTF r = {0, 100, 0, 100};
        w.SetRect(&r);
        // The drag style is set so that a touch wrongly let through would move the rectangle and
        // be noticed.
        w.ModifyStyle(vx::ui::HWS_DRAG | (c.visible ? vx::ui::HWS_VISIBLE : 0), 0);
        w.SetActive(c.active);
        w.Enable(c.enabled);
        cc::CCTouch touch;
        touch.setTouchInfo(0, 50, 50);
        EXPECT_FALSE(w.TouchBegan(&touch, nullptr));
        touch.setTouchInfo(0, 60, 60);
        EXPECT_FALSE(w.TouchMoved(&touch, nullptr));
        EXPECT_FALSE(w.TouchEnded(&touch, nullptr));
        // Unlike the other three handlers, cancelling answers true even for a window that takes no
        // touches.
        EXPECT_TRUE(w.TouchCancelled(&touch, nullptr));
        EXPECT_TRUE(WindowRectIs(w, {0, 100, 0, 100}));
        EXPECT_FALSE(w.m_bDragging);

        // The control base answers false to all four, whatever the window does.
        Control* control = new Control();
        ASSERT_NE(control, nullptr);
        control->SetRect(&r);
        control->ModifyStyle(vx::ui::HWS_DRAG | (c.visible ? vx::ui::HWS_VISIBLE : 0), 0);
        // The flag is set directly because SetActive on a control also attaches or detaches the
        // keyboard, which has no place in this test.
        control->m_bActive = c.active;
        control->Enable(c.enabled);
        EXPECT_FALSE(control->TouchBegan(&touch, nullptr));
        EXPECT_FALSE(control->TouchMoved(&touch, nullptr));
        EXPECT_FALSE(control->TouchEnded(&touch, nullptr));
        EXPECT_FALSE(control->TouchCancelled(&touch, nullptr));
        delete control;
    }
}

// ---- Control base and factory ----

TEST(ControlFactory, TypeNamesMakeControlsOfThatType)
{
    const struct {
        const char* name;
        vx::ui::CONTROL_TYPE type;
    } known[] = {
        {"Button", vx::ui::CONTROL_BUTTON},       {"Static", vx::ui::CONTROL_STATIC},
        {"CheckBox", vx::ui::CONTROL_CHECKBOX},   {"ComboBox", vx::ui::CONTROL_COMBOBOX},
        {"EditBox", vx::ui::CONTROL_EDITBOX},     {"ListBox", vx::ui::CONTROL_LISTBOX},
        {"Scrollbar", vx::ui::CONTROL_SCROLLBAR}, {"TreeView", vx::ui::CONTROL_TREEVIEW},
        {"GroupBox", vx::ui::CONTROL_GROUPBOX},   {"Icon", vx::ui::CONTROL_ICON},
        {"Image", vx::ui::CONTROL_IMAGE},         {"TextEx", vx::ui::CONTROL_TEXTEX},
    };
    for (const auto& k : known) {
        Control* c = Control::CreateControl(k.name);
        ASSERT_NE(c, nullptr) << k.name;
        EXPECT_EQ(c->GetType(), k.type);
        EXPECT_STREQ(Control::GetTypeString(c->GetType()), k.name);
        // A new control has id -1 until Create runs; a layout element without an id then sets it
        // to 0, as the next test shows.
        EXPECT_EQ(c->GetID(), -1) << "unconfigured";
        EXPECT_EQ(c->m_pParentDlg, nullptr);
        // This holds only before Create: reading a layout element without colour attributes sets
        // the colours to 0.
        EXPECT_EQ(c->m_dwTextColor, 0xFFFFFFFFu) << "window defaults";
        EXPECT_EQ(c->m_byVerAlign, vx::ui::ALIGN_VER_CENTER);
        delete c;
    }

    // Names must match exactly, so "button" fails on its case. An unknown name gives a null
    // pointer and a message, not a fallback control.
    for (const char* bad : {"button", "ListView", "Window", ""}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(Control::CreateControl(bad), nullptr) << bad;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("vx::ui: Create Control Type ") + bad + " error.\n");
    }
    // The type has a name although the factory refuses to make it, so GetTypeString covers more
    // than CreateControl. The end marker gives an empty string rather than null.
    EXPECT_STREQ(Control::GetTypeString(vx::ui::CONTROL_LISTVIEW), "ListView");
    EXPECT_STREQ(Control::GetTypeString(vx::ui::CONTROL_ENDOFTYPE), "");
}

TEST(ControlFactory, IdIsReadAndWrittenWithTheWindowAttributes)
{
    const struct {
        const char* attributes;
        int id;
    } cases[] = {{"", 0}, {"id='42'", 42}, {"id='-7'", -7}, {"id='abc'", 0}, {"id='0x10'", 0}};
    for (const auto& c : cases) {
        Layout layout(std::string("<Button ") + c.attributes + " rect='1,2,3,4' style='HWS_VISIBLE'/>");
        Control* control = Control::CreateControl("Button");
        testing::internal::CaptureStdout();
        EXPECT_TRUE(control->Create(layout.element));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(control->GetID(), c.id) << c.attributes;
        EXPECT_TRUE(WindowRectIs(*control, {1, 4, 2, 6}));

        tinyxml2::XMLDocument out;
        tinyxml2::XMLElement* e = out.NewElement("Button");
        control->UpdateTemplate(e);
        // The fallback 12345 is none of the expected ids, so an attribute that was not written
        // cannot pass for a written 0.
        EXPECT_EQ(e->IntAttribute("id", 12345), c.id);
        EXPECT_EQ(attr(e, "rect"), "1,2,3,4");
        EXPECT_EQ(attr(e, "style"), "HWS_VISIBLE,");
        delete control;
    }
}

TEST(ControlKeyboard, ActivatingAnEditBoxAttachesTheKeyboardOutsideTemplateBuilding)
{
    vx::ui::Manager* manager = vx::ui::Manager::GetInstance();
    cc::CCIMEDispatcher* ime = cc::CCIMEDispatcher::sharedDispatcher();
    Control* edit = Control::CreateControl("EditBox");
    Control* button = Control::CreateControl("Button");

    vx::ui::g_bTouchedInEditBox = false;
    // Stands for the phase in which a dialog template is being built. The control still becomes
    // active, but the keyboard step is skipped.
    vx::ui::g_bCreateDlg = true;
    edit->SetActive(true);
    EXPECT_TRUE(edit->IsActive());
    EXPECT_FALSE(vx::ui::g_bTouchedInEditBox) << "keyboard left alone while a template is built";
    EXPECT_NE(ime->getKeyboardOwner(), manager);
    vx::ui::g_bCreateDlg = false;

    // The control is already active here, so the keyboard step must run on each activating call
    // and not just when the state changes.
    edit->SetActive(true);
    EXPECT_TRUE(vx::ui::g_bTouchedInEditBox);
    EXPECT_EQ(ime->getKeyboardOwner(), manager);

    edit->SetActive(false);
    EXPECT_EQ(ime->getKeyboardOwner(), manager) << "deactivation changes nothing";

    // Cleared first, so the check after activating the button shows that only the edit box raises
    // this flag.
    vx::ui::g_bTouchedInEditBox = false;
    button->SetActive(true);
    EXPECT_FALSE(vx::ui::g_bTouchedInEditBox);
    EXPECT_NE(ime->getKeyboardOwner(), manager) << "any other control detaches the keyboard";

    delete edit;
    delete button;
}

TEST(ControlKeys, LayoutEditorKeysMoveAndSizeInEditModeOnly)
{
    // Keys 37 to 40 move the control by one unit and keep its size. Keys 98, 100, 102 and 104
    // shift only the right or bottom edge by one, so 100 turns {10, 30, 30, 40} into {10, 29, 30,
    // 40}. The last two keys must do nothing even in edit mode.
    const struct {
        unsigned int key;
        WindowRect expected;
    } cases[] = {
        {37, {9, 29, 30, 40}},  {39, {11, 31, 30, 40}}, {38, {10, 30, 31, 41}}, {40, {10, 30, 29, 39}},
        {100, {10, 29, 30, 40}}, {102, {10, 31, 30, 40}}, {104, {10, 30, 30, 41}}, {98, {10, 30, 30, 39}},
        {65, {10, 30, 30, 40}},  {13, {10, 30, 30, 40}},
    };
    for (const auto& c : cases) {
        Control* control = Control::CreateControl("Static");
        const RECTF r = {10, 30, 30, 40};
        control->SetRect(&r);
        // The same key is sent to the same control twice, first outside edit mode and then within
        // it, so the mode is the only difference between the two results.
        control->OnKeyDown(c.key);
        EXPECT_TRUE(WindowRectIs(*control, {10, 30, 30, 40})) << "key " << c.key << " outside edit mode";
        control->EditMode(true);
        control->OnKeyDown(c.key);
        EXPECT_TRUE(WindowRectIs(*control, c.expected)) << "key " << c.key;
        delete control;
    }
}

}  // namespace
