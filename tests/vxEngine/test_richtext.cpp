// Rich text markup: tagged text laid out into lines of runs and link segments
// with a real bitmap font and image set held by the UI manager; markup errors;
// the colour rules; and escaping of player text so it cannot inject tags.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "TempDir.h"
#include "vxUI/vxRichText.h"
#include "vxUI/vxUIManager.h"

using vx::ui::RichText;

namespace {

// Tests compare whole layouts as text. The fixture writes a font, an image set and a configuration
// into a temporary directory and loads them into the shared UI manager; ParseTaggedText then lays
// out a wide string, and dump turns the runs and link segments into one line to match against the
// expected one. A layout keeps pointers into the string it was given, so that string must outlive
// it, and each test declares the string before the RichText. The manager is a singleton, so the
// fixture fills and empties it around each test. The colour rules need neither font nor images and
// run without the fixture.
const int kFontSize = 16;
// Colours are 0xAARRGGBB. This value is the default colour passed to the parser, and dump leaves
// it out, so an expected string names a colour only where markup changed it.
const uint32_t kWhite = 0xFFFFFFFF;

// Printable form of wide text: ASCII as is, anything else as \u{hex}.
std::string narrow(const wchar_t* p, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] >= 0x20 && p[i] < 0x7F) {
            out += static_cast<char>(p[i]);
        } else {
            // The longest result is eight hex digits with the four characters around them and the
            // terminator, 13 bytes in all.
            char buf[16];
            snprintf(buf, sizeof(buf), "\\u{%X}", static_cast<unsigned>(p[i]));
            out += buf;
        }
    }
    return out;
}

// UTF-8 to wide text (test inputs are valid UTF-8).
std::wstring widen(const std::string& s)
{
    std::wstring out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte alone decides the sequence length. A stray continuation byte would pass as
        // a two-byte lead, which is why the input has to be valid.
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        unsigned code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) {
            // Each continuation byte adds six bits: E5 BC A0 starts as 5, becomes 0x17C and ends
            // as 0x5F20.
            code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out += static_cast<wchar_t>(code);
        i += 1 + extra;
    }
    return out;
}

// The layout as one line of text: each line's non-empty runs as
// "x,y"text"" or "x,yicon(WxH)", with colour (when not white), B, U and the
// link segment's position in the chain; then every segment with its box and
// target (the source text up to its '>').
std::string dump(const RichText& rt)
{
    // Collected first because runs refer to segments by pointer; the index in this vector is the
    // number printed after '@' both on the run and in the list at the end.
    std::vector<const RichText::tagAnchor*> anchors;
    for (const RichText::tagAnchor* a = rt.GetAnchor(); a; a = a->next) {
        anchors.push_back(a);
    }
    std::string out;
    for (const auto& line : rt.GetLineMap()) {
        out += (out.empty() ? "#" : " / #") + std::to_string(line.first) + ":";
        for (const RichText::tagRichTextNode* run = line.second; run; run = run->next) {
            // The map key counts lines from 0 but the run's own number counts from 1. The check
            // stands before the skip below, so empty runs are covered too.
            EXPECT_EQ(line.first + 1, run->line) << "line number of every run";
            // Empty text runs are left out because they show nothing, while an icon is kept
            // whatever its text length. A line with only empty runs still prints its number, as in
            // "#2:".
            if (!run->image && run->length == 0) {
                continue;
            }
            out += " " + std::to_string(run->x) + "," + std::to_string(run->y);
            char buf[48];
            if (run->image) {
                snprintf(buf, sizeof(buf), "icon(%dx%d", static_cast<int>(run->imageRect.right - run->imageRect.left),
                         static_cast<int>(run->imageRect.bottom - run->imageRect.top));
                out += buf;
                if (run->imageColor != kWhite) {
                    snprintf(buf, sizeof(buf), " #%08X", run->imageColor);
                    out += buf;
                }
                out += ")";
            } else {
                out += "\"" + narrow(run->text, static_cast<size_t>(run->length)) + "\"";
                if (run->color != kWhite) {
                    snprintf(buf, sizeof(buf), " c=%08X", run->color);
                    out += buf;
                }
            }
            if (run->bold) {
                out += " B";
            }
            if (run->underline) {
                out += " U";
            }
            for (size_t k = 0; k < anchors.size(); ++k) {
                // Compared by address, not by target: a link wrapped over two lines has two
                // segments with the same target, and each run must name its own.
                if (anchors[k] == run->link) {
                    out += " @" + std::to_string(k);
                }
            }
        }
    }
    if (!anchors.empty()) {
        out += " ||";
        for (size_t k = 0; k < anchors.size(); ++k) {
            const RichText::tagAnchor* a = anchors[k];
            size_t n = 0;
            // The target points into the source text and is not terminated at the end of the tag,
            // so the scan stops at '>', or at the terminator if there is none.
            while (a->target[n] && a->target[n] != L'>') {
                ++n;
            }
            out += " @" + std::to_string(k) + "[" + std::to_string(a->x) + ".." + std::to_string(a->xEnd) + "," +
                   std::to_string(a->y) + ".." + std::to_string(a->yEnd) + "]\"" + narrow(a->target, n) + "\"";
        }
    }
    return out;
}

