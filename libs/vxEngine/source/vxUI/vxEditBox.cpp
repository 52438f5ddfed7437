/*
 * Keeps one line of text and turns keyboard input, calls from page code and touches into edits,
 * cursor moves and a selection. The wide text is the master copy: CalRect derives from it the
 * shown text and the x offset of every character boundary, and hit tests, scrolling and drawing
 * work from those offsets. Cursor and selection are boundary indices, so an insertion has to
 * rebuild the offsets before it scrolls to its new cursor. Keyboard text runs through
 * OnInputingResult and InsertUtf8 into the wide InsertText. Render draws this state and also moves
 * the blink and long-press timers on.
 */
#include "vxUI/vxEditBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/CCCommon.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {

// The position of a name here is its index in m_wImageRect, so the order must match the RUN_ and
// PIECE_ values: nine Frame pieces from 0, nine FrameDisable pieces from 9, then 18 and 19.
const char* const szConstEditBoxImageRectName[EDITBOX_IMAGE_RECT_COUNT] = {
    "FrameFill",        "FrameLeft",         "FrameRight",           "FrameTop",
    "FrameBottom",      "FrameTopLeft",      "FrameTopRight",        "FrameBottomLeft",
    "FrameBottomRight", "FrameDisableFill",  "FrameDisableLeft",     "FrameDisableRight",
    "FrameDisableTop",  "FrameDisableBottom", "FrameDisableTopLeft", "FrameDisableTopRight",
    "FrameDisableBottomLeft", "FrameDisableBottomRight", "CursorFill", "SelectFill",
};

char g_buffer[UI_SHARED_BUFFER_SIZE];

namespace {

// Tint of the frame and cursor pieces (the UI manager's common tint).
const uint32_t kPieceTint = 0xFFFFFFFF;
// Half width of the boundary after the last character, for cursor placement.
const int kLastBoundaryHalf = 8;
// A touch released before this is not a long press.
const uint32_t kLongPressMs = 5000;

// Wide text to UTF-16 units: at most nMaxChars characters; characters above
// U+FFFF become surrogate pairs and stray surrogate values are left out, so
// the result always converts. pOut holds 2 x nMaxChars units. Answers the units.
int ToUnits(const std::wstring& text, int nMaxChars, unsigned short* pOut)
{
    int n = 0;
    int chars = 0;
    for (wchar_t wc : text) {
        if (chars >= nMaxChars)
            break;
        // Counted before the skips below, so the limit applies to characters read, not to
        // characters kept.
        ++chars;
        const uint32_t c = static_cast<uint32_t>(wc);
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c > 0x10FFFF)
            continue;
        if (c > 0xFFFF) {
            // Example: U+1F600 less 0x10000 is 0xF600; its upper bits give 0xD83D and its lower
            // ten bits 0xDE00.
            pOut[n++] = static_cast<unsigned short>(0xD800 + ((c - 0x10000) >> 10));
            pOut[n++] = static_cast<unsigned short>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            pOut[n++] = static_cast<unsigned short>(c);
        }
    }
    return n;
}

// Advance of a character: its glyph's, or half the font size below U+2000 and
// the full size above.
int CharWidth(TypeFont* pFont, wchar_t c, int nFontSize)
{
    const tagTTFontGlyph* pGlyph = pFont->GetGlyphByCharacter(c);
    if (pGlyph)
        return pGlyph->advance;
    // With font size 24 a character without a glyph takes 12 below U+2000 and 24 from there on,
    // the same fallback the font uses when it draws.
    return static_cast<uint32_t>(c) < 0x2000 ? nFontSize / 2 : nFontSize;
}

}  // namespace

// The offsets start with a single 0, the one boundary an empty text has, so the cursor at 0 has a
// position before the first layout.
EditBox::EditBox()
    : m_dwCursorHideTime(500),
      m_dwCursorShowTime(500),
      m_dwBlinkStart(0),
      m_vecCharOffset(1, 0),
      m_nSelStart(0),
      m_nSelEnd(0),
      m_bSelecting(false),
      m_nScrollOffset(0),
      m_nCursor(0),
      m_bEnter(false),
      m_bReadOnly(false),
      m_bPassword(false),
      m_bNumberOnly(false),
      m_bChanged(false),
      m_dwTouchTime(0)
{
    m_eType = CONTROL_EDITBOX;
    std::memset(m_wImageRect, 0, sizeof(m_wImageRect));
}

