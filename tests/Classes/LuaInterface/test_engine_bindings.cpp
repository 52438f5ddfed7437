// The engine's graphics, UI and touch bindings as page scripts use them: a
// full-package script host, the shipped fonts, image sets and sequence
// animations, drawing on the headless GLES2 view read back as pixels. A form
// a script call selects is shown by drawing exactly what the engine operation
// of that form draws.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "GLTestContext.h"
#include "LuaEval.h"
#include "PngFile.h"
#include "ScriptTestSupport.h"
#include "UiTestSupport.h"
#include "tolua++.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxComboBox.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxListBox.h"
#include "vxUI/vxUIManager.h"

namespace vg = vx::graphics;

namespace {

// Colours passed to the engine carry red in bits 16 to 23. Scripts write the same values in
// decimal: 4294967295 is 0xFFFFFFFF, 4294901760 is 0xFFFF0000, 4278255360 is 0xFF00FF00 and
// 4278190335 is 0xFF0000FF.
const uint32_t kWhite = 0xFFFFFFFF;
const uint32_t kRed = 0xFFFF0000;

// Left half the colour, right half blue: flips show.
bool WriteHalvesPng(const std::string& path, unsigned side, uint32_t rgba)
{
    std::vector<unsigned char> pixels;
    // Here i % side is the column. With side 16, columns 0 to 7 take the colour and 8 to 15 take
    // blue.
    for (unsigned i = 0; i < side * side; ++i) {
        const uint32_t c = (i % side) < side / 2 ? rgba : 0x0000FFFF;
        // Bytes go out from the top one down, as R, G, B, A. This is a different packing from
        // kRed: 0xFF0000FF is opaque red here, but the same number passed to a draw call is blue.
        for (int shift = 24; shift >= 0; shift -= 8) {
            pixels.push_back(static_cast<unsigned char>(c >> shift));
        }
    }
    return WriteRgbaPng(path, side, side, pixels);
}

// Runs Lua chunks against a live script host and compares the result with direct engine calls.
// SetUp publishes the globals tex, dlg, mgr and font, which the chunks use by name, and C++ code
// reaches the same objects through m_nTexture, m_dialog and the manager. Drawing is checked by
// capturing a frame from the script and one from the engine and comparing their pixels; values are
// checked as text. Script globals last for a whole test, so one chunk may rely on what an earlier
// one left behind.
class EngineBindingTest : public ScriptTest {
protected:
    void SetUp() override
    {
        // The base goes first because the texture is written into the folder of m_scripts below,
        // and TearDown ends with the base for the same reason in reverse.
        ScriptTest::SetUp();
        m_pHost = std::make_unique<CToLuaScript>(true);
        L = m_pHost->GetLuaState();
        // The file is written to the script folder but loaded by its bare name, so the engine's
        // file lookup has to reach that folder.
        ASSERT_TRUE(WriteHalvesPng(m_scripts.folder() + "/bindtex.png", 16, 0xFF0000FF));
        m_nTexture = vg::CreateTexture("bindtex.png");
        ASSERT_NE(m_nTexture, 0u);
        // The texture number differs from run to run, so chunks refer to it through a global
        // instead of a literal.
        lua_pushnumber(L, m_nTexture);
        lua_setglobal(L, "tex");
        // RECTF aggregates list left, right, top, bottom, while the script constructor takes left,
        // top, right, bottom. This one is 400 wide and 300 high; a script would write RECTF(100,
        // 100, 500, 400).
        m_dialog.m_rect = RECTF{100, 500, 100, 400};
        // Scripts work on the fixture's own dialog, not on a copy: controls added through dlg are
        // found again with m_dialog.GetControl.
        m_pHost->SetVar("dlg", "vx::ui::Dialog", &m_dialog);
        ASSERT_EQ("", Do("mgr = vx.ui.Manager:GetInstance(); font = mgr:GetTypeFont(0)"));
        ASSERT_NE(vx::ui::Manager::GetInstance()->GetTypeFont(0), nullptr);
    }

    void TearDown() override
    {
        // The host goes before the dialog because Destroy deletes the dialog's controls, and
        // script globals such as b or btn may still point at them. L must not be used after this
        // line.
        m_pHost.reset();
        m_dialog.Destroy();
        vg::DeleteTexture(m_nTexture);
        ScriptTest::TearDown();
    }

    // Runs a chunk: "" or the error text.
    std::string Do(const std::string& chunk)
    {
        // A chunk that does not compile is never called. Loading and calling each leave one
        // message on the stack when they fail, so a single pop below restores the balance in both
        // cases.
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            // The message is copied before the pop, since Lua's pointer is good only while the
            // value is on the stack. An error value that is not a string or number yields a null
            // pointer and becomes "error".
            std::string e = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error";
            lua_pop(L, 1);
            return e;
        }
        return "";
    }

    // The value of an expression, as text.
    std::string Eval(const std::string& expr)
    {
        // The expression is wrapped as "return tostring(...)", so nil reads as "nil" and a failure
        // comes back as text starting with "error: ". Only one expression fits, which is why cases
        // with several statements are written as (function() ... end)().
        return EvalLua(L, expr);
    }

