/*
 * Lays out tagged text in one pass: a pen (x, y) walks the source and cuts it into runs, kept as
 * one linked list per line in m_mapLine, beside a single chain of link segments. An opening tag
 * saves the current style on a stack and a closing tag takes the last one back. A break or wrap
 * splits an open link first and then starts the next line, since the split needs the old pen.
 * After the pass, ResetYPos moves lines down for tall icons, and only then is the total height
 * known.
 */
#include "vxUI/vxRichText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "platform/CCCommon.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {

namespace {

// Tag texts (between '<' and '>') are cut to this many characters.
const int kMaxTagChars = 256;
const int kTabStep = 28;

const char kUnclosedTag[] = "字符串格式错误:Tag没有封口";
const char kUnpairedTag[] = "字符串格式错误:Tag没有配对";

// One tag as read from the source.
struct Tag {
    wchar_t text[kMaxTagChars + 1];  // after '<' (and '/'), cut, terminated
    int length;
    // Counts the characters before the first space or U+00A0; equals length when the tag has no
    // argument.
    int nameLength;
    const wchar_t* arg;        // in text: after the separator (empty when none)
    // Links keep this pointer rather than arg, because the text buffer is overwritten by the next
    // tag that is read.
    const wchar_t* argSource;  // in the source: where the argument starts
    bool closing;
};

// p is at '<'. Fills the tag and answers the position after its '>', or the
// end of the text when it has none.
const wchar_t* ReadTag(const wchar_t* p, const wchar_t* pEnd, Tag& tag)
{
    ++p;
    tag.closing = p < pEnd && *p == L'/';
    if (tag.closing) {
        ++p;
    }
    const wchar_t* pStart = p;
    while (p < pEnd && *p != L'>') {
        ++p;
    }
    // Without a '>' the scan has consumed the rest of the text. The caller still handles the tag,
    // and its loop then ends because p is at pEnd.
    const bool bClosed = p < pEnd;
    if (!bClosed) {
        cc::CCLog("%s", kUnclosedTag);
    }
    const size_t nFull = static_cast<size_t>(p - pStart);
    // The cut affects only the copy. The scan has already passed the whole tag, so an overlong one
    // never leaks into the visible text.
    tag.length = static_cast<int>(std::min(nFull, static_cast<size_t>(kMaxTagChars)));
    std::wmemcpy(tag.text, pStart, static_cast<size_t>(tag.length));
    tag.text[tag.length] = L'\0';

    int i = 0;
    while (i < tag.length && tag.text[i] != L' ' && tag.text[i] != 0xA0) {
        ++i;
    }
    tag.nameLength = i;
    // For "<A item>" the name is "A" with length 1, arg reads "item" in the copy, and argSource
    // points at "item>" in the source.
    if (i < tag.length) {
        tag.arg = tag.text + i + 1;
        tag.argSource = pStart + i + 1;
    } else {
        tag.arg = tag.text + tag.length;
        tag.argSource = p;
    }
    return bClosed ? p + 1 : p;
}

// Compares length and characters exactly, so case matters: "FONT" matches, while "font" and
// "FONTS" do not.
bool NameIs(const Tag& tag, const wchar_t* pszName)
{
    const size_t n = std::wcslen(pszName);
    return static_cast<size_t>(tag.nameLength) == n && std::wmemcmp(tag.text, pszName, n) == 0;
}

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9') {
        return c - L'0';
    }
    if (c >= L'A' && c <= L'F') {
        return c - L'A' + 10;
    }
    if (c >= L'a' && c <= L'f') {
        return c - L'a' + 10;
    }
    return 0;
}

int UpperHexDigit(wchar_t c)
{
    return (c >= L'a' && c <= L'f') ? 0 : HexDigit(c);
}

// Six digits from p[first..first+5], stopping at the terminator (missing digits count 0).
uint32_t ReadRgb(const wchar_t* p, size_t first, int (*digit)(wchar_t))
{
    // The terminator is looked for first, so the digit loop never reads beyond it, even when the
    // string ends before first. With first 0, "FF80" gives n = 4, the last two digits count 0, and
    // the result is 0xFFFF8000.
    size_t n = 0;
    while (n < first + 6 && p[n]) {
        ++n;
    }
    uint32_t v = 0;
    for (size_t i = first; i < first + 6; ++i) {
        v = v * 16 + static_cast<uint32_t>(i < n ? digit(p[i]) : 0);
    }
    return 0xFF000000u | v;
}