EditBox::~EditBox() {}

bool EditBox::Create(tinyxml2::XMLElement* pElement)
{
    // The base class goes first: the image set, piece name and font used below are its members.
    if (!Control::Create(pElement))
        return false;
    QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstEditBoxImageRectName,
                EDITBOX_IMAGE_RECT_COUNT, m_wImageRect);
    CalRect();
    return true;
}

void EditBox::SetImageSetID(short nID)
{
    Window::SetImageSetID(nID);
    // A copy, because SetImageRect hands its argument on to the window's setter while
    // m_strImageRect is the very string being set. The pieces are looked up again by name since
    // their indices belong to one image set.
    const std::string strName = m_strImageRect;
    SetImageRect(strName.c_str());
}

void EditBox::SetImageRect(const char* pszName)
{
    Window::SetImageRect(pszName);
    if (m_bImageValid)
        QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstEditBoxImageRectName,
                    EDITBOX_IMAGE_RECT_COUNT, m_wImageRect);
}

int EditBox::PtInRectF(const cc::CCPoint* pPoint)
{
    return Window::PtInRectF(pPoint);
}

void EditBox::OnKeyDown(unsigned int nKey)
{
    Control::OnKeyDown(nKey);
}

// ---- Layout and scrolling ----

int EditBox::BorderWidth()
{
    int nWidth = 0;
    PieceSize(GetControlImageSet(m_sImageSetID), m_wImageRect[RUN_FRAME + PIECE_TOPLEFT], &nWidth, nullptr);
    return nWidth;
}

int EditBox::InnerWidth()
{
    // The width is cut to a whole number before the borders come off: a box 200.6 wide with
    // borders of 8 leaves 184 for text.
    return static_cast<int>(m_rect.right - m_rect.left) - 2 * BorderWidth();
}

int EditBox::Offset(int i) const
{
    // Clamping matters when CalRect returned early for want of a font: the text may then be longer
    // than the offsets held, and an index taken from the text would run past them.
    if (m_vecCharOffset.empty())
        return 0;
    const int last = static_cast<int>(m_vecCharOffset.size()) - 1;
    return m_vecCharOffset[std::max(0, std::min(i, last))];
}

void EditBox::CalRect()
{
    // The display text follows the text even without a font, so a mask never
    // lags behind a password switch.
    if (m_bPassword)
        m_wstrShowText.assign(m_wstrEditText.size(), L'*');
    else
        m_wstrShowText = m_wstrEditText;

    TypeFont* pFont = GetControlFont(m_dwFontID);
    if (!pFont)
        return;
    const int nFontSize = pFont->GetFontSize();
    // One more offset than characters: advances of 10, 12 and 8 give 0, 10, 22, 30, and character
    // i lies between offsets i and i + 1. The mask has one star per character, so the same indices
    // serve the text and its mask.
    m_vecCharOffset.resize(m_wstrShowText.size() + 1);
    m_vecCharOffset[0] = 0;
    for (size_t i = 0; i < m_wstrShowText.size(); ++i)
        m_vecCharOffset[i + 1] = m_vecCharOffset[i] + CharWidth(pFont, m_wstrShowText[i], nFontSize);
}

void EditBox::RightScroll(int n)
{
    if (n <= 0)
        return;
    // The offsets must already describe the current text. With an inner width of 100 and the new
    // cursor at offset 130 the scroll becomes 30, which puts the cursor on the right edge; a
    // cursor still in view leaves the scroll alone.
    m_nCursor = std::min(m_nCursor + n, GetLength());
    const int over = Offset(m_nCursor) - InnerWidth();
    if (over > m_nScrollOffset)
        m_nScrollOffset = over;
}