    // The whole view after drawing on a black frame.
    std::vector<Rgba> Pixels(const std::function<void()>& draw)
    {
        UseWindowPixelSpace();
        glClearColor(0, 0, 0, 1);
        // Both captures of a comparison must start from the same frame. Without the depth clear,
        // depth left by the first drawing could hide parts of the second.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        glFinish();
        return GLTestContext::readPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight);
    }

    std::vector<Rgba> LuaPixels(const std::string& chunk)
    {
        // A script error is reported but does not stop the test; the frame returned then holds
        // whatever was drawn before the error.
        return Pixels([&] { EXPECT_EQ("", Do(chunk)) << chunk; });
    }

    // Counts pixels with any colour in them. Alpha is left out because the black clear colour is
    // itself opaque, so testing alpha would count the background.
    static int Lit(const std::vector<Rgba>& px)
    {
        int n = 0;
        for (const Rgba& p : px) {
            n += (p.r | p.g | p.b) != 0;
        }
        return n;
    }

    // Compares red, green and blue exactly, with no tolerance, and ignores alpha. Captures of
    // different sizes are unequal.
    static bool Same(const std::vector<Rgba>& a, const std::vector<Rgba>& b)
    {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) {
                return false;
            }
        }
        return true;
    }

    // A script call draws exactly what the engine operation draws, and draws something.
    struct DrawCase {
        const char* lua;
        std::function<void()> engine;
    };

    // The script runs first, then the engine, each on a fresh frame. Only the engine's frame is
    // tested for being lit: if the two are the same, the script's frame is lit too, and two blank
    // frames cannot pass as a match.
    void ExpectDrawsAs(const std::vector<DrawCase>& cases)
    {
        for (const DrawCase& c : cases) {
            SCOPED_TRACE(c.lua);
            const std::vector<Rgba> got = LuaPixels(c.lua);
            const std::vector<Rgba> want = Pixels(c.engine);
            EXPECT_GT(Lit(want), 0);
            EXPECT_TRUE(Same(got, want));
        }
    }

    struct ValueCase {
        const char* expr;
        std::string value;
    };

    // Cases run in order on one Lua state, so a case may depend on the ones before it. Reordering
    // a table can change its results, as with the two TestClick or TestChange cases.
    void ExpectValues(const std::vector<ValueCase>& cases)
    {
        for (const ValueCase& c : cases) {
            EXPECT_EQ(c.value, Eval(c.expr)) << c.expr;
        }
    }

    // Script calls that draw nothing at all.
    void ExpectDrawsNothing(const std::vector<const char*>& calls)
    {
        // LuaPixels also expects the chunk to run without an error, so a call listed here must be
        // accepted quietly as well as leave the frame black.
        for (const char* c : calls) {
            SCOPED_TRACE(c);
            EXPECT_EQ(0, Lit(LuaPixels(c)));
        }
    }

    vx::ui::TypeFont* Font() { return vx::ui::Manager::GetInstance()->GetTypeFont(0); }

    std::unique_ptr<CToLuaScript> m_pHost;
    lua_State* L = nullptr;
    unsigned int m_nTexture = 0;
    // Scripts hold this object's address through dlg, so it has to outlive the host.
    vx::ui::Dialog m_dialog;
};

// ---- vx.graphics and vx.input ----

