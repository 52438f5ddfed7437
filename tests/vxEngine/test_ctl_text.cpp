// Text controls on the sample page interface/960x640/controls_text.xml: the
// edit box fed through the keyboard path (SDL text and key events -> GL view
// -> text-input dispatcher -> UI manager -> dialog -> edit box) with its
// filters, password mask and number-only rule; back-space and finger
// selections; horizontal scrolling and the blinking cursor on the game clock;
// the rich-text box revealing its text on the game clock, reporting a link tap
// once, keeping escaped player text inert, and scrolling by whole lines. All
// drawn on the headless GLES2 view and read back.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "UiTestSupport.h"
#include "TempDir.h"
#include "km/km.h"
#include "platform/CCClock.h"
#include "platform/CCImage.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxRichText.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"

using vx::ui::Dialog;
using vx::ui::EditBox;
using vx::ui::Manager;
using vx::ui::RichText;
using vx::ui::TextEx;

namespace {

// Control ids of the sample page.
const int kAccount = 1;
const int kPassword = 2;
const int kNumber = 3;
const int kText = 4;

// Image set of the private atlas: group "Edit" with a dark frame, a blue
// disabled frame and a green cursor.
const int kPrivateSet = 5;
const Rgba kFrameColor = {50, 50, 50, 255};
const Rgba kCursorColor = {0, 255, 0, 255};

// A page as the game writes one: its input step polls the rich-text box for a
// link tap.
class Page : public Dialog {
public:
    void HandleInput() override
    {
        auto* pText = static_cast<TextEx*>(GetControl(kText));
        if (pText && pText->IsOnLinkText())
            m_vLinks.push_back(pText->GetLinkTarget() + L"|" + pText->GetLinkLabel());
    }
    std::vector<std::wstring> m_vLinks;
};

std::wstring Wide(const std::string& utf8)
{
    std::vector<unsigned short> units(utf8.size() + 1);
    int nIn = static_cast<int>(utf8.size());
    int nOut = static_cast<int>(units.size());
    if (!vx::language::utf8_to_ucs2(utf8.c_str(), &nIn, units.data(), &nOut))
        return L"?";
    return std::wstring(units.begin(), units.begin() + nOut);
}

// Glyph cores of white text (the sample frame's light fill stays below).
bool IsWhite(const Rgba& c)
{
    return c.r > 240 && c.g > 240 && c.b > 240;
}

bool IsGreen(const Rgba& c)
{
    return c.g > 150 && c.r < 100 && c.b < 100;
}

bool IsRed(const Rgba& c)
{
    return c.r > 150 && c.g < 100 && c.b < 100;
}

// Pixels of the rectangle (GL window coordinates) that match.
int CountPixels(int x, int y, int w, int h, const std::function<bool(const Rgba&)>& match)
{
    int n = 0;
    for (const Rgba& c : GLTestContext::readPixels(x, y, w, h))
        n += match(c) ? 1 : 0;
    return n;
}

// The rightmost column of the rectangle holding a matching pixel; -1 when none.
int RightmostColumn(int x, int y, int w, int h, const std::function<bool(const Rgba&)>& match)
{
    const std::vector<Rgba> px = GLTestContext::readPixels(x, y, w, h);
    int right = -1;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (match(px[static_cast<size_t>(row * w + col)]))
                right = std::max(right, x + col);
    return right;
}

class TextPage : public ::testing::Test {
public:
    void SetUp() override
    {
        view = GLTestContext::attachToDirector();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        director = cc::CCDirector::sharedDirector();
        director->mainLoop();  // measure from the manual clock on
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        cc::ccGLInvalidateStateCache();
        vx::graphics::Init("EngineConfig/engine_config.xml");
        Project();

        WriteAtlas();
        ASSERT_TRUE(dir.write("engine.xml", "<EngineConfig><UI><FontSet><Font ID='0' file='font/font_22.xml'/>"
                                            "</FontSet><ImageSetAll>"
                                            "<ImageSet ID='0' file='ui/imageset/common.xml'/>"
                                            "<ImageSet ID='5' file='" +
                                                dir.file("edit.xml") + "'/></ImageSetAll></UI></EngineConfig>"));
        ASSERT_TRUE(Manager::GetInstance()->Create(dir.file("engine.xml").c_str()));
        font = Manager::GetInstance()->GetTypeFont(0);
        ASSERT_NE(font, nullptr) << "the bundled font is built with the tests";

        page = new Page();
        testing::internal::CaptureStdout();  // the sample set lacks the edit box's cursor pieces
        const bool created = page->Create("controls_text.xml");
        testing::internal::GetCapturedStdout();
        Manager::GetInstance()->AddDialog(page);
        ASSERT_TRUE(created);
        for (int id : {kAccount, kPassword, kNumber})
            ASSERT_EQ(page->GetControl(id)->GetType(), vx::ui::CONTROL_EDITBOX);
        ASSERT_EQ(page->GetControl(kText)->GetType(), vx::ui::CONTROL_TEXTEX);
    }