void EditBox::LeftScroll(int n)
{
    if (n < 1)
        return;
    if (n < m_nCursor) {
        const int nOld = m_nCursor;
        m_nCursor -= n;
        // The view moves back by the distance the cursor moved, so the cursor keeps its place on
        // screen. Example: scroll 50, cursor from offset 60 to 48: the scroll becomes 38 and the
        // cursor stays 10 from the left edge, unless the scroll stops at 0.
        if (Offset(m_nCursor) < m_nScrollOffset)
            m_nScrollOffset = std::max(m_nScrollOffset - (Offset(nOld) - Offset(m_nCursor)), 0);
    } else {
        m_nCursor = 0;
        m_nScrollOffset = 0;
    }
}

int EditBox::GetCursorPos(float x)
{
    // Turns the touch into a text coordinate: the distance from the inner left edge plus what is
    // scrolled away.
    const int a = m_nScrollOffset + static_cast<int>(x - (m_rect.left + BorderWidth()));
    const int len = GetLength();
    if (a >= Offset(len))
        return len;
    for (int i = 0; i <= len; ++i) {
        // A boundary owns the space up to the middle of the character after it. With offsets 0,
        // 10, 22 a position of 4 answers 0, 5 to 15 answer 1, and 16 answers 2.
        const int half = i < len ? (Offset(i + 1) - Offset(i)) / 2 : kLastBoundaryHalf;
        if (a < Offset(i) + half)
            return i;
    }
    return len;
}

// ---- Editing ----

bool EditBox::CanEdit() const
{
    // This gates insertion only. BackSpace makes its own test, and DeleteMark makes none, so a new
    // caller of DeleteMark has to check first.
    return m_bEnable && !m_bReadOnly && !m_bEditMode;
}

void EditBox::Erase(int nFrom, int nCount)
{
    // Changes the text alone. Offsets, cursor and selection still describe the old text
    // afterwards, and the caller has to run CalRect.
    const int len = GetLength();
    if (nFrom < 0 || nFrom >= len || nCount <= 0)
        return;
    m_wstrEditText.erase(static_cast<size_t>(nFrom), static_cast<size_t>(std::min(nCount, len - nFrom)));
    m_bChanged = true;
}

bool EditBox::InsertText(int nPos, const wchar_t* pszText)
{
    // All checks come before the first change, so a refused insertion leaves cursor, text and
    // change flag as they were. The selection is not touched here; replacing it is up to
    // OnInputingResult.
    if (!CanEdit() || nPos < 0 || nPos > GetLength() || !pszText || !*pszText)
        return false;
    const size_t n = std::wcslen(pszText);
    m_nCursor = nPos;
    m_wstrEditText.insert(static_cast<size_t>(nPos), pszText, n);
    m_bChanged = true;
    // The layout must precede the scroll: RightScroll reads the offset of the new cursor position,
    // which exists only once the inserted characters are measured.
    CalRect();
    RightScroll(static_cast<int>(n));
    return true;
}

bool EditBox::InsertText(const wchar_t* pszText)
{
    return InsertText(m_nCursor, pszText);
}

bool EditBox::InsertUtf8(int nPos, const char* pszText, int nBytes)
{
    if (!CanEdit() || nPos < 0 || nPos > GetLength() || !pszText || nBytes <= 0)
        return false;
    unsigned short units[MAX_INSERT_CHARS];
    int nIn = nBytes;
    // Goes in as the room in units and comes back as the number of units written.
    int nOut = MAX_INSERT_CHARS;
    if (!vx::language::utf8_to_ucs2(pszText, &nIn, units, &nOut))
        return false;
    // Control characters and surrogates (characters beyond 16 bits) are left out.
    wchar_t text[MAX_INSERT_CHARS + 1];
    int n = 0;
    for (int i = 0; i < nOut; ++i) {
        const unsigned short u = units[i];
        if (u < 32 || (u >= 0xD800 && u <= 0xDFFF))
            continue;
        text[n++] = static_cast<wchar_t>(u);
    }
    // When nothing survived the filter the text is empty here and the wide InsertText answers
    // false. A line feed inside longer text is dropped the same way, so "a\nb" goes in as "ab".
    text[n] = L'\0';
    return InsertText(nPos, text);
}