TEST_F(EngineBindingTest, TextureLineAndQuadCallsRunTheFormTheirArgumentsSelect)
{
    // Left 0, right 8, top 0, bottom 16: the red half of the 16 x 16 texture, written RECTF(0, 0,
    // 8, 16) in the scripts below.
    const RECTF src{0, 8, 0, 16};
    const kmVec2 a2{20, 20}, b2{300, 200};
    const kmVec3 a3{20, 20, 0}, b3{300, 200, 0};
    const RECTF rc{50, 250, 60, 160};
    // The engine calls spell out what the scripts leave off, so these cases fix the defaults as
    // well as the choice of form. For example, the kmVec3 line with three script arguments must
    // match the engine call whose fourth argument is true.
    ExpectDrawsAs({
        {"vx.graphics.RenderTexture(10, 10, 4294967295, tex, true)",
         [&] { vg::RenderTexture(10, 10, kWhite, m_nTexture, true); }},
        {"vx.graphics.RenderTexture(10, 10, 4294967295, tex, true, false)",
         [&] { vg::RenderTexture(10, 10, kWhite, m_nTexture, true, false, false); }},
        {"vx.graphics.RenderTexture(10, 10, 64, 32, 4294967295, tex)",
         [&] { vg::RenderTexture(10.f, 10.f, 64.f, 32.f, kWhite, m_nTexture, false); }},
        {"vx.graphics.RenderTexture(10, 10, 4294967295, tex, RECTF(0, 0, 8, 16))",
         [&] { vg::RenderTexture(10, 10, kWhite, m_nTexture, &src, false); }},
        {"vx.graphics.RenderTexture(10, 10, 64, 64, 4294967295, tex, RECTF(0, 0, 8, 16), false, true)",
         [&] { vg::RenderTexture(10, 10, 64, 64, kWhite, m_nTexture, &src, false, true, false); }},
        {"vx.graphics.RenderTextureRotation(40, 40, 4294967295, tex, 45)",
         [&] { vg::RenderTextureRotation(40, 40, kWhite, m_nTexture, 45.f, false); }},
        {"vx.graphics.RenderLine(kmVec2(20, 20), kmVec2(300, 200), 4294901760)",
         [&] { vg::RenderLine(a2, b2, kRed); }},
        {"vx.graphics.RenderLine(kmVec3(20, 20, 0), kmVec3(300, 200, 0), 4294901760)",
         [&] { vg::RenderLine(a3, b3, kRed, true); }},
        {"vx.graphics.RenderSolidQuad(RECTF(50, 60, 250, 160), 4294901760, 4278255360, 4278190335, 4294967295)",
         [&] { vg::RenderSolidQuad(&rc, kRed, 0xFF00FF00, 0xFF0000FF, kWhite); }},
        {"vx.graphics.RenderWireQuad(50, 60, 200, 100, 4294901760)",
         [&] { vg::RenderWireQuad(50, 60, 200, 100, kRed); }},
        // One point is all a script can pass: a larger count draws that one point.
        {"vx.graphics.RenderPointArray(kmVec3(100, 100, 0), 5, 4294901760, 6)",
         [&] {
             const kmVec3 p{100, 100, 0};
             vg::RenderPointArray(&p, 1, kRed, 6);
         }},
    });
    // Gray: the red half of the texture comes out without colour.
    const std::vector<Rgba> gray = LuaPixels("vx.graphics.RenderTexture(0, 0, 4294967295, tex, true)");
    // This is column 2 of row 2, inside the red half, which covers columns 0 to 7 of a texture
    // drawn at 0, 0.
    const Rgba p = gray[static_cast<size_t>(2 * GLTestContext::kWidth + 2)];
    // Without this check a black background pixel would pass the two comparisons below, since its
    // channels are equal too.
    EXPECT_GT(p.r, 0);
    // Equal channels mean gray; the margin of 3 allows for rounding. Plain red would leave green
    // and blue far below red.
    EXPECT_NEAR(p.r, p.g, 3);
    EXPECT_NEAR(p.r, p.b, 3);
}

TEST_F(EngineBindingTest, NothingIsDrawnForNoTextureNilArgumentsOrARunOfSegments)
{
    // Console output is captured around the calls so that the number of messages can be checked
    // afterwards.
    std::string out = Console([&] {
        ExpectDrawsNothing({
            "vx.graphics.RenderTexture(10, 10, 4294967295, 0)",
            "vx.graphics.RenderTexture(10, 10, 64, 64, 4294967295, 0)",
            "vx.graphics.RenderSolidQuad(nil, 4294901760)",
            "vx.graphics.RenderSolidQuad(nil, 4294901760, 4294901760, 4294901760, 4294901760)",
            "vx.graphics.RenderLine(nil, kmVec3(1, 1, 0), 4294901760)",
            "vx.graphics.RenderLine(kmVec2(1, 1), nil, 4294901760)",
            "vx.graphics.RenderPointArray(nil, 1, 4294901760, 4)",
            "vx.graphics.RenderLineArray(kmVec3(1, 1, 0), 3, 4294901760)",
            "vx.graphics.RenderLineArray(kmVec3(1, 1, 0), 2, 4294901760)",
        });
    });
    // RenderLineArray is called twice above, with counts 3 and 2, yet may leave no more than one
    // line: its message must not repeat with every call.
    EXPECT_LE(CountLines(out, "RenderLineArray"), 1);
    // The source rectangle is a record by value: nil fails its form and every form below.
    EXPECT_NE(std::string::npos,
              Do("vx.graphics.RenderTexture(0, 0, 4294967295, tex, nil, true, true, true)").find(
                  "error in function 'RenderTexture'"));
}

TEST_F(EngineBindingTest, TouchRecordsAndScreenSizes)
{
    // Both ways of creating a touch record must give the same starting type, 10. For the design
    // size, the aspects are 1024 / 768 = 1.33, 960 / 640 = 1.5 and 1136 / 640 = 1.78, so 1.5 is
    // the nearer one and 960 x 640 is chosen.
    ExpectValues({
        {"vx.input.tagTouchesEvent().eTouchEventType", "10"},
        {"vx.input.tagTouchesEvent:new_local().eTouchEventType", "10"},
        {"(function() local e = vx.input.tagTouchesEvent(); e.eTouchEventType = vx.input.TET_TOUCHES_END; "
         "return e.eTouchEventType end)()",
         "1"},
        {"tolua.type(GetCurTouchesEvent())", "vx::input::tagTouchesEvent"},
        // The test view is 1024 x 768; of the sample's design sizes 960 x 640 and
        // 1136 x 640 none matches it, and 960 x 640 is nearest in aspect.
        {"vx.graphics.GetDesignWidth()", "960"},
        {"vx.graphics.GetDesignHeight()", "640"},
        {"vx.graphics.GetWindowWidth()", std::to_string(GLTestContext::kWidth)},
        {"vx.graphics.GetWindowHeight()", std::to_string(GLTestContext::kHeight)},
        {"vx.graphics.IsFindDesignResolutionSize()", "false"},
        {"vx.input.tagTouchesEvent.delete", "nil"},
    });
}

