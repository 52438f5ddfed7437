/*
 * Lays out, draws and scrolls a multi-line rich-text box whose links can be touched. SetText
 * stores the text in m_wstrText, ApplyText has Refeash parse it into runs grouped by line and
 * derives the scroll range, and DrawLines walks those runs at drawing time. The touch handlers do
 * not look for links themselves: DrawLines tests the touch point against the runs it draws, so
 * IsOnLinkText has an answer only after a drawing. Coordinates grow upward, which makes
 * m_rect.bottom the upper edge of the box on screen.
 */
#include "vxUI/vxTextEx.h"

#include <algorithm>
#include <cstring>

#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxRichText.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace vx {
namespace ui {

namespace {

inline int Trunc(float f)
{
    return vx::math::MathFloatToInt(f);
}

// A run's characters (at most nMax) as a terminated string in pBuf, which
// holds nMax + 1 characters. Answers the characters copied.
int CopyRun(const RichText::tagRichTextNode* pRun, int nMax, wchar_t* pBuf)
{
    // With length 10 and nMax 4, four characters are copied and pBuf[4] gets the terminator; a
    // negative length or a missing text gives an empty string.
    int n = std::min(pRun->length, nMax);
    if (n < 0 || !pRun->text)
        n = 0;
    if (n > 0)
        std::memcpy(pBuf, pRun->text, static_cast<size_t>(n) * sizeof(wchar_t));
    pBuf[n] = L'\0';
    return n;
}

}  // namespace

// The layout object is made here and lives until the destructor, so ApplyText reads it without a
// test. The scroll bar waits for Create, which is why the other methods check m_pScrollBar first.
TextEx::TextEx()
    : m_nLines(1),
      m_nLineWidthLimit(0),
      m_nLineHeight(16),
      m_nDrawX(0),
      m_nDrawY(0),
      m_pRichText(new RichText()),
      m_bOnLink(false),
      m_pScrollBar(nullptr),
      m_bShowUnderLine(true),
      m_bTextFadeOut(false),
      m_fFadeSpeed(0.0f),
      m_dwFadeStart(0),
      m_bTouchLive(false),
      m_bTouchReleased(false),
      m_bLinkReported(false)
{
    m_eType = CONTROL_TEXTEX;
    std::memset(m_wImageRect, 0, sizeof(m_wImageRect));
}

TextEx::~TextEx()
{
    delete m_pRichText;
    m_pRichText = nullptr;
    if (m_pScrollBar) {
        m_pScrollBar->Destroy();
        delete m_pScrollBar;
        m_pScrollBar = nullptr;
    }
}

void TextEx::Destroy() {}

// The steps build on one another: the border width needs the frame pieces, and the closing SetText
// needs the wrapping width, the scroll bar and the line height to be ready.
bool TextEx::Create(tinyxml2::XMLElement* pElement)
{
    if (!Control::Create(pElement))
        return false;
    // The frame run has the list box's (and the static's) nine names.
    QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstStaticImageRect,
                TEXTEX_IMAGE_RECT_COUNT, m_wImageRect);
    RecalcLineWidthLimit();

    if (!m_pScrollBar)
        m_pScrollBar = CreateInnerScrollbar();
    m_pScrollBar->SetMaxPos(0);
    m_pScrollBar->SetPos(0);
    m_pScrollBar->ShowWindow(false);

    // Four units of spacing are added before scaling: font size 20 at scale 1.5 gives (20 + 4) *
    // 1.5 = 36.
    TypeFont* pFont = GetControlFont(m_dwFontID);
    if (pFont)
        m_nLineHeight = Trunc(static_cast<float>(pFont->GetFontSize() + 4) * m_fTextScale);
    else
        m_nLineHeight = Trunc(16.0f * m_fTextScale);

    SetText(m_strText.c_str());
    return true;
}

// Piece indices are looked up by name in one image set, so a new set needs a new lookup under the
// same name. The name is copied first so that the setter is not handed a pointer into the member.
void TextEx::SetImageSetID(short nID)
{
    Window::SetImageSetID(nID);
    const std::string strName = m_strImageRect;
    SetImageRect(strName.c_str());
}