bool EditBox::InsertText(int nPos, const char* pszText)
{
    if (!pszText)
        pszText = "";
    return InsertUtf8(nPos, pszText, static_cast<int>(std::strlen(pszText)));
}

bool EditBox::InsertText(const char* pszText)
{
    return InsertText(m_nCursor, pszText);
}

bool EditBox::InsertInt(int nValue)
{
    return InsertInt(0, nValue);
}

bool EditBox::InsertInt(int nPos, int nValue)
{
    char sz[32];
    // The number-only flag is not consulted on this way in; it filters keyboard text alone.
    std::snprintf(sz, sizeof(sz), "%d", nValue);
    return InsertText(nPos, sz);
}

bool EditBox::InsertFloat(float fValue)
{
    char sz[64];
    // The largest float has 39 digits before the point, so with sign, point and decimals both
    // float forms stay below 64 characters. 1.5 becomes "1.5000" here and "1.500000" in the form
    // with a position.
    std::snprintf(sz, sizeof(sz), "%.4f", static_cast<double>(fValue));
    return InsertText(m_nCursor, sz);
}

bool EditBox::InsertFloat(int nPos, float fValue)
{
    char sz[64];
    std::snprintf(sz, sizeof(sz), "%f", static_cast<double>(fValue));
    return InsertText(nPos, sz);
}

void EditBox::DeleteMark()
{
    if (m_nSelStart == m_nSelEnd)
        return;
    const int len = GetLength();
    // The selection may run either way and may be older than the text, so both ends are ordered
    // and clamped. Example: "abcdef" selected from 4 back to 1 gives from 1 and to 4, and "aef"
    // remains.
    const int from = std::max(0, std::min(std::min(m_nSelStart, m_nSelEnd), len));
    const int to = std::max(0, std::min(std::max(m_nSelStart, m_nSelEnd), len));
    // The cursor moves to the start of the selection before the erasure, while the offsets still
    // match the text the scroll is computed from.
    if (m_nCursor > from)
        LeftScroll(m_nCursor - from);
    else if (m_nCursor < from)
        RightScroll(from - m_nCursor);
    Erase(from, to - from);
    CalRect();
    m_nSelStart = m_nSelEnd = m_nCursor;
}

void EditBox::BackSpace()
{
    if (m_bReadOnly || !m_bEnable)
        return;
    // A selection is what gets erased; the character before it stays.
    if (m_nSelStart != m_nSelEnd) {
        DeleteMark();
        return;
    }
    if (m_nCursor <= 0)
        return;
    // Moving first makes the cursor the index of the character to erase.
    LeftScroll(1);
    const int c = m_nCursor;
    Erase(c, 1);
    // The offsets are still those from before the erasure.
    if (c > 4) {
        // Keeps some text visible before the cursor: when the boundary four characters back is
        // hidden, the view moves back by the width of those four. Example: characters 10 wide,
        // cursor at 8, scroll 50: boundary 4 lies at 40, so the scroll drops to 10.
        if (Offset(c - 4) < m_nScrollOffset)
            m_nScrollOffset = std::max(m_nScrollOffset - (Offset(c) - Offset(c - 4)), 0);
        else if (Offset(c) < InnerWidth())
            m_nScrollOffset = 0;
    } else {
        m_nScrollOffset = 0;
    }
    CalRect();
}

uint32_t EditBox::HintColor() const
{
    // Only the top byte, the opacity, is divided: 0xFF112233 becomes 0x55112233.
    return (m_dwTextColor & 0x00FFFFFFu) | (((m_dwTextColor >> 24) / 3u) << 24);
}

void EditBox::Clear()
{
    // Clearing an empty box is not a change, so TestChange stays quiet.
    if (!m_wstrEditText.empty())
        m_bChanged = true;
    m_wstrEditText.clear();
    m_nScrollOffset = 0;
    m_nCursor = 0;
    m_nSelStart = m_nSelEnd = 0;
    CalRect();
}