// ---- vx.ui: fonts, windows, simple controls ----

TEST_F(EngineBindingTest, RenderTextRunsTheFormItsArgumentsSelect)
{
    vx::ui::TypeFont* f = Font();
    const RECTF rc{100, 400, 100, 160};
    // The returned function outlives this call, so it holds f and g by value. The drawing
    // functions passed in refer to locals of the test, which stay alive until ExpectDrawsAs
    // returns.
    auto batch = [&](const std::function<void()>& g) {
        return [f, g] {
            f->BeginRenderText();
            g();
            f->EndRenderText();
        };
    };
    // After the text, the count of numbers picks the form: one is the colour, two add an outline
    // with offset and scale 1, four are colour, outline, offset and scale, and five are four
    // colours and a scale. In the last case the rectangle RECTF(4, 0, 30, 0) has no height, yet
    // text must still appear.
    ExpectDrawsAs({
        // One number more than the colour: the outline colour of form 3.
        {"font:BeginRenderText(); font:RenderText(100, 100, 'Ab', 4294967295, 4294901760); font:EndRenderText()",
         batch([&] { f->RenderText(100, 100, "Ab", kWhite, kRed, 1.0f, 1.0f); })},
        // Exactly four colours: form 3 as colour, outline, offset and scale.
        {"font:BeginRenderText(); font:RenderText(100, 100, 'Ab', 4294967295, 4294901760, 2, 1); "
         "font:EndRenderText()",
         batch([&] { f->RenderText(100, 100, "Ab", kWhite, kRed, 2.0f, 1.0f); })},
        // Form 1 runs with its scale.
        {"font:BeginRenderText(); font:RenderText(100, 100, 'Ab', 4294967295, 4294901760, 4278255360, "
         "4278190335, 2); font:EndRenderText()",
         batch([&] { f->RenderText(100, 100, "Ab", kWhite, kRed, 0xFF00FF00, 0xFF0000FF, 2.0f); })},
        {"font:BeginRenderText(); font:RenderText(100, 100, 'Ab', 4294901760); font:EndRenderText()",
         batch([&] { f->RenderText(100, 100, "Ab", kRed, 1.0f); })},
        // A rectangle and four numbers: form 5.
        {"font:BeginRenderText(); font:RenderText(RECTF(100, 100, 400, 160), 'Ab', 4294967295, 4294901760, 2, 1); "
         "font:EndRenderText()",
         batch([&] { f->RenderText(rc, "Ab", kWhite, kRed, 2.0f, 1.0f); })},
        {"font:BeginRenderText(); font:RenderText(RECTF(100, 100, 400, 160), 'Ab', 4294901760); "
         "font:EndRenderText()",
         batch([&] { f->RenderText(rc, "Ab", kRed, 1.0f); })},
        {"font:BeginRenderText(); font:RenderText(100, 100, 'Abcdef', RECTF(4, 0, 30, 0), 4294901760); "
         "font:EndRenderText()",
         batch([&] { f->RenderText(100, 100, "Abcdef", RECTF{4, 30, 0, 0}, kRed); })},
    });
    ExpectDrawsNothing({
        "font:BeginRenderText(); font:RenderText(100, 100, '', 4294967295); font:EndRenderText()",
        "font:BeginRenderText(); font:RenderText(100, 100, nil, 4294967295); font:EndRenderText()",
        "font:BeginRenderText(); font:RenderText(RECTF(0, 0, 300, 300), nil, 4294967295); font:EndRenderText()",
    });
}

TEST_F(EngineBindingTest, FontMeasuresTruncateAndReadOneCharacter)
{
    // 0x4E2D is 20013 in decimal, the number the scripts pass for the same character.
    unsigned short c = 0x4E2D;
    const int w1 = static_cast<int>(Font()->GetWidthFromU16Array(&c, 1));
    // A width above zero keeps the case with count 40 distinct from the case with count 0, which
    // must measure 0.
    EXPECT_GT(w1, 0);
    // The binding returns two values, the width and the character it was given; select picks which
    // one reaches tostring. Widths are cut to whole pixels on the C++ side to match the script's.
    ExpectValues({
        {"select(1, font:GetWidthFromU16Array(20013, 1))", std::to_string(w1)},
        {"select(2, font:GetWidthFromU16Array(20013, 1))", "20013"},
        // A script's character is one cell: a larger count measures that one character.
        {"select(1, font:GetWidthFromU16Array(20013, 40))", std::to_string(w1)},
        {"select(1, font:GetWidthFromU16Array(20013, 0))", "0"},
        {"font:GetWidthFromString('Ab')", std::to_string(static_cast<int>(Font()->GetWidthFromString("Ab")))},
        {"font:GetFontSize()", std::to_string(Font()->GetFontSize())},
    });
    // A character the font lacks counts half the font size: an odd size leaves a half
    // pixel, which the script's width drops.
    const float fHalf = Font()->GetWidthFromString("A\x01");
    // The doubled backslash leaves \1 for Lua to decode, which gives the same two bytes as "A\x01"
    // above.
    EXPECT_EQ(std::to_string(static_cast<int>(fHalf)), Eval("font:GetWidthFromString('A\\1')"));
}