void TextEx::SetImageRect(const char* pszName)
{
    Window::SetImageRect(pszName);
    if (m_bImageValid)
        QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstStaticImageRect,
                    TEXTEX_IMAGE_RECT_COUNT, m_wImageRect);
}

void TextEx::SetRect(const RECTF* pRect)
{
    Window::SetRect(pRect);
    RecalcLineWidthLimit();
}

int TextEx::PtInRectF(const cc::CCPoint* pPoint)
{
    if (!m_bEditMode)
        return 0;
    const int r = Window::PtInRectF(pPoint);
    // The bar stands beyond the right edge of the box, so a point on it fails the window's test
    // and has to be put to the bar.
    if (r == 0 && IsVisible() && m_pScrollBar)
        return m_pScrollBar->PtInRectF(pPoint);
    return r;
}

int TextEx::GetBorderWidth()
{
    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    int nWidth = 0;
    if (m_bImageValid)
        PieceSize(pSet, m_wImageRect[PIECE_TOPLEFT], &nWidth, nullptr);
    return nWidth;
}

int TextEx::GetBorderHeight()
{
    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    int nHeight = 0;
    if (m_bImageValid)
        PieceSize(pSet, m_wImageRect[PIECE_TOPLEFT], nullptr, &nHeight);
    return nHeight;
}

// The frame takes its width off both sides: 200 wide with a border of 8 leaves 184. A new limit
// shows only once the text is laid out again.
void TextEx::RecalcLineWidthLimit()
{
    const float W = m_rect.right - m_rect.left;
    if (m_bImageValid)
        m_nLineWidthLimit = Trunc(W - static_cast<float>(2 * GetBorderWidth()));
    else
        m_nLineWidthLimit = Trunc(W);
}

// ---- Text ----

float TextEx::GetWidth() const
{
    return m_pRichText && m_pRichText->GetWidth() > 0 ? static_cast<float>(m_pRichText->GetWidth())
                                                       : m_rect.right - m_rect.left;
}

float TextEx::GetHeight() const
{
    return m_pRichText && m_pRichText->GetHeight() > 0 ? static_cast<float>(m_pRichText->GetHeight())
                                                        : m_rect.bottom - m_rect.top;
}

void TextEx::SetWindowText(const char* pszUtf8)
{
    Window::SetWindowText(pszUtf8);
    SetText(m_strText.c_str());
}

void TextEx::SetText(const char* pszUtf8)
{
    if (!pszUtf8)
        return;
    unsigned short units[MAX_TEXT_CHARS + 1];
    int nIn = static_cast<int>(std::strlen(pszUtf8));
    int nOut = MAX_TEXT_CHARS + 1;
    if (!vx::language::utf8_to_ucs2(pszUtf8, &nIn, units, &nOut))
        return;
    // A conversion that fills the whole buffer counts 1,024 units; cutting it to 1,023 leaves room
    // for a terminator when DrawLines copies a run into a buffer of the same size.
    nOut = std::min(nOut, MAX_TEXT_CHARS);
    m_wstrText.assign(units, units + nOut);
    ApplyText();
}

void TextEx::SetText(const wchar_t* pszText)
{
    if (!pszText)
        return;
    // The box's own text, as GetText gives it, is not copied onto itself but is still laid out, so
    // passing it in re-wraps the text after a change of width.
    if (pszText != m_wstrText.c_str())
        m_wstrText = pszText;
    ApplyText();
}

void TextEx::Refeash()
{
    if (!m_pRichText)
        return;
    // The font is enough for the layout (lines, scroll range); icons need the
    // image set and take no room without it.
    TypeFont* pFont = GetControlFont(m_dwFontID);
    if (!pFont) {
        m_pRichText->Clean();
        return;
    }
    m_pRichText->ParseTaggedText(m_wstrText, m_nLineWidthLimit, m_nLineHeight, pFont,
                                 GetControlImageSet(m_sImageSetID), m_dwTextColor, m_fTextScale);
}