// A UI manager holding font 0 (size 16: a-z advance 10, W 20, space 5, U+FF1C
// and U+FF1E 16; other characters fall back to 8, CJK to 16) and image set 0
// (image 0 is 7 x 9; icons 0001 32 x 32, 0002 16 x 16, 0012 24 x 10).
class RichTextTest : public ::testing::Test {
protected:
    // Writes the files before Create reads them, since the configuration names the font and image
    // set by path. Without a GL view it returns early and loads nothing, so a test using this
    // fixture has to check for the view itself before it parses anything.
    void SetUp() override
    {
        if (!GLTestContext::view()) {
            return;
        }
        std::string font = "<font fontSize=\"" + std::to_string(kFontSize) + "\" fontdata=\"" +
                           dir.file("font.dat") + "\">\n";
        // Glyph boxes are empty; only the advance differs, and it alone moves the pen in these
        // layouts. Round advances let expected positions be added up by hand: "go " ends at 10 +
        // 10 + 5 = 25.
        auto glyph = [&font](unsigned code, int advance) {
            font += "<g ucs2code=\"" + std::to_string(code) +
                    "\" left=\"0\" top=\"0\" w=\"0\" h=\"0\" x=\"0\" y=\"0\" advancew=\"" + std::to_string(advance) +
                    "\"/>\n";
        };
        for (unsigned c = 'a'; c <= 'z'; ++c) {
            glyph(c, 10);
        }
        glyph('W', 20);
        glyph(' ', 5);
        glyph(0xFF1C, 16);
        glyph(0xFF1E, 16);
        font += "</font>\n";
        ASSERT_TRUE(dir.write("font.dat", std::string(1024 * 4, '\0')));
        ASSERT_TRUE(dir.write("font.xml", font));

        ASSERT_TRUE(dir.write("icons.xml",
                              "<set imagefile=\"icons.png\">\n"
                              "<Frame><Image name=\"Fill\" xpos=\"1\" ypos=\"2\" width=\"7\" height=\"9\"/></Frame>\n"
                              "<Icon>\n"
                              "<Image name=\"0001\" xpos=\"0\" ypos=\"0\" width=\"32\" height=\"32\"/>\n"
                              "<Image name=\"0002\" xpos=\"32\" ypos=\"0\" width=\"16\" height=\"16\"/>\n"
                              "<Image name=\"0012\" xpos=\"48\" ypos=\"0\" width=\"24\" height=\"10\"/>\n"
                              "</Icon>\n"
                              "</set>\n"));
        ASSERT_TRUE(dir.write("engine_config.xml", "<config><UI>\n"
                                                   "<FontSet><Font ID=\"0\" file=\"" +
                                                       dir.file("font.xml") +
                                                       "\"/></FontSet>\n"
                                                       "<ImageSetAll><ImageSet ID=\"0\" file=\"" +
                                                       dir.file("icons.xml") +
                                                       "\"/></ImageSetAll>\n"
                                                       "</UI></config>\n"));
        ASSERT_TRUE(vx::ui::Manager::GetInstance()->Create(dir.file("engine_config.xml").c_str()));
        ASSERT_NE(nullptr, vx::ui::Manager::GetInstance()->GetTypeFont(0));
        ASSERT_NE(nullptr, vx::ui::Manager::GetInstance()->GetImageSet(0));
    }