TEST_F(EngineBindingTest, WindowsControlsAndSimpleControls)
{
    // GetRect() without an argument gives a live view of the control's rectangle, while
    // GetRect(copy) fills in the values of that moment. MoveWindow shifts by an offset, so
    // live.left becomes 10 + 5 = 15 and copy.left stays 10.
    ASSERT_EQ("", Do("b = vx.ui.Button(); b:MoveTo(10, 20); live = b:GetRect(); copy = RECTF(0, 0, 0, 0); "
                     "b:GetRect(copy); b:MoveWindow(5, 7)"));
    ExpectValues({
        {"live.left", "15"},
        {"copy.left", "10"},
        {"tolua.type(live)", "const RECTF"},
        {"(function() b:SetID(-1); return b:GetID() end)()", "0"},
        {"(function() b:SetID(77); return b:GetID() end)()", "77"},
        {"(function() b:SetWindowText(nil); return b:GetWindowText() end)()", ""},
        {"(function() b:SetWindowText('hi'); return b:GetWindowText() end)()", "hi"},
        {"(function() b:ShowWindow(false); return b:IsVisible() end)()", "false"},
        {"(function() b:SetTextColor(1, 2, 3); return b:GetTextColor() end)()", "1"},
        {"(function() b:GetRect(nil); return 'ok' end)()", "ok"},
        {"(function() local r = RECTF(1, 2, 3, 4); mgr:GetImageSet(0):GetIconRect(0, nil); "
         "mgr:GetImageSet(0):GetIconRect(0, r); return r.right - r.left > 0 end)()",
         "true"},
        {"vx.ui.Window()", "error: [string \"return tostring(vx.ui.Window())\"]:1: Attempt to call a non-callable object."},
    });
    // A static's frame ignores both arguments.
    ASSERT_EQ("", Do("st = tolua.cast(dlg:AddControl('Static', '7', '120,410,200,80', 'BasicFrame', '20'), "
                     "'vx::ui::Static')"));
    // A failed AddControl or cast would leave st nil and show as "nil"; a found control is turned
    // into a fixed word because its own text would vary between runs.
    ASSERT_EQ("Static", Eval("st and 'Static'"));
    const std::vector<Rgba> plain = LuaPixels("st:DrawStaticFrame()");
    // The plain frame must contain something, or the comparison below would also hold for two
    // blank frames.
    EXPECT_GT(Lit(plain), 0);
    EXPECT_TRUE(Same(plain, LuaPixels("st:DrawStaticFrame(true, 2)")));
}

// ---- scroll bars, list boxes, buttons, icons ----

TEST_F(EngineBindingTest, ScrollBarsListsButtonsAndIcons)
{
    ASSERT_EQ("", Do("bar = vx.ui.Scrollbar(); bar:SetRect(RECTF(0, 0, 200, 12)); bar:SetMaxPos(10)"));
    // AddControl returns the base type vx::ui::Control, so the result is cast before list methods
    // are called on it. The first item is inserted without data and the second with 5, which the
    // GetItemData cases read back as 0 and 5.
    ASSERT_EQ("", Do("list = tolua.cast(dlg:AddControl('ListBox', '8', '120,300,200,90', 'List', '21'), "
                     "'vx::ui::ListBox'); list:InsertItem('a'); list:InsertItem('b', 5); list:InsertItem('c')"));
    ASSERT_EQ("", Do("btn = tolua.cast(dlg:AddControl('Button', '9', '10,10,80,40', 'ButtonNormal', '0', 'Go'), "
                     "'vx::ui::Button')"));
    vx::ui::ListBox* list = static_cast<vx::ui::ListBox*>(m_dialog.GetControl(8));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->m_vecItems[0]->dwColor, 0xFFFFFFFFu);
    // Sets the click flag directly instead of simulating a touch. TestClick clears the flag as it
    // reads it, so the first of the two cases below gives true and the second false.
    static_cast<vx::ui::Button*>(m_dialog.GetControl(9))->m_bClicked = true;
    // Scroll positions are held within 0 and the maximum of 10: -5 becomes 0 and 1000 becomes 10,
    // and a maximum of -3 becomes 0. The list has three items, so selecting 7 clears the selection
    // to -1. The icon's starting id 4294967295 is -1 read as unsigned.
    ExpectValues({
        {"(function() bar:SetPos(-5); return bar:GetPos() end)()", "0"},
        {"(function() bar:SetPos(1000); return bar:GetPos() end)()", "10"},
        {"(function() bar:SetMaxPos(-3); return bar:GetMaxPos() end)()", "0"},
        {"list:GetItemData(0)", "0"},
        {"list:GetItemData(1)", "5"},
        {"list:GetItemText(1)", "b"},
        {"list:GetItemChecked(99)", "false"},
        {"list:GetItemText(5)", "nil"},
        {"list:GetItemText(-1)", "nil"},
        {"list:GetItemData(5)", "0"},
        {"(function() list:SetSelItem(7); return list:GetSelItem() end)()", "-1"},
        {"(function() list:SetSelItem(2); return list:GetSelItem() end)()", "2"},
        {"btn:TestClick()", "true"},
        {"btn:TestClick()", "false"},
        {"vx.ui.Icon():GetID()", "4294967295"},
        {"tolua.type(vx.ui.Icon())", "vx::ui::Icon"},
    });
}