// "NNNN[ #RRGGBB]": the icon number and its colour (white without one).
void ReadIcon(const wchar_t* pArg, int* pNumber, uint32_t* pColor)
{
    // Four characters plus a terminator, so wcstol cannot run on into the colour. It also stops at
    // the first character that is not a digit: "12" gives 12 and an empty argument gives 0.
    wchar_t digits[5] = {0, 0, 0, 0, 0};
    size_t n = 0;
    while (n < 4 && pArg[n]) {
        digits[n] = pArg[n];
        ++n;
    }
    *pNumber = static_cast<int>(std::wcstol(digits, nullptr, 10));
    *pColor = 0xFFFFFFFFu;
    // The tests run left to right to stay inside the string: n == 4 proves pArg[4] is readable,
    // and a space there proves pArg[5] is. In "0012 #FF0000" the colour digits start at index 6. A
    // number written with fewer than four characters keeps white.
    if (n == 4 && pArg[4] == L' ' && pArg[5] == L'#') {
        *pColor = ReadRgb(pArg, 6, HexDigit);
    }
}

}  // namespace

// Working byte by byte suits UTF-8, since the bytes of a multi-byte character are all 0x80 or
// above and cannot match a case here. Each replaced bracket grows from one byte to three.
std::string EscapeRichText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '<':
            out += "\xEF\xBC\x9C";  // U+FF1C
            break;
        case '>':
            out += "\xEF\xBC\x9E";  // U+FF1E: keeps text inside a tag argument from ending it
            break;
        case '\n':
        case '\r':
            out += ' ';
            break;
        default:
            out += ch;
            break;
        }
    }
    return out;
}

RichText::RichText()
    : m_pText(nullptr), m_pAnchor(nullptr), m_nWidth(0), m_nHeight(0), m_nLineIndex(0), m_pLastAnchor(nullptr)
{
}

RichText::~RichText()
{
    Clean();
}

// Runs are freed only through the line heads and their next chains, so each run must hang on one
// of them. The sizes, line index and text pointer are left alone; ParseTaggedText resets those.
void RichText::Clean()
{
    for (auto& line : m_mapLine) {
        tagRichTextNode* pRun = line.second;
        while (pRun) {
            tagRichTextNode* pNext = pRun->next;
            delete pRun;
            pRun = pNext;
        }
    }
    m_mapLine.clear();
    tagAnchor* pAnchor = m_pAnchor;
    while (pAnchor) {
        tagAnchor* pNext = pAnchor->next;
        delete pAnchor;
        pAnchor = pNext;
    }
    m_pAnchor = nullptr;
    // NewAnchor appends through this pointer; left set, the next layout would write into a deleted
    // segment.
    m_pLastAnchor = nullptr;
}

uint32_t RichText::TranslateColorCode(const wchar_t* pszArg)
{
    // Index 7 skips the seven characters of "color=#". A null argument gives opaque black.
    return pszArg ? ReadRgb(pszArg, 7, HexDigit) : 0xFF000000u;
}

uint32_t RichText::TranslateOldColorCode(const wchar_t* pszArg)
{
    return pszArg ? ReadRgb(pszArg, 0, UpperHexDigit) : 0xFF000000u;
}

// Style and line number carry over from pFrom, but the image fields do not, so text after an icon
// is an ordinary run again.
RichText::tagRichTextNode* RichText::NewRun(tagRichTextNode* pFrom, const wchar_t* pAt, int x, int y, bool bChain)
{
    tagRichTextNode* pRun = new tagRichTextNode();
    pRun->x = x;
    pRun->y = y;
    pRun->color = pFrom->color;
    pRun->bold = pFrom->bold;
    pRun->underline = pFrom->underline;
    pRun->link = pFrom->link;
    pRun->text = pAt;
    pRun->length = 0;
    pRun->line = pFrom->line;
    pRun->image = false;
    pRun->imageColor = 0;
    pRun->imageRect = RECTF{0.0f, 0.0f, 0.0f, 0.0f};
    pRun->next = nullptr;
    // An unchained run belongs to no list yet. The caller must hand it to NextLine or link it
    // itself, or Clean will not find it.
    if (bChain) {
        pFrom->next = pRun;
    }
    return pRun;
}

void RichText::NextLine(tagRichTextNode* pRun, int& x, int& y, int nLineHeight)
{
    // The map key counts from 0 and the run's line from 1. At the first break the index becomes 1,
    // the run is stored under key 1 and its line is 2.
    ++m_nLineIndex;
    m_mapLine[m_nLineIndex] = pRun;
    y += nLineHeight;
    pRun->line = m_nLineIndex + 1;
    pRun->x = 0;
    pRun->y = y;
    x = 0;
}