    // GoogleTest calls this even when SetUp returned early or failed, so Destroy also runs on a
    // manager that was never created here.
    void TearDown() override { vx::ui::Manager::GetInstance()->Destroy(); }

    // As a member it lives until the fixture is destroyed, after TearDown has emptied the manager
    // that loaded its files.
    TempDir dir{"vxrichtext"};
};

TEST_F(RichTextTest, MarkupLaysOutIntoRunsLinesAndLinks)
{
    VEIL_REQUIRE_GL_VIEW(view);
    struct Case {
        const char* what;
        std::wstring markup;
        // A character whose end reaches the width already wraps: at 60, "abcde" ends at 50 and 'f'
        // would end at exactly 60, so it moves down. At 35 the space after "abc" reaches the limit
        // and starts the next line. The first character of a line stays even if too wide, so width
        // 0 gives one letter per line and a last empty line.
        int width;
        // Each advance is scaled and rounded up by itself: at 1.5 'a' takes 15 and the space 7.5,
        // so 8, which puts the pen at 23. The expected TAB positions fit twice the pen plus 28: 0
        // gives 28, 10 gives 48 and 23 gives 74.
        float scale;
        // A text run's x is its left edge, but an icon's x is its right edge: after 'a' at 0 to
        // 10, the 32 wide icon stands at 42. An icon taller than the line pushes the line's text
        // down by the difference, 32 - 20 = 12, and later lines follow, link boxes included.
        std::string expected;
        // The widest line, which can exceed the wrapping width: 'W' alone gives 20 at width 15.
        int layoutWidth;
        int layoutHeight;
    };
    const std::string longTarget(300, 'z');
    // In the case with a line feed inside a link, the first segment's box ends at 16, the font
    // size, while other boxes span the line height of 20. Closing tags matter for unknown names:
    // the opening tag is skipped, but a closing tag without an open scope stops the layout, so
    // "<Q>a</Q>b" loses the 'b'.
    const std::vector<Case> cases = {
        {"BR", L"a<BR>b", 200, 1, "#0: 0,0\"a\" / #1: 0,20\"b\"", 10, 40},
        {"line feeds of every kind", L"ab\r\ncd\ref\ngh", 200, 1,
         "#0: 0,0\"ab\" / #1: 0,20\"cd\" / #2: 0,40\"ef\" / #3: 0,60\"gh\"", 20, 80},
        {"C colours, upper-case digits only", L"<C 00FF00>gg</C>hh<C 00ff00>k</C>", 200, 1,
         "#0: 0,0\"gg\" c=FF00FF00 20,0\"hh\" 40,0\"k\" c=FF000000", 50, 20},
        {"FONT and any name beginning with C", L"<FONT color=#10A0ff>x</FONT><Cwhatever 123456>y</Cwhatever>", 200,
         1, "#0: 0,0\"x\" c=FF10A0FF 10,0\"y\" c=FF123456", 20, 20},
        {"no-break space ends the name", L"<C\u00A0FF0000>r</C>", 200, 1, "#0: 0,0\"r\" c=FFFF0000", 10, 20},
        {"bold, underline, plain scope", L"<STRONG>b<U>u</U></STRONG><P>p</P>", 200, 1,
         "#0: 0,0\"b\" B 10,0\"u\" B U 20,0\"p\"", 30, 20},
        {"link", L"go <A quest=7>here</A> now", 200, 1,
         "#0: 0,0\"go \" 25,0\"here\" @0 65,0\" now\" || @0[25..65,0..20]\"quest=7\"", 100, 20},
        {"link wrapped at the width", L"<A t>abcdefgh</A>", 60, 1,
         "#0: 0,0\"abcde\" @0 / #1: 0,20\"fgh\" @1 || @0[0..50,0..20]\"t\" @1[0..30,20..40]\"t\"", 50, 40},
        {"link broken by a line feed inside a nested style", L"<A t><U>ab\ncd</U>ef</A>", 200, 1,
         "#0: 0,0\"ab\" U @0 / #1: 0,20\"cd\" U @1 20,20\"ef\" @1 || @0[0..20,0..16]\"t\" @1[0..40,20..40]\"t\"",
         40, 40},
        {"long tag cut, target kept whole", L"<A " + std::wstring(300, L'z') + L">hi</A>", 200, 1,
         "#0: 0,0\"hi\" @0 || @0[0..20,0..20]\"" + longTarget + "\"", 20, 20},
        {"word wrap", L"abc de", 35, 1, "#0: 0,0\"abc\" / #1: 0,20\" de\"", 30, 40},
        {"wrap right after a style change", L"abcd<C FF0000>ef</C>", 45, 1,
         "#0: 0,0\"abcd\" / #1: 0,20\"ef\" c=FFFF0000", 40, 40},
        {"character wider than the line stays alone", L"Wa", 15, 1, "#0: 0,0\"W\" / #1: 0,20\"a\"", 20, 40},
        {"zero width", L"ab", 0, 1, "#0: 0,0\"a\" / #1: 0,20\"b\" / #2:", 10, 60},
        {"TAB from 10", L"a<TAB>b", 200, 1, "#0: 0,0\"a\" 48,0\"b\"", 58, 20},
        {"TAB from 0", L"<TAB>b", 200, 1, "#0: 28,0\"b\"", 38, 20},
        {"TAB past the width", L"ab<TAB>c", 40, 1, "#0: 0,0\"ab\" / #1: 0,20\"c\"", 20, 40},
        {"scaled advances round up", L"a <TAB>b", 200, 1.5f, "#0: 0,0\"a \" 74,0\"b\"", 89, 20},
        {"fallback advances", L"Q\u4E2Da", 200, 1, "#0: 0,0\"Q\\u{4E2D}a\"", 34, 20},
        {"tall icon moves its line and the next", L"a<Icon 0001></Icon>b<BR>c", 200, 1,
         "#0: 0,12\"a\" 42,0icon(32x32) 42,12\"b\" / #1: 0,32\"c\"", 52, 52},
        {"icon colour, icon not taller than the line", L"<Icon 0002 #FF0000></Icon>x", 200, 1,
         "#0: 16,0icon(16x16 #FFFF0000) 16,0\"x\"", 26, 20},
        {"short icon number formatted to four digits", L"<Icon 12></Icon>", 200, 1, "#0: 24,0icon(24x10)", 24,
         20},
        {"missing icon uses image 0", L"<Icon 0099></Icon>", 200, 1, "#0: 7,0icon(7x9)", 7, 20},
        {"link segments move with their lines", L"<A t>go</A><Icon 0001></Icon><BR><A u>x</A>", 200, 1,
         "#0: 0,12\"go\" @0 52,0icon(32x32) / #1: 0,32\"x\" @1 || @0[0..20,12..32]\"t\" @1[0..10,32..52]\"u\"", 52,
         52},
        {"unknown tag skipped", L"ab<Q>cd", 200, 1, "#0: 0,0\"ab\" 20,0\"cd\"", 40, 20},
        {"unknown tag skipped; its closing tag ends the layout", L"<Q>a</Q>b", 200, 1, "#0: 0,0\"a\"", 10, 20},
        {"closing tag first gives an empty layout", L"</P>abc", 200, 1, "#0:", 0, 20},
        {"unterminated tag ends at the end", L"ab<C FF0000", 200, 1, "#0: 0,0\"ab\"", 20, 20},
        {"unclosed scope runs to the end", L"<C FF0000>ab", 200, 1, "#0: 0,0\"ab\" c=FFFF0000", 20, 20},
        {"lone '<' at the end", L"ab<", 200, 1, "#0: 0,0\"ab\"", 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring text = c.markup;
        RichText rt;
        // The result is 0 for the malformed cases too, so it does not tell a caller that the
        // markup was wrong. Line height is 20, with font 0 and image set 0.
        EXPECT_EQ(0, rt.ParseTaggedText(text, c.width, 20, 0, 0, kWhite, c.scale));
        EXPECT_EQ(c.expected, dump(rt));
        EXPECT_EQ(c.layoutWidth, rt.GetWidth());
        EXPECT_EQ(c.layoutHeight, rt.GetHeight());
        // Compares addresses, not characters: the layout must refer to the caller's own buffer.
        EXPECT_EQ(text.c_str(), rt.GetText());
        // The line index is that of the last line, so it stays one below the number of lines.
        EXPECT_EQ(static_cast<int>(rt.GetLineMap().size()) - 1, rt.GetLineIndex());
    }
}

TEST_F(RichTextTest, MarkupErrorsAreLogged)
{
    VEIL_REQUIRE_GL_VIEW(view);
    struct Case {
        std::wstring markup;
        const char* message;
    };
    const std::vector<Case> cases = {
        {L"</P>abc", "字符串格式错误:Tag没有配对"},
        {L"ab<C FF0000", "字符串格式错误:Tag没有封口"},
    };
    for (const Case& c : cases) {
        std::wstring text = c.markup;
        RichText rt;
        // GoogleTest allows one capture of stdout at a time, so each case starts its own and ends
        // it before the checks.
        testing::internal::CaptureStdout();
        rt.ParseTaggedText(text, 200, 20, 0, 0, kWhite, 1.0f);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(c.message)) << out;
    }
}