// A script-owned control is freed by its collector, unless a dialog took it over.
TEST_F(EngineBindingTest, ScriptOwnedControlsAreFreedOnce)
{
    // Tells whether the collector will delete the object behind a global. tolua++ keeps the
    // objects it must free in the registry table "tolua_gc", keyed by their C++ address, so a
    // missing entry means the script does not own the object.
    auto owned = [&](const char* global) {
        lua_getglobal(L, global);
        // A tolua++ userdata holds a pointer to the object, not the object itself, hence the
        // double indirection.
        void* p = lua_isuserdata(L, -1) ? *static_cast<void**>(lua_touserdata(L, -1)) : nullptr;
        lua_pop(L, 1);
        lua_pushstring(L, "tolua_gc");
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_pushlightuserdata(L, p);
        lua_rawget(L, -2);
        const bool bOwned = !lua_isnil(L, -1);
        // Two values remain, the "tolua_gc" table and the entry looked up in it, as each rawget
        // replaces its key with the result.
        lua_pop(L, 2);
        return bOwned;
    };
    for (const char* ctor : {"vx.ui.Button()", "vx.ui.Icon:new_local()", "vx.ui.Scrollbar()"}) {
        SCOPED_TRACE(ctor);
        // Two objects are made the same way: kept stays with the script, and given is handed to
        // the dialog, so both ends of ownership are covered in one round.
        ASSERT_EQ("", Do(std::string("kept = ") + ctor + "; given = " + ctor + "; given:SetID(4242)"));
        EXPECT_TRUE(owned("kept"));
        EXPECT_TRUE(owned("given"));
        ASSERT_EQ("", Do("dlg:AddControl(given)"));
        EXPECT_FALSE(owned("given"));
        // Both globals are dropped so that their userdata become garbage. The first collection
        // runs the finalizers and the second can release the userdata themselves.
        ASSERT_EQ("", Do("kept = nil; given = nil; collectgarbage('collect'); collectgarbage('collect')"));
        // The dialog's control is alive (the sanitizer would see a freed one).
        vx::ui::Control* pGiven = m_dialog.GetControl(4242);
        ASSERT_NE(pGiven, nullptr);
        // Writing to the control touches its memory, which would expose a freed object. It also
        // gives up id 4242, so the next round's lookup cannot find this round's control instead.
        pGiven->SetID(4243);
    }
    EXPECT_EQ("", Do("dlg:AddControl(nil)"));
}

// A control belongs to one dialog once: adding it again, here or to another
// dialog, is refused and leaves it where it was (each dialog deletes its list).
TEST_F(EngineBindingTest, AControlOfADialogIsNotAddedAgain)
{
    vx::ui::Dialog other;
    m_pHost->SetVar("other", "vx::ui::Dialog", &other);
    // Counts entries in the dialog's list instead of calling GetControl, which returns a single
    // control and could not show that it was listed twice.
    auto count = [](vx::ui::Dialog& d, int nID) {
        int n = 0;
        for (vx::ui::Control* p : d.m_listControl) {
            n += p->m_nID == nID;
        }
        return n;
    };
    ASSERT_EQ("", Do("b = vx.ui.Button(); b:SetID(5150); dlg:AddControl(b); dlg:AddControl(b)"));
    EXPECT_EQ(1, count(m_dialog, 5150)) << "the same control twice";
    // The second dialog is offered the control by both routes a script has: looked up through its
    // dialog, and through the variable that created it.
    ASSERT_EQ("", Do("other:AddControl(dlg:GetControl(5150)); other:AddControl(b)"));
    EXPECT_EQ(0, count(other, 5150)) << "a control of another dialog";
    EXPECT_EQ(&m_dialog, m_dialog.GetControl(5150)->m_pParentDlg);
    // Collecting b must leave the control alone, because the dialog has owned it since the first
    // AddControl.
    ASSERT_EQ("", Do("b = nil; collectgarbage('collect')"));
    // Had this dialog also listed the control, it would be deleted here and again when TearDown
    // destroys m_dialog.
    other.Destroy();
    // m_dialog's TearDown deletes the control once; the sanitizer sees a second delete.
}