RichText::tagAnchor* RichText::NewAnchor(int x, int y, const wchar_t* pTarget)
{
    tagAnchor* pAnchor = new tagAnchor();
    pAnchor->x = x;
    pAnchor->xEnd = 0;
    pAnchor->y = y;
    pAnchor->yEnd = 0;
    pAnchor->target = pTarget;
    pAnchor->next = nullptr;
    // Segments are appended in the order they are opened, so the chain follows the text.
    if (m_pLastAnchor) {
        m_pLastAnchor->next = pAnchor;
    } else {
        m_pAnchor = pAnchor;
    }
    m_pLastAnchor = pAnchor;
    return pAnchor;
}

// Call this before NextLine, which changes the pen that the arguments are computed from. Runs
// without a link, or whose segment is already closed, are left as they are.
void RichText::SplitLink(tagRichTextNode* pRun, int xEnd, int nEndAdd, int xNew, int yNew)
{
    tagAnchor* pOld = pRun->link;
    if (!pOld || pOld->yEnd != 0) {
        return;
    }
    pOld->xEnd = xEnd;
    pOld->yEnd = pOld->y + nEndAdd;
    tagAnchor* pNext = NewAnchor(xNew, yNew, pOld->target);
    pRun->link = pNext;
    // Styles saved inside the link continue it too when their tags close.
    for (tagRichTextProperty& style : m_vStyleStack) {
        // In "<A t><U>ab<BR>cd</U>ef</A>" the style saved by <U> holds the first segment. Without
        // this swap, </U> would bring that closed segment back, "ef" would belong to the wrong
        // line and </A> would leave the second segment open.
        if (style.link == pOld) {
            style.link = pNext;
        }
    }
}

int RichText::ParseTaggedText(std::wstring& text, int nLineWidth, int nLineHeight, int nFontID, int nImageSetID,
                              unsigned int dwColor, float fScale)
{
    Manager* pManager = Manager::GetInstance();
    TypeFont* pFont = nFontID >= 0 ? pManager->GetTypeFont(static_cast<unsigned int>(nFontID)) : nullptr;
    ImageSet* pSet = nImageSetID >= 0 ? pManager->GetImageSet(static_cast<unsigned int>(nImageSetID)) : nullptr;
    // Both are required here, unlike in the overload below, which accepts a null image set. A
    // negative id counts as not found.
    if (!pFont || !pSet) {
        return 0;
    }
    return ParseTaggedText(text, nLineWidth, nLineHeight, pFont, pSet, dwColor, fScale);
}