    void TearDown() override
    {
        Manager::GetInstance()->detachWithIME();
        Manager::GetInstance()->Destroy();
        vx::graphics::Destroy();
        cc::CCTextureCache::purgeSharedTextureCache();
    }

    // Design units are window pixels: y up, origin at the lower left.
    void Project()
    {
        UseWindowPixelSpace();
    }

    // 24 x 24 atlas: columns of 8 pixels in the frame, disabled-frame and
    // cursor colours; every piece lies inside its column.
    void WriteAtlas()
    {
        std::vector<unsigned char> rgba(24 * 24 * 4);
        const Rgba columns[3] = {kFrameColor, {20, 20, 140, 255}, kCursorColor};
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const Rgba& c = columns[x / 8];
                unsigned char* p = &rgba[static_cast<size_t>((y * 24 + x) * 4)];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        cc::CCImage* image = new cc::CCImage();
        ASSERT_TRUE(image->initWithImageData(rgba.data(), static_cast<long>(rgba.size()), cc::CCImage::kFmtRawData,
                                             24, 24, 8));
        ASSERT_TRUE(image->saveToFile(dir.file("edit.png").c_str(), false));
        image->release();
        std::string pieces;
        for (unsigned int i = 0; i < 18; ++i)
            pieces += std::string("<Image name='") + vx::ui::szConstEditBoxImageRectName[i] + "' xpos='" +
                      (i < 9 ? "2" : "10") + "' ypos='2' width='4' height='4'/>";
        pieces += "<Image name='CursorFill' xpos='18' ypos='2' width='2' height='20'/>";
        pieces += "<Image name='SelectFill' xpos='18' ypos='2' width='4' height='4'/>";
        ASSERT_TRUE(dir.write("edit.xml",
                              "<ImageSet imagefile='" + dir.file("edit.png") + "'><Edit>" + pieces + "</Edit></ImageSet>"));
    }

    // Advances the game clock by one frame of ms milliseconds (the real clock
    // moves half a millisecond more so the frame is not truncated to ms - 1).
    void Frame(uint32_t ms)
    {
        clock.Advance(static_cast<int64_t>(ms) * 1000 + 500);
        director->mainLoop();
        Project();
    }

    // One UI frame on a black screen.
    void Draw()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Manager::GetInstance()->Render();
    }

    // A touch phase at design point (x, y): 0 began, 1 moved, 2 ended.
    void Touch(int phase, float x, float y)
    {
        const cc::CCSize size = view->getDesignResolutionSize();
        touch.setTouchInfo(0, x, size.height - y);
        Manager* m = Manager::GetInstance();
        if (phase == 0)
            m->TouchBegan(&touch, nullptr);
        else if (phase == 1)
            m->TouchMoved(&touch, nullptr);
        else
            m->TouchEnded(&touch, nullptr);
    }

    void Tap(float x, float y)
    {
        Touch(0, x, y);
        Touch(2, x, y);
    }