void EditBox::Begin()
{
    m_nScrollOffset = 0;
    m_nCursor = 0;
    m_nSelStart = m_nSelEnd = 0;
    CalRect();
}

void EditBox::End()
{
    m_nCursor = GetLength();
    m_nScrollOffset = std::max(Offset(m_nCursor) - InnerWidth(), 0);
}

void EditBox::SelectAll()
{
    // The cursor stays where it is; an empty box gets 0 to 0, which counts as no selection.
    m_nSelStart = 0;
    m_nSelEnd = GetLength();
}

void EditBox::SetPassword(bool bPassword)
{
    m_bPassword = bPassword;
    CalRect();
}

bool EditBox::TestEnter()
{
    const bool b = m_bEnter;
    m_bEnter = false;
    return b;
}

bool EditBox::TestChange()
{
    const bool b = m_bChanged;
    m_bChanged = false;
    return b;
}

// ---- Reading the text ----

const char* EditBox::GetEditTextUTF8()
{
    // A character may need two units, hence twice the character limit.
    unsigned short units[2 * MAX_UTF8_CHARS];
    int nUnits = ToUnits(m_wstrEditText, MAX_UTF8_CHARS, units);
    char buf[UI_SHARED_BUFFER_SIZE];
    int nBytes = static_cast<int>(sizeof(buf));
    // The result is copied into the box's own string, so a later use of g_buffer does not disturb
    // it. A failed conversion answers an empty text.
    if (vx::language::ucs2_to_utf8(units, &nUnits, buf, &nBytes))
        m_strUTF8.assign(buf, static_cast<size_t>(nBytes));
    else
        m_strUTF8.clear();
    return m_strUTF8.c_str();
}

int EditBox::GetEditTextByInt()
{
    return vx::math::str2int32(m_wstrEditText.c_str());
}

float EditBox::GetEditTextByFloat()
{
    return vx::math::str2float(m_wstrEditText.c_str());
}

const char* EditBox::GetContentText()
{
    if (m_bPassword) {
        // One star per character up to the limit, so the mask shows the length but no character of
        // the text.
        const size_t n = std::min(m_wstrEditText.size(), static_cast<size_t>(MAX_CONTENT_CHARS));
        std::memset(g_buffer, '*', n);
        g_buffer[n] = '\0';
        return g_buffer;
    }
    unsigned short units[2 * MAX_CONTENT_CHARS];
    int nUnits = ToUnits(m_wstrEditText, MAX_CONTENT_CHARS, units);
    // One byte is held back for the terminator written below.
    int nBytes = static_cast<int>(sizeof(g_buffer)) - 1;
    if (!vx::language::ucs2_to_utf8(units, &nUnits, g_buffer, &nBytes))
        nBytes = 0;
    g_buffer[nBytes] = '\0';
    return g_buffer;
}

// ---- Keyboard ----