int RichText::ParseTaggedText(std::wstring& text, int nLineWidth, int nLineHeight, TypeFont* pFont, ImageSet* pSet,
                              unsigned int dwColor, float fScale)
{
    if (!pFont) {
        return 0;
    }

    Clean();
    m_nWidth = 0;
    m_nHeight = 0;
    m_nLineIndex = 0;
    // Runs point straight into this buffer, so the string must also stay unmodified while the
    // layout is used: a reallocation would leave their text pointers dangling.
    m_pText = text.c_str();
    const wchar_t* p = m_pText;
    const wchar_t* const pEnd = p + text.size();
    const int nFontSize = pFont->GetFontSize();
    const int nBreakDrop = static_cast<int>(fScale * static_cast<float>(nFontSize));

    // The first run exists before any character is read, so even an empty text has one line and a
    // height of nLineHeight.
    tagRichTextNode* pRun = new tagRichTextNode();
    pRun->x = 0;
    pRun->y = 0;
    pRun->color = dwColor;
    pRun->bold = false;
    pRun->underline = false;
    pRun->link = nullptr;
    pRun->text = p;
    pRun->length = 0;
    pRun->line = 1;
    pRun->image = false;
    pRun->imageColor = 0;
    pRun->imageRect = RECTF{0.0f, 0.0f, 0.0f, 0.0f};
    pRun->next = nullptr;
    m_mapLine[0] = pRun;

    int x = 0;
    int y = 0;
    int nOpen = 0;
    m_vStyleStack.clear();
    Tag tag;

    while (p < pEnd) {
        const wchar_t c = *p;

        if (c == L'\n' || c == L'\r') {
            // "\r\n" is consumed as one break, while "\n\r" or "\n\n" makes two.
            p += (c == L'\r' && p + 1 < pEnd && p[1] == L'\n') ? 2 : 1;
            tagRichTextNode* pNext = NewRun(pRun, p, x, y, false);
            SplitLink(pNext, x, nFontSize, 0, y + nLineHeight);
            NextLine(pNext, x, y, nLineHeight);
            pRun = pNext;
            continue;
        }

        if (c == L'<') {
            p = ReadTag(p, pEnd, tag);
            if (tag.closing) {
                // Leaves the main loop, so the text after a stray closing tag is dropped. The
                // lines laid out so far still get their final positions and height below.
                if (nOpen == 0) {
                    cc::CCLog("%s", kUnpairedTag);
                    break;
                }
                --nOpen;
                // nOpen equals the stack size, so back() has an entry. The name of the closing tag
                // is not matched: in "<U><STRONG>x</U>" the </U> ends STRONG and underlining goes
                // on.
                const tagRichTextProperty style = m_vStyleStack.back();
                m_vStyleStack.pop_back();
                const bool bLink = NameIs(tag, L"A");
                // After a wrap this is the link's last segment; the earlier ones were closed by
                // SplitLink.
                if (bLink && pRun->link && pRun->link->yEnd == 0) {
                    pRun->link->xEnd = x;
                    pRun->link->yEnd = pRun->link->y + nLineHeight;
                }
                tagRichTextNode* pNext = NewRun(pRun, p, x, y, true);
                pNext->color = style.color;
                pNext->bold = style.bold;
                pNext->underline = style.underline;
                pNext->link = bLink ? nullptr : style.link;
                pRun = pNext;
                continue;
            }

            if (NameIs(tag, L"BR")) {
                tagRichTextNode* pNext = NewRun(pRun, p, x, y, false);
                SplitLink(pNext, x, nBreakDrop, 0, y + nLineHeight);
                NextLine(pNext, x, y, nLineHeight);
                pRun = pNext;
            } else if (NameIs(tag, L"TAB")) {
                tagRichTextNode* pNext = NewRun(pRun, p, x, y, false);
                const int xTab = x + x % kTabStep + kTabStep;
                // A tab that would reach the line width acts as a line break, and the text after
                // it starts at x = 0.
                if (xTab >= nLineWidth) {
                    SplitLink(pNext, x, nBreakDrop, 0, y + nLineHeight);
                    NextLine(pNext, x, y, nLineHeight);
                } else {
                    // A link stays one segment across a tab on the same line.
                    pRun->next = pNext;
                    pNext->x = xTab;
                    x = xTab;
                }
                pRun = pNext;
            } else if (NameIs(tag, L"FONT") || (tag.nameLength > 0 && tag.text[0] == L'C') ||
                       NameIs(tag, L"STRONG") || NameIs(tag, L"U") || NameIs(tag, L"P") || NameIs(tag, L"A")) {
                // Only the style part of the run is copied; its text, length and next pointer are
                // sliced off. <P> changes no style but is pushed too, so that its closing tag has
                // an entry to pop.
                m_vStyleStack.push_back(*pRun);
                ++nOpen;
                tagRichTextNode* pNext = NewRun(pRun, p, x, y, true);
                if (NameIs(tag, L"FONT")) {
                    pNext->color = TranslateColorCode(tag.arg);
                } else if (tag.text[0] == L'C') {
                    // Any other name starting with a capital C comes here, not just "C". For "<C
                    // FF8000>" the argument is "FF8000" and the colour 0xFFFF8000.
                    pNext->color = TranslateOldColorCode(tag.arg);
                } else if (NameIs(tag, L"STRONG")) {
                    pNext->bold = true;
                } else if (NameIs(tag, L"U")) {
                    pNext->underline = true;
                } else if (NameIs(tag, L"A")) {
                    pNext->link = NewAnchor(x, y, tag.argSource);
                }
                pRun = pNext;
            } else if (NameIs(tag, L"Icon")) {
                // An icon saves a style like any paired tag, so a markup without </Icon> would
                // shift which style each later closing tag restores.
                m_vStyleStack.push_back(*pRun);
                ++nOpen;
                tagRichTextNode* pNext = NewRun(pRun, p, x, y, true);
                int nIcon = 0;
                ReadIcon(tag.arg, &nIcon, &pNext->imageColor);
                char szName[32];
                // Image names are padded to four digits: 7 becomes "0007", 42 "0042" and 1234
                // stays "1234".
                const char* pszFormat = nIcon < 10 ? "000%d" : nIcon < 100 ? "00%d" : nIcon < 1000 ? "0%d" : "%d";
                snprintf(szName, sizeof(szName), pszFormat, nIcon);
                pNext->image = true;
                if (pSet) {
                    pSet->GetRect(pSet->QueryIndex("Icon", szName), &pNext->imageRect);
                }
                // The icon's width is added unscaled, unlike the character widths. The wrap test
                // is made at the next character, which sees the advanced pen.
                x += static_cast<int>(pNext->imageRect.right - pNext->imageRect.left);
                pNext->x = x;
                m_nWidth = std::max(m_nWidth, x);
                pRun = pNext;
            } else if (pRun->length == 0 && !pRun->image) {
                // Unknown tags are skipped: the run's text starts after them.
                pRun->text = p;
            } else {
                // A run is one unbroken span of the source. Once it holds text, what follows a
                // skipped tag needs a run of its own, or the tag's characters would be counted
                // into it.
                pRun = NewRun(pRun, p, x, y, true);
            }
            continue;
        }

        const wchar_t one[2] = {c, L'\0'};
        // Each character is measured alone and rounded up after scaling, so a scaled width of 10.2
        // moves the pen by 11.
        const int nAdvance = static_cast<int>(std::ceil(pFont->GetWidthFromString(one) * fScale));
        const int xBefore = x;
        x += nAdvance;
        // The line width itself is already too far. With width 100 and an advance of 11, nine
        // characters reach 99 and fit; the tenth would reach 110 and wraps with xBefore = 99.
        if (x < nLineWidth) {
            ++pRun->length;
            ++p;
            m_nWidth = std::max(m_nWidth, x);
            continue;
        }
        // Wrap. A character that does not fit moves to the next line (measured
        // again there) unless it is the first thing on its line: then it stays
        // alone and the wrap comes after it.
        tagRichTextNode* pNext;
        int xEnd;
        if (xBefore > 0) {
            pNext = NewRun(pRun, p, xBefore, y, false);
            xEnd = xBefore;
        } else {
            // Consuming the character here guarantees progress: on a line narrower than one
            // character, passing it on would repeat for ever.
            ++pRun->length;
            ++p;
            m_nWidth = std::max(m_nWidth, x);
            pNext = NewRun(pRun, p, x, y, false);
            xEnd = x;
        }
        SplitLink(pNext, xEnd, nLineHeight, 0, y + nLineHeight);
        NextLine(pNext, x, y, nLineHeight);
        pRun = pNext;
    }

    // Tags left open at the end still have entries here, and their link pointers must not reach
    // the next layout.
    m_vStyleStack.clear();
    const int nExtra = ResetYPos(nLineHeight);
    // y is the top of the last line before shifting. Two lines of height 20 with a 32 high icon in
    // the first give 12 + 20 + 20 = 52.
    m_nHeight = nExtra + nLineHeight + y;
    return 0;
}