    void TapCentre(const vx::ui::Window* w)
    {
        RECTF r;
        w->GetRect(&r);
        Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    static void PushText(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    static void PushKey(SDL_Keycode key)
    {
        for (Uint32 type : {static_cast<Uint32>(SDL_KEYDOWN), static_cast<Uint32>(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = key;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
    }

    static void Pump() { cc::sdl::PumpEvents(); }

    // Types the pieces one SDL text event each, as a keyboard sends them.
    void Type(const std::vector<const char*>& pieces)
    {
        for (const char* p : pieces)
            PushText(p);
        Pump();
    }

    EditBox* Box(int id) { return static_cast<EditBox*>(page->GetControl(id)); }
    TextEx* Text() { return static_cast<TextEx*>(page->GetControl(kText)); }

    // Width of the Frame TopLeft piece of the control's image set.
    static int Border(const vx::ui::Window* w, uint16_t topLeftPiece)
    {
        vx::ui::ImageSet* set = Manager::GetInstance()->GetImageSet(static_cast<unsigned int>(w->m_sImageSetID));
        RECTF r = {0, 0, 0, 0};
        if (set)
            set->GetRect(topLeftPiece, &r);
        return static_cast<int>(r.right - r.left);
    }

    // Design x of character boundary i of the box's text.
    float BoundaryX(EditBox* box, int i)
    {
        return box->m_rect.left + static_cast<float>(Border(box, box->m_wImageRect[vx::ui::PIECE_TOPLEFT])) +
               static_cast<float>(box->m_vecCharOffset[static_cast<size_t>(i)] - box->m_nScrollOffset) + 0.5f;
    }

    // Skins a control with the private atlas.
    static void UsePrivateSet(vx::ui::Window* w)
    {
        w->SetImageSetID(kPrivateSet);
        w->SetImageRect("Edit");
        ASSERT_TRUE(w->m_bImageValid);
    }

    TempDir dir{"vxctltext"};
    cc::clock::ManualClock clock{1'000'000'000'000LL};
    cc::CCEGLView* view = nullptr;
    cc::CCDirector* director = nullptr;
    vx::ui::TypeFont* font = nullptr;
    Page* page = nullptr;
    cc::CCTouch touch;
};

// ---------------------------------------------------------------- edit box: keyboard path

TEST_F(TextPage, TypedTextLandsWithFiltersMaskAndNumberRule)
{
    struct Case {
        const char* what;
        int box;
        bool password;
        bool numberOnly;
        std::vector<const char*> typed;
        const char* text;     // what the page reads
        const char* content;  // what the keyboard service is handed
        int cursor;
    };
    const Case cases[] = {
        {"letters, one event each", kAccount, false, false, {"a", "b", "c"}, "abc", "abc", 3},
        {"control characters and characters beyond 16 bits are left out", kAccount, false, false,
         {"a\tb", "x\xF0\x9F\x98\x80y"}, "abxy", "abxy", 4},
        {"CJK in one event", kAccount, false, false, {"\xE7\xA1\xAE\xE5\xAE\x9A"}, "\xE7\xA1\xAE\xE5\xAE\x9A",
         "\xE7\xA1\xAE\xE5\xAE\x9A", 2},
        {"password: the page reads the text, everything else the mask", kPassword, true, false, {"p", "w", "1"},
         "pw1", "***", 3},
        {"number only drops input that does not start a number", kNumber, false, true,
         {"1", "a", "2", "-", "x5", ".", "+"}, "12-.+", "12-.+", 5},
        {"number only checks the first byte only", kNumber, false, true, {"7x"}, "7x", "7x", 2},
        {"password and number only together", kPassword, true, true, {"4", "k", "2"}, "42", "**", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditBox* box = Box(c.box);
        box->Clear();
        box->SetPassword(c.password);
        box->SetNumberOnly(c.numberOnly);
        TapCentre(box);
        ASSERT_TRUE(box->IsActive());
        ASSERT_TRUE(SDL_IsTextInputActive()) << "activating the edit box opened the keyboard";

        Type(c.typed);
        EXPECT_STREQ(box->GetEditTextUTF8(), c.text);
        EXPECT_STREQ(Manager::GetInstance()->getContentText(), c.content);
        EXPECT_EQ(box->m_nCursor, c.cursor);
        EXPECT_EQ(box->m_wstrShowText, Wide(c.content)) << "what the box draws";
    }

    // A tap that activates no edit box closes the keyboard; typing then lands nowhere.
    EditBox* account = Box(kAccount);
    account->Clear();
    Tap(400, 200);
    EXPECT_FALSE(SDL_IsTextInputActive());
    Type({"z"});
    EXPECT_EQ(account->GetLength(), 0);
}

// A prompt is a hint, not text: drawn dim while the box is empty, read as ""
// and gone once something is typed.
TEST_F(TextPage, AnEmptyBoxShowsItsHintDimAndNeverAsText)
{
    EditBox* box = Box(kAccount);
    box->Clear();
    Tap(400, 200);  // no active box: no cursor in the pictures
    const RECTF r = box->m_rect;
    const int x = static_cast<int>(r.left), y = static_cast<int>(r.top);
    const int w = static_cast<int>(r.right - r.left), h = static_cast<int>(r.bottom - r.top);
    const auto picture = [&] {
        Draw();
        return GLTestContext::readPixels(x, y, w, h);
    };
    const auto differing = [](const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += GLTestContext::colorIsNear(a[i], b[i], 8) ? 0 : 1;
        return n;
    };
    const std::vector<Rgba> bare = picture();
    box->SetHint("WWW");
    const std::vector<Rgba> hinted = picture();
    EXPECT_GT(differing(bare, hinted), 20) << "the hint shows";
    EXPECT_EQ(CountPixels(x, y, w, h, IsWhite), 0) << "not in the typed text's colour";
    EXPECT_STREQ(box->GetEditTextUTF8(), "");
    EXPECT_EQ(box->GetLength(), 0);

    box->InsertText("WWW");
    Draw();
    EXPECT_GT(CountPixels(x, y, w, h, IsWhite), 20) << "typed text in its own colour";
    EXPECT_STREQ(box->GetEditTextUTF8(), "WWW");
    box->Clear();
    box->SetHint(nullptr);
    EXPECT_EQ(differing(bare, picture()), 0) << "no hint, no text";
}

TEST_F(TextPage, ReturnSetsTheEnteredFlagOnceAndInsertsNothing)
{
    EditBox* box = Box(kAccount);
    TapCentre(box);
    Type({"o", "k"});
    PushKey(SDLK_RETURN);
    Pump();
    EXPECT_STREQ(box->GetEditTextUTF8(), "ok");
    EXPECT_TRUE(box->TestEnter());
    EXPECT_FALSE(box->TestEnter()) << "the read cleared the flag";
}

TEST_F(TextPage, MaskedTextIsWhatTheBoxDraws)
{
    EditBox* box = Box(kPassword);
    TapCentre(box);
    Type({"a", "b", "c"});
    const RECTF r = box->m_rect;
    auto snapshot = [&] {
        Draw();
        return GLTestContext::readPixels(static_cast<int>(r.left), static_cast<int>(r.top),
                                         static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
    };
    Draw();  // restarts the blink cycle: no cursor in the snapshots below
    box->SetPassword(true);
    const std::vector<Rgba> masked = snapshot();
    box->SetPassword(false);
    const std::vector<Rgba> plain = snapshot();
    box->Clear();
    Type({"*", "*", "*"});
    const std::vector<Rgba> stars = snapshot();

    auto same = [](const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!GLTestContext::colorIsNear(a[i], b[i], 2))
                return false;
        return a.size() == b.size();
    };
    EXPECT_TRUE(same(masked, stars)) << "a password box draws one '*' per character";
    EXPECT_FALSE(same(masked, plain)) << "switching the mask off shows the text at once";
}

// ---------------------------------------------------------------- edit box: back-space and selections

TEST_F(TextPage, BackSpaceThroughTheKeyboard)
{
    struct Case {
        const char* what;
        int box;
        bool password;
        bool readOnly;
        const char* start;
        std::function<void(TextPage&, EditBox*)> before;  // cursor or selection set-up
        int presses;
        const char* text;
        const wchar_t* shown;
        int cursor;
    };
    auto none = [](TextPage&, EditBox*) {};
    const Case cases[] = {
        {"erases the characters before the cursor", kAccount, false, false, "hello", none, 2, "hel", L"hel", 3},
        {"at the start does nothing", kAccount, false, false, "hello", [](TextPage&, EditBox* b) { b->Begin(); }, 1,
         "hello", L"hello", 0},
        {"erases exactly a selection dragged with the finger", kAccount, false, false, "hello world",
         [](TextPage& t, EditBox* b) {
             t.Touch(0, t.BoundaryX(b, 2), b->m_rect.top + 10);
             t.Touch(1, t.BoundaryX(b, 7), b->m_rect.top + 10);
             t.Touch(2, t.BoundaryX(b, 7), b->m_rect.top + 10);
             ASSERT_EQ(b->m_nSelStart, 2);
             ASSERT_EQ(b->m_nSelEnd, 7);
         },
         1, "heorld", L"heorld", 2},
        {"in a password box keeps the mask in step", kPassword, true, false, "abc", none, 1, "ab", L"**", 2},
        {"does nothing in a read-only box", kAccount, false, true, "abc", none, 2, "abc", L"abc", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditBox* box = Box(c.box);
        box->SetReadOnly(false);
        box->Clear();
        box->SetPassword(c.password);
        TapCentre(box);
        ASSERT_TRUE(box->InsertText(c.start));
        box->SetReadOnly(c.readOnly);
        c.before(*this, box);
        for (int i = 0; i < c.presses; ++i)
            PushKey(SDLK_BACKSPACE);
        Pump();
        EXPECT_STREQ(box->GetEditTextUTF8(), c.text);
        EXPECT_EQ(box->m_wstrShowText, c.shown);
        EXPECT_EQ(box->m_nCursor, c.cursor);
        EXPECT_EQ(box->m_nSelStart, box->m_nSelEnd) << "no selection left";
        EXPECT_EQ(box->m_vecCharOffset.size(), box->m_wstrShowText.size() + 1) << "offsets follow the text";
    }
}

TEST_F(TextPage, TypingReplacesASelectionExceptInAReadOnlyBox)
{
    EditBox* box = Box(kAccount);
    TapCentre(box);
    ASSERT_TRUE(box->InsertText("hello world"));
    const float y = box->m_rect.top + 10;
    Touch(0, BoundaryX(box, 6), y);
    Touch(1, BoundaryX(box, 11), y);
    Touch(2, BoundaryX(box, 11), y);
    box->SetReadOnly(true);
    Type({"X"});
    EXPECT_STREQ(box->GetEditTextUTF8(), "hello world") << "a read-only box keeps its selected text";

    box->SetReadOnly(false);
    Type({"there"});
    EXPECT_STREQ(box->GetEditTextUTF8(), "hello there");
    EXPECT_EQ(box->m_nCursor, 11);
}

// ---------------------------------------------------------------- edit box: scrolling and cursor

TEST_F(TextPage, LongTextScrollsSoTheCursorStaysAtTheRightEdge)
{
    EditBox* box = Box(kNumber);  // the narrow box: 140 wide
    const int cw = Border(box, box->m_wImageRect[vx::ui::PIECE_TOPLEFT]);
    const int inner = static_cast<int>(box->m_rect.right - box->m_rect.left) - 2 * cw;
    TapCentre(box);
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    for (char ch : letters) {
        const char one[2] = {ch, '\0'};
        Type({one});
        const int end = box->m_vecCharOffset.back();
        ASSERT_EQ(box->m_nCursor, box->GetLength());
        EXPECT_EQ(end - box->m_nScrollOffset, std::min(end, inner)) << "cursor at the right edge once the text is wider";
    }
    ASSERT_GT(box->m_vecCharOffset.back(), inner) << "the text is wider than the box";

    // Only the box's inside is drawn on; the newest letter shows at its right end.
    Draw();
    const RECTF r = box->m_rect;
    const int textY = static_cast<int>(r.top), textH = static_cast<int>(r.bottom - r.top);
    EXPECT_EQ(CountPixels(static_cast<int>(r.right), textY, 60, textH, IsWhite), 0) << "nothing right of the box";
    EXPECT_EQ(CountPixels(static_cast<int>(r.left) - 60, textY, 60, textH, IsWhite), 0) << "nothing left of the box";
    EXPECT_GT(CountPixels(static_cast<int>(r.right) - cw - 12, textY, 12, textH, IsWhite), 3);

    box->Begin();
    EXPECT_EQ(box->m_nScrollOffset, 0);
    box->End();
    EXPECT_EQ(box->m_nScrollOffset, box->m_vecCharOffset.back() - inner);

    // Erasing back until the text fits scrolls back to the start.
    for (int i = 0; i < 20; ++i)
        PushKey(SDLK_BACKSPACE);
    Pump();
    EXPECT_STREQ(box->GetEditTextUTF8(), "abcdef");
    EXPECT_EQ(box->m_nScrollOffset, 0);
}

TEST_F(TextPage, CursorBlinksOnTheGameClock)
{
    EditBox* box = Box(kAccount);
    UsePrivateSet(box);
    TapCentre(box);
    const int fontSize = font->GetFontSize();
    const int x = static_cast<int>(box->m_rect.left) + 4;  // 4 = the private frame's corner width
    const int y = static_cast<int>(box->m_rect.top) + ((32 - fontSize) >> 1) + 10;

    Frame(1100);
    Draw();
    ASSERT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(x, y), kCursorColor, 8))
        << "shown once more than 500 ms passed since the blink began";
    // The cycle restarted at that drawing: hidden for 500 ms, shown for the next 500.
    const struct {
        uint32_t advance;
        bool shown;
    } steps[] = {{300, false}, {150, false}, {100, true}, {300, true}, {100, true},
                 {100, true},  // 1,050 ms: shown, and the cycle restarts
                 {450, false}, {100, true}};
    uint32_t elapsed = 0;
    for (const auto& s : steps) {
        elapsed += s.advance;
        SCOPED_TRACE(testing::Message() << elapsed << " ms into the cycle");
        Frame(s.advance);
        Draw();
        const Rgba px = GLTestContext::readPixel(x, y);
        EXPECT_TRUE(GLTestContext::colorNear(px, s.shown ? kCursorColor : kFrameColor, 8)) << px;
        if (elapsed > 1000)
            elapsed = 0;  // that drawing restarted the cycle
    }

    // An inactive box draws no cursor.
    TapCentre(Box(kPassword));
    Frame(600);
    Draw();
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(x, y), kFrameColor, 8));
}

// ---------------------------------------------------------------- edit box: reading the text

TEST(EditBoxText, ReadsAreCappedAndInsertionsChecked)
{
    EditBox box;
    const std::wstring ascii(1500, L'a');
    ASSERT_TRUE(box.InsertText(ascii.c_str()));
    EXPECT_EQ(std::string(box.GetEditTextUTF8()), std::string(1024, 'a'));
    EXPECT_EQ(std::string(box.GetContentText()), std::string(1023, 'a'));

    // A text whose UTF-8 form would overrun the buffer gives the part that fits.
    box.Clear();
    const std::wstring cjk(1000, static_cast<wchar_t>(0x786E));  // 确
    ASSERT_TRUE(box.InsertText(cjk.c_str()));
    std::string fits;
    for (int i = 0; i < 2048 / 3; ++i)
        fits += "\xE7\xA1\xAE";
    EXPECT_EQ(std::string(box.GetEditTextUTF8()), fits);

    box.Clear();
    ASSERT_TRUE(box.InsertText("0x1F"));
    EXPECT_EQ(box.GetEditTextByInt(), 31);

    struct Refused {
        const char* what;
        std::function<void(EditBox&)> setUp;
        int pos;
        const char* text;
    };
    const Refused refused[] = {
        {"a position beyond the length", [](EditBox&) {}, 4, "x"},
        {"a negative position", [](EditBox&) {}, -1, "x"},
        {"an empty text", [](EditBox&) {}, 0, ""},
        {"only control characters", [](EditBox&) {}, 0, "\t\r\n"},
        {"a read-only box", [](EditBox& b) { b.SetReadOnly(true); }, 0, "x"},
        {"a disabled box", [](EditBox& b) { b.Enable(false); }, 0, "x"},
        {"a box in edit mode", [](EditBox& b) { b.EditMode(true); }, 0, "x"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        EditBox b;
        ASSERT_TRUE(b.InsertText("abc"));
        r.setUp(b);
        b.TestChange();
        EXPECT_FALSE(b.InsertText(r.pos, r.text));
        EXPECT_STREQ(b.GetEditTextUTF8(), "abc");
        EXPECT_FALSE(b.TestChange());
    }
}

// ---------------------------------------------------------------- rich-text box

TEST_F(TextPage, TextIsRevealedOnTheGameClock)
{
    TextEx* text = Text();
    UsePrivateSet(text);
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters on one line
    text->SetLineWidthLimit(1000);
    text->SetText(letters.c_str());
    ASSERT_EQ(text->GetLines(), 1);

    // Character boundaries on screen: left edge + frame corner + advances.
    std::vector<int> edge(1, static_cast<int>(text->m_rect.left) + text->GetBorderWidth());
    for (char ch : letters) {
        const vx::ui::tagTTFontGlyph* g = font->GetGlyphByCharacter(static_cast<wchar_t>(ch));
        ASSERT_NE(g, nullptr);
        edge.push_back(edge.back() + g->advance);
    }
    const int bandY = static_cast<int>(text->m_rect.bottom) - 40, bandH = 40;
    auto rightmost = [&] { return RightmostColumn(edge[0] - 2, bandY, edge[30] - edge[0] + 20, bandH, IsWhite); };

    Frame(0);
    text->BeginTextFadeOut(10.0f);
    Frame(1000);
    Draw();
    EXPECT_TRUE(text->IsTextFadeOut());
    const int after1s = rightmost();
    EXPECT_GT(after1s, edge[9]) << "the tenth character is shown";
    EXPECT_LT(after1s, edge[10] + 2) << "the eleventh is not";

    Frame(1000);
    Draw();
    EXPECT_GT(rightmost(), edge[19]);
    EXPECT_LT(rightmost(), edge[20] + 2);

    Frame(1000);
    Draw();
    EXPECT_GT(rightmost(), edge[29]) << "all thirty after three seconds";
    EXPECT_FALSE(text->IsTextFadeOut()) << "the reveal ended by itself";

    text->BeginTextFadeOut(10.0f);
    text->EndTextFadeOut();
    Draw();
    EXPECT_GT(rightmost(), edge[29]);
}

TEST_F(TextPage, LinkTapIsReportedOnceAndDrawnInTheLinksColour)
{
    TextEx* text = Text();
    ASSERT_TRUE(text->IsActive()) << "the last control of the page takes the touches";
    UsePrivateSet(text);
    text->m_dwTextColor = 0xFF00FF00;
    text->SetText("Take the <A item:42>Sw<STRONG>or</STRONG>d</A> now");
    const RichText::tagAnchor* link = text->GetRichText()->GetAnchor();
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->next, nullptr) << "one segment";

    // Where the link is drawn (left and top alignment, frame corner 4).
    const float left = text->m_rect.left + 4 + static_cast<float>(link->x);
    const float right = text->m_rect.left + 4 + static_cast<float>(link->xEnd);
    const float baseline = text->m_rect.bottom - static_cast<float>(font->GetFontSize()) - 4;
    const int lx = static_cast<int>(left), lw = static_cast<int>(right - left);
    const int ly = static_cast<int>(baseline) + 1, lh = font->GetFontSize();

    // Rightmost green column of each glyph row of the link.
    auto rightEdges = [&] {
        std::vector<int> edges;
        for (int row = ly; row < ly + lh; ++row)
            edges.push_back(RightmostColumn(lx, row, lw + 4, 1, IsGreen));
        return edges;
    };
    auto underlineRows = [&] { return CountPixels(lx + 1, static_cast<int>(baseline) - 1, lw - 2, 2, IsGreen); };

    Draw();
    const int plainGreen = CountPixels(lx, ly, lw + 4, lh, IsGreen);
    const std::vector<int> plainEdges = rightEdges();
    ASSERT_GT(plainGreen, 20);
    EXPECT_LT(underlineRows(), lw / 4) << "no underline before the touch";

    Touch(0, (left + right) / 2, baseline + 10);
    Draw();
    EXPECT_TRUE(text->m_bOnLink);
    // Touched: the link is drawn again one unit to the right, opaque in the
    // link's own colour on every row, and underlined.
    const std::vector<int> touchedEdges = rightEdges();
    int rows = 0, shifted = 0;
    for (size_t i = 0; i < plainEdges.size(); ++i) {
        if (plainEdges[i] < 0)
            continue;
        ++rows;
        shifted += touchedEdges[i] >= plainEdges[i] + 1 ? 1 : 0;
    }
    ASSERT_GT(rows, 10);
    EXPECT_GE(shifted * 10, rows * 9) << shifted << " of " << rows << " rows reach one unit further right";
    // (rows 271..299: the box's inside below its upper frame edge at 300)
    EXPECT_EQ(CountPixels(lx, ly - 4, lw + 4, lh + 7, [](const Rgba& c) { return c.r > 90 || c.b > 90; }), 0)
        << "no pixel in another colour than the link's";
    EXPECT_GT(underlineRows(), lw / 2) << "underline";

    Touch(2, (left + right) / 2, baseline + 10);
    Draw();
    Draw();
    ASSERT_EQ(page->m_vLinks.size(), 1u);
    EXPECT_EQ(page->m_vLinks[0], L"item:42|Sword");

    // Later touches elsewhere report nothing more.
    Touch(0, right + 40, baseline + 10);
    Draw();
    Touch(2, right + 40, baseline + 10);
    Draw();
    EXPECT_EQ(page->m_vLinks.size(), 1u);
    EXPECT_FALSE(text->m_bOnLink);
    EXPECT_EQ(CountPixels(lx, ly, lw + 4, lh, IsGreen), plainGreen) << "no highlight without the finger";
}

TEST_F(TextPage, EscapedPlayerTextCannotInjectMarkup)
{
    TextEx* text = Text();
    const char* names[] = {
        "<A evil>Click</A>", "Bob<BR>", "</P>", "a\nb", "<Icon 0001>", "<A x>",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string escaped = vx::ui::EscapeRichText(name);
        const std::string markup = "<C FF0000>" + escaped + "</C> says hi";
        text->SetText(markup.c_str());
        const RichText* layout = text->GetRichText();
        EXPECT_EQ(layout->GetAnchor(), nullptr) << "no link";
        ASSERT_EQ(layout->GetLineMap().size(), 1u) << "no line break";
        int chars = 0;
        bool icon = false;
        for (auto* run = layout->GetLineMap().begin()->second; run; run = run->next) {
            chars += run->image ? 0 : run->length;
            icon = icon || run->image;
        }
        EXPECT_FALSE(icon);
        EXPECT_EQ(chars, static_cast<int>(Wide(escaped + " says hi").size())) << "the whole name is shown";

        const RECTF r = text->m_rect;
        Touch(0, r.left + 30, r.bottom - 20);
        Draw();
        Touch(2, r.left + 30, r.bottom - 20);
        Draw();
        Draw();
    }
    EXPECT_TRUE(page->m_vLinks.empty());
}

TEST_F(TextPage, WithoutAnImageSetTheTextIsStillLaidOut)
{
    TextEx* text = Text();
    ASSERT_EQ(Manager::GetInstance()->GetImageSet(199), nullptr);
    text->SetImageSetID(199);
    ASSERT_FALSE(text->m_bImageValid);
    std::string markup;
    for (int i = 0; i < 10; ++i)
        markup += "line " + std::to_string(i) + "<Icon 0001>" + (i < 9 ? "<BR>" : "");
    text->SetText(markup.c_str());

    EXPECT_EQ(text->GetLines(), 10);
    EXPECT_EQ(text->GetRichText()->GetLineMap().size(), 10u);
    // No frame: the inner height is the whole 160; lines of 26 at y 0, 26, ...
    // from y 156 on do not fit.
    ASSERT_EQ(text->GetLineHeight(), 26);
    vx::ui::Scrollbar* bar = text->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetMaxPos(), 4);
    Draw();  // draws the frame-less box without text or icons
}

TEST_F(TextPage, LongTextScrollsByWholeLines)
{
    TextEx* text = Text();
    UsePrivateSet(text);
    // Ten lines: the first three red, the rest green.
    std::string markup;
    for (int i = 0; i < 10; ++i)
        markup += std::string(i < 3 ? "<C FF0000>" : "<C 00FF00>") + "line " + std::to_string(i) + "</C>" +
                  (i < 9 ? "<BR>" : "");
    text->SetText(markup.c_str());
    ASSERT_EQ(text->GetLines(), 10);

    // Inner height 160 - 2 x 4; lines of 26 at y 0, 26, ...: those from y 130 on do not fit.
    vx::ui::Scrollbar* bar = text->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetMaxPos(), 5);
    EXPECT_EQ(bar->GetPos(), 0);
    RECTF barRect;
    bar->GetRect(&barRect);
    EXPECT_EQ(barRect.left, text->m_rect.right);
    EXPECT_EQ(barRect.right, text->m_rect.right + 12);

    const int lineHeight = text->GetLineHeight();
    const int x = static_cast<int>(text->m_rect.left) + 4, w = 120;
    // Glyph band of the k-th drawn row.
    auto row = [&](int k, const std::function<bool(const Rgba&)>& match) {
        const int top = static_cast<int>(text->m_rect.bottom) - 4 - k * lineHeight;
        return CountPixels(x, top - lineHeight, w, lineHeight, match);
    };

    Draw();
    EXPECT_GT(row(0, IsRed), 10) << "line 0 on top";
    EXPECT_GT(row(4, IsGreen), 10) << "line 4 is the last that fits";
    EXPECT_EQ(row(5, IsGreen) + row(5, IsRed), 0) << "line 5 is not drawn";

    bar->SetPos(3);
    ASSERT_EQ(bar->GetPos(), 3);
    Draw();
    EXPECT_EQ(row(0, IsRed), 0);
    EXPECT_GT(row(0, IsGreen), 10) << "line 3 on top";
    EXPECT_GT(row(4, IsGreen), 10) << "line 7 at the bottom";
    EXPECT_EQ(row(5, IsGreen), 0);

    // A drag over the box re-wraps the text but keeps the scroll position.
    Touch(0, text->m_rect.left + 50, text->m_rect.top + 50);
    Touch(1, text->m_rect.left + 60, text->m_rect.top + 50);
    Touch(2, text->m_rect.left + 60, text->m_rect.top + 50);
    EXPECT_EQ(bar->GetPos(), 3);

    // A text that fits hides the bar and starts at the top again.
    text->SetText("short");
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(bar->GetPos(), 0);
}

}  // namespace