// ---- rich text, edit boxes, combo boxes ----

TEST_F(EngineBindingTest, EditBoxesComboBoxesAndRichText)
{
    ASSERT_EQ("", Do("edit = tolua.cast(dlg:AddControl('EditBox', '10', '10,100,300,40', 'EditBoxNormal', '0'), "
                     "'vx::ui::EditBox')"));
    ASSERT_EQ("", Do("combo = tolua.cast(dlg:AddControl('ComboBox', '11', '10,200,200,30', 'Combo', '21'), "
                     "'vx::ui::ComboBox'); combo:InsertItem('x'); combo:InsertItem('y', 9); combo:InsertItem('z')"));
    ASSERT_EQ("", Do("text = tolua.cast(dlg:AddControl('TextEx', '12', '10,300,300,120', '', '0'), "
                     "'vx::ui::TextEx')"));
    // InsertInt with one argument inserts at the front, so 7 before "12" gives "712"; with two,
    // the first is the position, so (2, 7) gives "127". In the combo box, selecting 9 of three
    // items keeps the earlier selection 1, where a list box drops to -1, and missing data reads as
    // 4294967295, not 0. A new line width limit takes effect only at the next SetText, so the line
    // count stays 1 until the text is set again.
    ExpectValues({
        {"(function() edit:Clear(); edit:InsertText('12'); edit:InsertInt(7); return edit:GetEditTextUTF8() end)()",
         "712"},
        {"(function() edit:Clear(); edit:InsertText('12'); edit:InsertInt(2, 7); return edit:GetEditTextUTF8() "
         "end)()",
         "127"},
        {"(function() edit:Clear(); edit:TestChange(); edit:InsertText('5'); return edit:TestChange() end)()", "true"},
        {"edit:TestChange()", "false"},
        {"(function() edit:Clear(); edit:InsertFloat(3); return edit:GetEditTextUTF8() end)()", "3.0000"},
        {"(function() edit:Clear(); return edit:InsertText(nil) == edit:InsertText('') end)()", "true"},
        {"(function() edit:SetReadOnly(true); local r = edit:InsertText('x'); edit:SetReadOnly(false); "
         "return tostring(r) .. edit:GetEditTextUTF8() end)()",
         "false"},
        {"combo:GetItemText(5)", "nil"},
        {"combo:GetItemData(5)", "4294967295"},
        {"combo:GetItemData(1)", "9"},
        {"(function() combo:SetSelItem(1); combo:SetSelItem(9); return combo:GetSelItem() end)()", "1"},
        {"(function() combo:Clear(); return tostring(combo:GetSelItemText()) .. combo:GetSelItemData() end)()",
         "nil4294967295"},
        {"(function() text:SetText('one two'); return text:GetLines() end)()", "1"},
        {"(function() text:SetLineWidthLimit(30); return text:GetLines() end)()", "1"},
        {"(function() text:SetText('one two'); return text:GetLines() > 1 end)()", "true"},
        {"text:GetWidth() > 0 and text:GetHeight() > 0", "true"},
    });
}

// ---- dialogs, the UI manager, sequence animations ----

TEST_F(EngineBindingTest, DialogsAndTheManager)
{
    // Gives the dialog a size of 300 x 100. In the 960 x 640 design size, Center puts it at (960 -
    // 300) / 2 = 330 and (640 - 100) / 2 = 270; Center(true, false) moves it only across, so top
    // keeps the 9 set by MoveTo.
    m_dialog.m_rect = RECTF{0, 300, 0, 100};
    // The nil lookups of ids 20 and 21 come after the refused AddControl calls and show that
    // nothing was added despite the nil result. Id 22 shows the contrast: its id and rectangle are
    // valid, so nil for the remaining attributes is accepted and its text reads as empty.
    ExpectValues({
        {"mgr:GetImageSet(200)", "nil"},
        {"mgr:GetTypeFont(8)", "nil"},
        {"mgr:GetTypeFont(0) ~= nil", "true"},
        {"dlg:GetControl(9999)", "nil"},
        {"dlg:AddControl('ListView', '20', '0,0,10,10', '', '0')", "nil"},
        {"dlg:GetControl(20)", "nil"},
        // Malformed ids and rectangles add nothing.
        {"dlg:AddControl('Button', '2x', '0,0,10,10', '', '0')", "nil"},
        {"dlg:AddControl('Button', '21', '0,0,10', '', '0')", "nil"},
        {"dlg:AddControl('Button', '21', '0,0,10,10,5', '', '0')", "nil"},
        {"dlg:AddControl('Button', nil, '0,0,10,10', '', '0')", "nil"},
        {"dlg:GetControl(21)", "nil"},
        {"tolua.type(dlg:AddControl('Button', '22', '0,0,10,10', nil, nil, nil, nil))", "vx::ui::Control"},
        {"dlg:GetControl(22):GetWindowText()", ""},
        {"(function() dlg:Center(); local r = dlg:GetRect(); return r.left .. ',' .. r.top end)()",
         std::to_string((vg::GetDesignWidth() - 300) / 2) + "," + std::to_string((vg::GetDesignHeight() - 100) / 2)},
        {"(function() dlg:MoveTo(7, 9); dlg:Center(true, false); local r = dlg:GetRect(); "
         "return r.left .. ',' .. r.top end)()",
         std::to_string((vg::GetDesignWidth() - 300) / 2) + ",9"},
        {"vx.ui.Manager:GetInstance() == mgr", "true"},
    });
    // The manager is a single shared instance, so scripts must be unable to create another or
    // delete it; any error text counts as a refusal.
    for (const char* refused : {"vx.ui.Manager:new()", "vx.ui.Manager:new_local()", "vx.ui.Manager()",
                                "vx.ui.Manager.delete(mgr)"}) {
        EXPECT_NE("", Do(refused)) << refused;
    }
    // A long text attribute is taken (cut on a character boundary).
    EXPECT_EQ("true", Eval("dlg:AddControl('Static', '23', '0,0,10,10', '', '0', string.rep('\\228\\184\\173', "
                           "600)) ~= nil"));
}