// The layout comes first because the line count and the scroll range are both read from it. The
// count is at least 1, even for an empty text, and is set whether or not there is a bar.
void TextEx::ApplyText()
{
    Refeash();
    const RichText::LineMap& lines = m_pRichText->GetLineMap();
    m_nLines = std::max(1, static_cast<int>(lines.size()));
    if (!m_pScrollBar)
        return;

    m_pScrollBar->SetPos(0);
    m_pScrollBar->SetMaxPos(0);
    m_pScrollBar->ShowWindow(false);

    const int H = Trunc(m_rect.bottom - m_rect.top);
    const int nInner = m_bImageValid ? H - 2 * GetBorderHeight() : H;
    int nOver = 0;
    // Each line that ends below the inner height adds one scroll step. With an inner height of 50,
    // a line height of 20 and lines at 0, 20, 40 and 60, the ends are 20, 40, 60 and 80: two lines
    // are over, and scrolling by two lines brings the last into view.
    for (const auto& line : lines) {
        if (line.second && line.second->y + m_nLineHeight > nInner)
            ++nOver;
    }
    if (nOver >= 1) {
        m_pScrollBar->SetMaxPos(nOver);
        const RECTF rc = {m_rect.right, m_rect.right + static_cast<float>(SCROLLBAR_WIDTH), m_rect.top,
                          m_rect.bottom};
        m_pScrollBar->SetRect(&rc);
        m_pScrollBar->ShowWindow(true);
    }
}

// Just the rate and the start time are stored. DrawLines works out the number of characters from
// the clock, so the speed does not depend on how often the box is drawn.
void TextEx::BeginTextFadeOut(float fRate)
{
    m_bTextFadeOut = true;
    // Characters a second: none for NaN or below 0, every one at once past
    // MAX_FADE_RATE (an infinity included).
    m_fFadeSpeed = !(fRate > 0.0f) ? 0.0f : (fRate > MAX_FADE_RATE ? MAX_FADE_RATE : fRate);
    m_dwFadeStart = vx::time::GetCurTime();
}

// ---- Touches and links ----

bool TextEx::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchBegan(pTouch, pEvent);
    // The window base records the point only for a box that takes touches.
    if (IsUsable()) {
        // A release still waiting for its drawing is dropped here, or that drawing would end the
        // new touch. The new touch may also report a link again.
        m_bTouchLive = true;
        m_bTouchReleased = false;
        m_bLinkReported = false;
    }
    return bResult;
}

bool TextEx::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchMoved(pTouch, pEvent);
    RecalcLineWidthLimit();
    // ApplyText sets the bar back to 0 and may hide it, so its state is read beforehand. The
    // position is restored up to the new maximum: 5 with a maximum of 3 becomes 3.
    const int nPos = m_pScrollBar ? m_pScrollBar->GetPos() : 0;
    const bool bShown = m_pScrollBar && m_pScrollBar->IsVisible();
    ApplyText();
    if (bShown && m_pScrollBar->IsVisible())
        m_pScrollBar->SetPos(std::min(nPos, m_pScrollBar->GetMaxPos()));
    return bResult;
}

bool TextEx::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchEnded(pTouch, pEvent);
    // The touch stays live until the next drawing, so a tap that begins and ends between two
    // drawings can still hit a link. TouchCancelled drops both flags at once and gives no such
    // chance.
    if (m_bTouchLive)
        m_bTouchReleased = true;
    return bResult;
}

bool TextEx::TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchCancelled(pTouch, pEvent);
    m_bTouchLive = false;
    m_bTouchReleased = false;
    return bResult;
}

// m_bOnLink describes the last drawing, and DrawLines clears it together with the target and the
// label when it starts. Ask after a drawing and read both strings before the next one. A finger
// held on a link gives a single true, since the report flag is cleared only by TouchBegan.
bool TextEx::IsOnLinkText()
{
    if (!m_bOnLink || m_bLinkReported)
        return false;
    m_bLinkReported = true;
    return true;
}