TEST_F(RichTextTest, WithoutTheFontOrImageSetThePreviousLayoutStays)
{
    VEIL_REQUIRE_GL_VIEW(view);
    std::wstring first = L"ab<BR>cd";
    RichText rt;
    rt.ParseTaggedText(first, 200, 20, 0, 0, kWhite, 1.0f);
    const std::string before = dump(rt);
    ASSERT_EQ("#0: 0,0\"ab\" / #1: 0,20\"cd\"", before);

    std::wstring second = L"xyz";
    // Pairs of font and image set. Each spoils one id and keeps the other at 0, the only one
    // loaded, so both lookups are tried separately with small, large and negative ids.
    const int ids[][2] = {{1, 0}, {0, 1}, {8, 0}, {0, 200}, {-1, 0}, {0, -1}};
    for (const auto& id : ids) {
        SCOPED_TRACE(std::to_string(id[0]) + "/" + std::to_string(id[1]));
        rt.ParseTaggedText(second, 200, 20, id[0], id[1], kWhite, 1.0f);
        EXPECT_EQ(before, dump(rt));
        // The text pointer must stay on the old string along with the old runs; moving it to the
        // new one would leave text and layout out of step.
        EXPECT_EQ(first.c_str(), rt.GetText());
        EXPECT_EQ(40, rt.GetHeight());
    }
}