void EditBox::OnInputingResult(const char* pszText, int nLength)
{
    if (!pszText || nLength <= 0 || !IsVisible())
        return;
    // Tested before CanEdit, so a visible box that is read only or disabled still reports the
    // enter key.
    if (nLength == 1 && pszText[0] == '\n') {
        m_bEnter = true;
        return;
    }
    // A box that takes no input keeps its selection too.
    if (!CanEdit())
        return;
    if (m_bNumberOnly) {
        // Only the first byte is looked at, which suits a keyboard that sends one character at a
        // time.
        const char c = pszText[0];
        if (!(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')))
            return;
    }
    // DeleteMark leaves the cursor at the start of the erased part, so the new text lands in its
    // place.
    if (m_nSelStart != m_nSelEnd)
        DeleteMark();
    InsertUtf8(m_nCursor, pszText, nLength);
    m_nSelStart = m_nSelEnd = m_nCursor;
}

void EditBox::OnDeleteBackward()
{
    BackSpace();
}

// ---- Touches ----

bool EditBox::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchBegan(pTouch, pEvent);
    // The touch point is only fresh when the window took the touch.
    if (IsUsable() && m_ptTouch.x >= m_rect.left && m_ptTouch.x <= m_rect.right && m_ptTouch.y >= m_rect.top &&
        m_ptTouch.y <= m_rect.bottom) {
        m_nCursor = GetCursorPos(m_ptTouch.x);
        // Both ends start on the cursor, which is an empty selection until the finger moves. The
        // touch time set below starts the long-press timer that Render reads; 0 means no touch is
        // timed.
        m_nSelStart = m_nSelEnd = m_nCursor;
        m_bSelecting = true;
        m_dwTouchTime = vx::time::GetCurTime();
    }
    return bResult;
}

bool EditBox::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchMoved(pTouch, pEvent);
    if (!IsUsable())
        return true;
    if (m_bReadOnly && !m_bSelecting)
        return true;
    const int nPos = GetCursorPos(m_ptTouch.x);
    // A drag that did not begin inside the box starts its selection at the first position it
    // reaches.
    if (!m_bSelecting) {
        m_nSelStart = nPos;
        m_bSelecting = true;
    }
    m_nCursor = nPos;
    m_nSelEnd = nPos;
    const int nCursorX = Offset(m_nCursor);
    // Scrolls just far enough to bring the cursor to the nearer edge. With an inner width of 100,
    // scroll 50 and the cursor at 20 the scroll becomes 20; with scroll 0 and the cursor at 130 it
    // becomes 30.
    if (nCursorX < m_nScrollOffset)
        m_nScrollOffset = std::max(nCursorX, 0);
    const int over = nCursorX - (m_nScrollOffset + InnerWidth());
    if (over > 0)
        m_nScrollOffset += over;
    return true;
}

bool EditBox::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchEnded(pTouch, pEvent);
    m_bSelecting = false;
    // A short touch stops the timer. After a long one it keeps running, so the "Paste" label
    // outlasts the finger until Render ends it.
    if (m_dwTouchTime != 0 && vx::time::GetCurTime() - m_dwTouchTime < kLongPressMs)
        m_dwTouchTime = 0;
    return true;
}

bool EditBox::TouchCancelled(cc::CCTouch* /*pTouch*/, cc::CCEvent* /*pEvent*/)
{
    cc::CCLog("EditBox TouchCancelled\n");
    Manager::GetInstance()->detachWithIME();
    m_bDragging = false;
    m_byResizeEdge = 0;
    return true;
}

// ---- Drawing ----