// The text at pTarget runs on into the markup, so the end of the target has to be found here. From
// "shop>Buy <B>now</B></A>" the target is "shop" and the label "Buy now". Without a '>' everything
// becomes the target and the label stays empty.
void TextEx::CaptureLink(const wchar_t* pTarget)
{
    m_wstrLinkTarget.clear();
    m_wstrLinkLabel.clear();
    if (!pTarget)
        return;
    const wchar_t* p = pTarget;
    while (*p && *p != L'>')
        m_wstrLinkTarget.push_back(*p++);
    if (*p != L'>')
        return;
    ++p;
    // The label runs to the closing tag; tags inside it are left out.
    while (*p && !(p[0] == L'<' && p[1] == L'/' && p[2] == L'A')) {
        if (*p == L'<') {
            while (*p && *p != L'>')
                ++p;
            if (*p)
                ++p;
            continue;
        }
        m_wstrLinkLabel.push_back(*p++);
    }
}

// ---- Drawing ----

void TextEx::DrawBg()
{
    if (!m_bImageValid)
        return;
    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    if (!pSet)
        return;
    const bool bTile = (m_dwStyle & HWS_TILE) != 0;
    const bool bOpaqueFill = (m_dwStyle & HWS_FRAMEFILL_OPAQUE) != 0;
    const unsigned int hTexture = pSet->GetImageTexture();

    vx::graphics::BeginUIQuad(hTexture, false);
    float cw = 0.0f;
    float ch = 0.0f;
    DrawNinePiece(pSet, m_rect, m_wImageRect, bTile, m_dwBgImageColor, NINE_PIECE_TRUNC_ALL, !bOpaqueFill, &cw,
                  &ch);
    vx::graphics::EndUIQuad(false);

    // The fill goes out in a second batch under its own blend mode, so the frame's batch is ended
    // first. It is inset by the corner size that DrawNinePiece answered: 200 wide with corners of
    // 10 gives a fill 180 wide, starting 10 in.
    if (bOpaqueFill) {
        RECTF src = {0.0f, 0.0f, 0.0f, 0.0f};
        pSet->GetRect(m_wImageRect[PIECE_FILL], &src);
        const int L = Trunc(m_rect.left);
        const int T = Trunc(m_rect.top);
        const int W = Trunc(m_rect.right - m_rect.left);
        const int H = Trunc(m_rect.bottom - m_rect.top);
        const float x = static_cast<float>(Trunc(static_cast<float>(L) + cw));
        const float y = static_cast<float>(Trunc(static_cast<float>(T) + ch));
        const float w = static_cast<float>(W) - 2.0f * cw;
        const float h = static_cast<float>(H) - 2.0f * ch;
        vx::graphics::BeginSelfAlphaBlendMode(1, 0);
        vx::graphics::BeginUIQuad(hTexture, false);
        if (bTile)
            vx::graphics::SendUIQuadToCacheTile(x, y, w, h, &src, m_dwBgImageColor);
        else
            vx::graphics::SendUIQuadToCache(x, y, w, h, &src, m_dwBgImageColor);
        vx::graphics::EndUIQuad(false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
}

void TextEx::Render()
{
    if (!IsVisible())
        return;
    Control::Render();
    DrawBg();
    DrawLines(false, 0.0f, 0.0f);
}

void TextEx::Render(float x, float y)
{
    DrawBg();
    DrawLines(true, x, y);
}

void TextEx::DrawLines(bool bAtPoint, float fX, float fY)
{
    const float L = m_rect.left;
    const float R = m_rect.right;
    const float T = m_rect.top;
    const float B = m_rect.bottom;
    const float W = R - L;
    const float H = B - T;
    m_nDrawX = bAtPoint ? Trunc(fX) : Trunc(L);
    m_nDrawY = bAtPoint ? Trunc(fY) : Trunc(T);
    m_bOnLink = false;
    m_wstrLinkTarget.clear();
    m_wstrLinkLabel.clear();

    TypeFont* pFont = GetControlFont(m_dwFontID);
    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    if (!pFont || !pSet || !m_pRichText) {
        // A drawing cut short still uses up a released touch; otherwise its old point would be
        // tested once the font and the images are there.
        if (m_bTouchReleased)
            m_bTouchLive = m_bTouchReleased = false;
        return;
    }

    const float s = m_fTextScale;
    const float fFontSize = static_cast<float>(pFont->GetFontSize());
    const int bw = GetBorderWidth();
    const int bh = GetBorderHeight();
    const int nInner = m_bImageValid ? Trunc(H) - 2 * bh : Trunc(H);
    const int nBound = bAtPoint ? FREE_LINE_BOUND : nInner;
    const int ix = m_byHorAlign == ALIGN_HOR_CENTER ? 0 : bw;
    const int iy = m_byVerAlign == ALIGN_VER_CENTER ? 0 : bh;
    const RichText::LineMap& lines = m_pRichText->GetLineMap();
    const int nLayoutLines = static_cast<int>(lines.size());
    const int nFirst = (m_pScrollBar && m_pScrollBar->IsVisible()) ? m_pScrollBar->GetPos() : 0;
    const uint32_t dwImageTexture = pSet->GetImageTexture();

    // Characters the reveal allows so far; every icon counts one.
    long long nAllowed = -1;
    // Without a reveal nAllowed stays -1, which means no limit. At 20 characters a second, 1,500
    // ms allow 30. The unsigned difference stays right when the clock wraps past zero, and the cap
    // of 1e15 keeps the cast in range.
    if (m_bTextFadeOut) {
        const uint32_t dwElapsed = vx::time::GetCurTime() - m_dwFadeStart;
        const double fAllowed = static_cast<double>(m_fFadeSpeed) * dwElapsed / 1000.0;
        // The rate is held (BeginTextFadeOut); a NaN still reveals nothing.
        nAllowed = fAllowed > 0.0 ? static_cast<long long>(std::min(fAllowed, 1e15)) : 0;
    }
    long long nShown = 0;
    long long nDrawnChars = 0;
    bool bStopped = false;

    if (m_dwStyle & HWS_TEXTOUTLINE)
        m_dwTextColorShadow = 0;

    wchar_t buf[MAX_TEXT_CHARS + 1];
    int nLineOffset = 0;
    pFont->BeginRenderText();
    for (const auto& line : lines) {
        const RichText::tagRichTextNode* pFirstRun = line.second;
        if (!pFirstRun)
            continue;
        if (line.first < nFirst) {
            // The last skipped line sets the shift for the lines after it. With a line height of
            // 20 and skipped lines at 0 and 20, it ends as -(20 + 20) = -40, so the line at 40 is
            // measured against the bound and drawn as if it stood at 0.
            nLineOffset = -(m_nLineHeight + pFirstRun->y);
            continue;
        }
        if (m_nLineHeight + pFirstRun->y + nLineOffset > nBound)
            continue;

        // The width is measured before anything is drawn because right and centred alignment need
        // the whole line to find its left end.
        int nLineWidth = 0;
        for (const RichText::tagRichTextNode* pRun = pFirstRun; pRun; pRun = pRun->next) {
            if (pRun->image) {
                nLineWidth += Trunc(pRun->imageRect.right - pRun->imageRect.left);
            } else if (pRun->length > 0) {
                CopyRun(pRun, MAX_TEXT_CHARS, buf);
                nLineWidth += Trunc(pFont->GetWidthFromString(buf) * s);
            }
        }

        int nOriginX;
        int nOriginY;
        if (bAtPoint) {
            nOriginX = Trunc(fX);
            nOriginY = Trunc(fY - static_cast<float>(m_nLineHeight));
        } else {
            if (m_byHorAlign == ALIGN_HOR_RIGHT)
                nOriginX = Trunc(R - static_cast<float>(nLineWidth));
            else if (m_byHorAlign == ALIGN_HOR_CENTER && nLayoutLines == 1)
                nOriginX = Trunc(L + W / 2.0f - static_cast<float>(nLineWidth) / 2.0f);
            else
                nOriginX = Trunc(L);
            // The origin is where the first line's text is drawn, one scaled font size under its
            // top. Centred, with B and H both 100, two lines of 20 and a font of 16 at scale 1, it
            // is 100 - (100 - 40) / 2 - 16 = 54.
            if (m_byVerAlign == ALIGN_VER_TOP)
                nOriginY = Trunc(B - fFontSize * s);
            else if (m_byVerAlign == ALIGN_VER_BOTTOM)
                nOriginY = Trunc(T);
            else
                nOriginY = Trunc(B - (H - static_cast<float>(nLayoutLines * m_nLineHeight)) / 2.0f - fFontSize * s);
        }

        for (const RichText::tagRichTextNode* pRun = pFirstRun; pRun; pRun = pRun->next) {
            const int nChars = pRun->image ? 1 : std::max(pRun->length, 0);
            // Counting goes on after the reveal has stopped, because the end of the reveal is
            // judged against the full number of characters in the lines that fit.
            nDrawnChars += nChars;
            if (bStopped)
                continue;
            const float x = static_cast<float>(nOriginX + ix + pRun->x);
            // The line offset moves scrolled lines up by the lines skipped.
            const float y = static_cast<float>(nOriginY - nLineOffset - iy - pRun->y);

            if (pRun->image) {
                if (nAllowed >= 0 && nShown + 1 > nAllowed) {
                    bStopped = true;
                    continue;
                }
                ++nShown;
                // An icon's run holds the x of its right edge, so the width is taken off. The text
                // batch is closed around the quad and opened again for the runs that follow.
                const float fImageW = pRun->imageRect.right - pRun->imageRect.left;
                pFont->EndRenderText();
                vx::graphics::BeginUIQuad(dwImageTexture, false);
                vx::graphics::SendUIQuadToCache(x - fImageW, y, &pRun->imageRect, pRun->imageColor);
                vx::graphics::EndUIQuad(false);
                pFont->BeginRenderText();
                continue;
            }

            int nTake = nChars;
            // The run that crosses the limit is cut: with 30 allowed and 25 shown, a run of 10
            // draws 5 characters and stops the reveal there.
            if (nAllowed >= 0 && nShown + nTake > nAllowed) {
                nTake = static_cast<int>(nAllowed - nShown);
                bStopped = true;
            }
            nShown += nTake;
            if (nTake <= 0)
                continue;
            CopyRun(pRun, nTake, buf);
            pFont->RenderText(x, y, buf, pRun->color, s);
            if (pRun->bold)
                pFont->RenderText(x + 1.0f, y, buf, pRun->color, s);
            // Measured from the characters actually copied, so an underline grows with the text
            // during a reveal.
            const float fRunWidth = static_cast<float>(Trunc(pFont->GetWidthFromString(buf) * s));
            if (pRun->underline) {
                pFont->EndRenderText();
                if (m_bShowUnderLine)
                    vx::graphics::RenderLine(kmVec2{x, y}, kmVec2{x + fRunWidth, y}, pRun->color);
                pFont->BeginRenderText();
            }

            const RichText::tagAnchor* pLink = pRun->link;
            // Runs held back by the reveal do not get here, so a link cannot be hit before some of
            // it shows. If several runs pass the test, the last one drawn gives the target and the
            // label.
            if (pLink && m_bTouchLive && pLink->yEnd != 0) {
                // The segment's box where it is drawn: its line band from the
                // glyph tops down to the next line.
                const float fLeft = static_cast<float>(nOriginX + ix + pLink->x);
                const float fRight = static_cast<float>(nOriginX + ix + pLink->xEnd);
                const float fTop = static_cast<float>(nOriginY - nLineOffset - iy - pLink->y) + fFontSize * s;
                const float fBottom = fTop - static_cast<float>(pLink->yEnd - pLink->y);
                const float px = m_ptTouch.x;
                const float py = m_ptTouch.y;
                if (px > fLeft && px < fRight && py > fBottom && py < fTop) {
                    pFont->EndRenderText();
                    if (m_bShowUnderLine)
                        vx::graphics::RenderLine(kmVec2{x, y}, kmVec2{x + fRunWidth, y}, pRun->color);
                    pFont->BeginRenderText();
                    // Highlight: the text again one unit to the right, in the run's colour.
                    pFont->RenderText(x + 1.0f, y, buf, pRun->color, s);
                    m_bOnLink = true;
                    CaptureLink(pLink->target);
                }
            }
        }
    }
    pFont->EndRenderText();

    // Later drawings then skip the limit altogether. Lines outside the visible range were not
    // counted, so they do not hold the reveal open.
    if (m_bTextFadeOut && nAllowed >= nDrawnChars)
        m_bTextFadeOut = false;
    // A released touch counted for this one drawing.
    if (m_bTouchReleased)
        m_bTouchLive = m_bTouchReleased = false;
}

}  // namespace ui
}  // namespace vx