TEST(RichTextColour, ColourRulesReadOnlyTheirOwnDigits)
{
    struct Case {
        const wchar_t* arg;
        // Chooses the rule: true reads the digits after "color=#" and accepts both cases, false
        // reads them from the start and takes upper case only.
        bool fontRule;
        uint32_t expected;
    };
    // Alpha is always FF, and missing digits count as zeros on the right: "12" sets red to 0x12
    // and leaves green and blue at 0. No digits at all give opaque black.
    const Case cases[] = {
        {L"00FF00", false, 0xFF00FF00},
        {L"00ff00", false, 0xFF000000},
        {L"A1B2C3", false, 0xFFA1B2C3},
        {L"12", false, 0xFF120000},
        {L"", false, 0xFF000000},
        {L"color=#00FF00", true, 0xFF00FF00},
        {L"color=#a0b0c0", true, 0xFFA0B0C0},
        {L"color=#12", true, 0xFF120000},
        {L"color", true, 0xFF000000},
    };
    RichText rt;
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.arg, wcslen(c.arg)));
        EXPECT_EQ(c.expected, c.fontRule ? rt.TranslateColorCode(c.arg) : rt.TranslateOldColorCode(c.arg));
    }
}

TEST_F(RichTextTest, EscapedPlayerTextShowsTagsAsText)
{
    VEIL_REQUIRE_GL_VIEW(view);
    // Each name tries a different effect: colour, link, icon, line break, raw line feeds, leaving
    // the enclosing scope, opening scopes that are never closed, and a lone '>'.
    const std::vector<std::string> names = {
        "<C FF0000>red</C>",
        "<A cmd=give>click</A>",
        "<Icon 0001></Icon>",
        "a<BR>b",
        "x\ny\r\nz",
        "</C>broke out",
        "<TAB><STRONG><U><FONT color=#FF0000>",
        "q> tail",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string escaped = vx::ui::EscapeRichText(name);
        // Wrapped in a colour scope whose end must survive the name.
        std::wstring text = L"<C 00FF00>" + widen(escaped) + L"</C>!";
        RichText rt;
        // The width of 10000 is far beyond any of these names, so a second line could come only
        // from a break inside the name, not from wrapping.
        rt.ParseTaggedText(text, 10000, 20, 0, 0, kWhite, 1.0f);

        EXPECT_EQ(1u, rt.GetLineMap().size()) << "no line break";
        EXPECT_EQ(nullptr, rt.GetAnchor()) << "no link";
        std::wstring shown;
        std::wstring after;
        for (const RichText::tagRichTextNode* run = rt.GetLineMap().begin()->second; run; run = run->next) {
            EXPECT_FALSE(run->image) << "no icon";
            EXPECT_FALSE(run->bold || run->underline);
            if (run->length == 0) {
                continue;
            }
            // The colour tells where a run belongs. If "</C>" in a name closed the scope, the rest
            // of the name would turn white and land in the second string, which must hold just
            // "!".
            if (run->color == 0xFF00FF00) {
                shown.append(run->text, static_cast<size_t>(run->length));
            } else {
                EXPECT_EQ(kWhite, run->color);
                after.append(run->text, static_cast<size_t>(run->length));
            }
        }
        EXPECT_EQ(widen(escaped), shown) << "the whole name shows, in the scope's colour";
        EXPECT_EQ(L"!", after);
        EXPECT_EQ(std::wstring::npos, shown.find(L'<'));
    }

    // Text without markup characters is unchanged.
    const std::string plain = "Zhang \xE5\xBC\xA0\xE4\xB8\x89 #FF0000 & co.";
    // Multi-byte characters, '#' and '&' must pass through untouched.
    EXPECT_EQ(plain, vx::ui::EscapeRichText(plain));
    // The brackets become the full-width U+FF1C and U+FF1E and the line feed a space. The literal
    // is split before 'b' because 'b' is a hex digit and would otherwise be read as part of the
    // \x9C escape.
    EXPECT_EQ("\xEF\xBC\x9C" "b\xEF\xBC\x9E x", vx::ui::EscapeRichText("<b>\nx"));
}

}  // namespace