void EditBox::Render()
{
    if (!IsVisible())
        return;
    if (!m_bActive) {
        // A box that lost the focus drops its selection at the next drawing, not at the moment of
        // the switch.
        m_nSelStart = m_nSelEnd = m_nCursor;
        m_bSelecting = false;
    }

    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    if (pSet) {
        vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
        // The run start picks nine consecutive entries, so each run must keep the piece order
        // DrawNinePiece expects.
        DrawNinePiece(pSet, m_rect, &m_wImageRect[m_bEnable ? RUN_FRAME : RUN_FRAME_DISABLE],
                      (m_dwStyle & HWS_TILE) != 0, kPieceTint, NINE_PIECE_TRUNC_ALL, true);
        vx::graphics::EndUIQuad(false);
    }

    TypeFont* pFont = GetControlFont(m_dwFontID);
    if (pFont) {
        const int nFontSize = pFont->GetFontSize();
        const float L = m_rect.left;
        const float T = m_rect.top;
        const float H = m_rect.bottom - m_rect.top;
        const int cw = BorderWidth();
        const int nInner = static_cast<int>(m_rect.right - m_rect.left) - 2 * cw;
        const float fTextX = L + static_cast<float>(cw);
        // Centres the line in whole points: a height of 40 and font size 24 put it 8 above T.
        const float fTextY = T + static_cast<float>((static_cast<int>(H) - nFontSize) >> 1);
        const uint32_t dwNow = vx::time::GetCurTime();

        if (m_wstrEditText.empty() && !m_strHint.empty()) {
            pFont->BeginRenderText();
            pFont->RenderText(fTextX, fTextY, m_strHint.c_str(), HintColor(), 1.0f);
            pFont->EndRenderText();
        }
        if (!m_wstrShowText.empty()) {
            // The clip is in text coordinates, not screen ones: scroll 30 and an inner width of
            // 100 give 30 to 130. The font draws the first visible part at fTextX and reads only
            // left and right.
            const RECTF clip = {static_cast<float>(m_nScrollOffset), static_cast<float>(m_nScrollOffset + nInner),
                                0.0f, 0.0f};
            pFont->BeginRenderText();
            pFont->RenderText(fTextX, fTextY, m_wstrShowText.c_str(), clip, m_dwTextColor);
            pFont->EndRenderText();
        }

        if (m_bActive) {
            if (m_nSelStart != m_nSelEnd) {
                const int lo = std::min(m_nSelStart, m_nSelEnd);
                const int hi = std::max(m_nSelStart, m_nSelEnd);
                // The bar is cut to the visible part. With scroll 30 and an inner width of 100, a
                // selection from offset 20 to 150 is drawn from 0 to 100.
                const float x0 = fTextX + static_cast<float>(std::max(Offset(lo) - m_nScrollOffset, 0));
                const float x1 = fTextX + static_cast<float>(std::min(nInner, Offset(hi) - m_nScrollOffset));
                vx::graphics::RenderSolidQuad(x0, fTextY, x1 - x0, static_cast<float>(nFontSize + 2),
                                              SELECTION_COLOR);
            }
            // Each cycle is hidden first, then shown: with the default times the cursor appears
            // after 500 ms and a new cycle starts after 1000. The unsigned difference also holds
            // when the clock wraps.
            const uint32_t dwBlink = dwNow - m_dwBlinkStart;
            if (pSet && dwBlink > static_cast<uint32_t>(m_dwCursorHideTime)) {
                RECTF src = {0.0f, 0.0f, 0.0f, 0.0f};
                pSet->GetRect(m_wImageRect[PIECE_CURSOR], &src);
                vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
                vx::graphics::SendUIQuadToCache(fTextX + static_cast<float>(Offset(m_nCursor) - m_nScrollOffset),
                                                fTextY, &src, kPieceTint);
                vx::graphics::EndUIQuad(false);
            }
            if (dwBlink > static_cast<uint32_t>(m_dwCursorHideTime + m_dwCursorShowTime))
                m_dwBlinkStart = dwNow;
        }

        if ((m_dwStyle & HWS_EBS_TITLE) && !m_strText.empty()) {
            const float s = m_fTextScale;
            const float fWidth = pFont->GetWidthFromString(m_strText.c_str());
            // The title ends at the box's left edge: with L at 200 and a scaled width of 61 it
            // starts at 139.
            const float x = static_cast<float>(static_cast<int>(L - static_cast<float>(static_cast<int>(fWidth * s))));
            const float y = static_cast<float>(
                static_cast<int>(T + (H - static_cast<float>(static_cast<int>(static_cast<float>(nFontSize) * s))) *
                                         0.5f));
            RenderControlText(pFont, x, y, m_strText.c_str(), m_dwTextColor, m_dwTextColorShadow,
                              (m_dwStyle & HWS_TEXTOUTLINE) != 0, s);
        }

        if (m_dwTouchTime != 0) {
            const uint32_t dwHeld = dwNow - m_dwTouchTime;
            // Becomes true at 5000 ms, exactly when TouchEnded stops treating the touch as short.
            // After the second limit the timer is cleared, which removes the label.
            if (dwHeld > PASTE_SHOW_MS) {
                pFont->BeginRenderText();
                pFont->RenderText(L, T - static_cast<float>(nFontSize), "Paste", PASTE_COLOR, 1.0f);
                pFont->EndRenderText();
            }
            if (dwHeld > PASTE_HIDE_MS)
                m_dwTouchTime = 0;
        }
    }

    Control::Render();
}

}  // namespace ui
}  // namespace vx