TEST_F(EngineBindingTest, IconsAndSequenceAnimations)
{
    vx::ui::Manager* mgr = vx::ui::Manager::GetInstance();
    const RECTF rc{100, 180, 100, 180};
    // Icons are drawn between DrawIconBegin, which names the image set, and DrawIconEnd, and both
    // sides of a case follow that order.
    ExpectDrawsAs({
        {"mgr:DrawIconBegin(0); mgr:DrawIcon(100, 100, 4294967295, 1); mgr:DrawIconEnd()",
         [&] {
             mgr->DrawIconBegin(0);
             mgr->DrawIcon(100, 100, kWhite, 1);
             mgr->DrawIconEnd();
         }},
        // A fifth number makes the third the scale.
        {"mgr:DrawIconBegin(0); mgr:DrawIcon(100, 100, 2, 4294967295, 1); mgr:DrawIconEnd()",
         [&] {
             mgr->DrawIconBegin(0);
             // The f and u suffixes make the argument types match the form with a scale: x, y,
             // scale, colour, icon.
             mgr->DrawIcon(100.f, 100.f, 2.f, kWhite, 1u);
             mgr->DrawIconEnd();
         }},
        {"mgr:DrawIconBegin(0); mgr:DrawIcon(RECTF(100, 100, 180, 180), 4294967295, 1); mgr:DrawIconEnd()",
         [&] {
             mgr->DrawIconBegin(0);
             mgr->DrawIcon(&rc, kWhite, 1);
             mgr->DrawIconEnd();
         }},
        {"mgr:DrawIconBegin(0); mgr:DrawIconGray(100, 100, 4294967295, 1, true); mgr:DrawIconEnd()",
         [&] {
             mgr->DrawIconBegin(0);
             mgr->DrawIconGray(100, 100, kWhite, 1, true);
             mgr->DrawIconEnd();
         }},
    });
    ExpectDrawsNothing({
        "mgr:DrawIconBegin(0); mgr:DrawIcon(nil, 4294967295, 1); mgr:DrawIconEnd()",
        "mgr:DrawIconBegin(0); mgr:DrawIconGray(nil, 4294967295, 1, true); mgr:DrawIconEnd()",
        // An empty image-set slot.
        "mgr:DrawIconBegin(199); mgr:DrawIcon(100, 100, 4294967295, 1); mgr:DrawIconEnd()",
    });
    // The animation's time is set far beyond its end, so the next draw has to finish a run.
    ASSERT_EQ("", Do("anim = vx.ui.Manager.tagSequecenAnim(); anim.dwAnimID = 0; anim.dwCurTime = 100000"));
    EXPECT_EQ("0", Eval("anim.dwTimes"));
    ExpectDrawsAs({
        {"anim.dwCurTime = 100000; mgr:DrawSequenceAnim(200, 200, anim)",
         [&] {
             // The engine side uses its own record, since drawing changes the time and run count
             // that are checked on the script's record afterwards. At 450 the expected frame is
             // the one an overrun time must show.
             vx::ui::Manager::tagSequecenAnim last;
             last.dwAnimID = 0;
             last.dwCurTime = 450;
             mgr->DrawSequenceAnim(200, 200, last, kWhite, 1.0f);
         }},
    });
    // The draw writes back into the script's record: the time restarts at 0, with no remainder
    // carried over from 100000, and a single run is counted however far the time had overrun.
    EXPECT_EQ("0", Eval("anim.dwCurTime"));
    EXPECT_EQ("1", Eval("anim.dwTimes"));
    // The animation is required, so nil raises an error here, unlike the nil rectangles above,
    // which draw nothing without complaint.
    EXPECT_NE("", Do("mgr:DrawSequenceAnim(0, 0, nil)"));
}

}  // namespace