// Adds to the current positions, so it must run once per layout; a second call would move the
// lines again. With line height 20 and a 32 high icon on the first line, its text moves from y 0
// to 12, the icon stays at 0 and the second line moves from 20 to 32.
int RichText::ResetYPos(int nLineHeight)
{
    int nShift = 0;
    // Segments already moved by the running shift; a segment may hold several runs.
    std::vector<tagAnchor*> vShifted;
    // Separate from vShifted because a segment on a line with a tall icon moves twice: by the
    // shift from the lines above and by its own line's drop.
    std::vector<tagAnchor*> vLineShifted;
    auto moveOnce = [](std::vector<tagAnchor*>& done, tagAnchor* pAnchor, int dy) {
        if (!pAnchor || std::find(done.begin(), done.end(), pAnchor) != done.end()) {
            return;
        }
        done.push_back(pAnchor);
        pAnchor->y += dy;
        if (pAnchor->yEnd != 0) {  // an open segment stays open
            pAnchor->yEnd += dy;
        }
    };

    for (auto& line : m_mapLine) {
        int nTallest = 0;
        bool bIcons = false;
        for (tagRichTextNode* pRun = line.second; pRun; pRun = pRun->next) {
            pRun->y += nShift;
            moveOnce(vShifted, pRun->link, nShift);
            if (pRun->image) {
                bIcons = true;
                nTallest = std::max(nTallest, static_cast<int>(pRun->imageRect.bottom - pRun->imageRect.top));
            }
        }
        if (!bIcons || nTallest <= nLineHeight) {
            continue;
        }
        const int nDrop = nTallest - nLineHeight;
        vLineShifted.clear();
        for (tagRichTextNode* pRun = line.second; pRun; pRun = pRun->next) {
            if (pRun->image) {
                // Aligns the bottoms of the icons: beside a 32 high icon, one of height 16 moves
                // down by 16.
                pRun->y += nTallest - static_cast<int>(pRun->imageRect.bottom - pRun->imageRect.top);
            } else {
                pRun->y += nDrop;
                moveOnce(vLineShifted, pRun->link, nDrop);
            }
        }
        // Added only after the line is done, so the drop reaches later lines and is not applied
        // twice to this one.
        nShift += nDrop;
    }
    return nShift;
}

}  // namespace ui
}  // namespace vx
