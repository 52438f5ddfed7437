/*
 * Shows a position from 0 to a maximum as a thumb on a track, and turns touches back into
 * positions. The only record of the position is the thumb's pixel offset: SetPos writes it, GetPos
 * derives the number from it, and touches change it directly. CalcRect derives thumb and track
 * length from the bar's rectangle and the maximum and keeps the offset inside the track, so it
 * must follow a change to either. An owner polls IsSliding to learn that a touch moved the thumb,
 * then reads GetPos.
 */
#include "vxUI/vxScrollbar.h"

#include <tinyxml2.h>

#include <algorithm>

#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxStatic.h"

namespace vx {
namespace ui {

// Five groups of nine names: frame, thumb, pushed thumb, disabled frame, disabled thumb. Render
// selects a group by its RUN_ offset, so the order must match those constants. Frame groups begin
// with the fill, thumb groups with the corners, which is why ThumbToNinePiece exists.
const char* const szConstScrollbarImageRect[SCROLLBAR_IMAGE_RECT_COUNT] = {
    "FrameFill",          "FrameLeft",           "FrameRight",             "FrameTop",
    "FrameBottom",        "FrameTopLeft",        "FrameTopRight",          "FrameBottomLeft",
    "FrameBottomRight",   "TickTopLeft",         "TickTopRight",           "TickBottomLeft",
    "TickBottomRight",    "TickLeft",            "TickRight",              "TickTop",
    "TickBottom",         "TickFill",            "TickPushTopLeft",        "TickPushTopRight",
    "TickPushBottomLeft", "TickPushBottomRight", "TickPushLeft",           "TickPushRight",
    "TickPushTop",        "TickPushBottom",      "TickPushFill",           "FrameDisableFill",
    "FrameDisableLeft",   "FrameDisableRight",   "FrameDisableTop",        "FrameDisableBottom",
    "FrameDisableTopLeft", "FrameDisableTopRight", "FrameDisableBottomLeft", "FrameDisableBottomRight",
    "TickDisableTopLeft", "TickDisableTopRight", "TickDisableBottomLeft",  "TickDisableBottomRight",
    "TickDisableLeft",    "TickDisableRight",    "TickDisableTop",         "TickDisableBottom",
    "TickDisableFill",
};

namespace {

const int MIN_THUMB_SIZE = 16;

// Toward zero, saturating; NaN gives 0.
inline int itrunc(float f)
{
    return vx::math::MathFloatToInt(f);
}

// A thumb run (TopLeft, TopRight, BottomLeft, BottomRight, Left, Right, Top,
// Bottom, Fill) in the nine-piece order (Fill, Left, Right, Top, Bottom,
// TopLeft, TopRight, BottomLeft, BottomRight).
void ThumbToNinePiece(const uint16_t* pRun, uint16_t* pOut)
{
    pOut[PIECE_FILL] = pRun[8];
    pOut[PIECE_LEFT] = pRun[4];
    pOut[PIECE_RIGHT] = pRun[5];
    pOut[PIECE_TOP] = pRun[6];
    pOut[PIECE_BOTTOM] = pRun[7];
    pOut[PIECE_TOPLEFT] = pRun[0];
    pOut[PIECE_TOPRIGHT] = pRun[1];
    pOut[PIECE_BOTTOMLEFT] = pRun[2];
    pOut[PIECE_BOTTOMRIGHT] = pRun[3];
}

}  // namespace

Scrollbar::Scrollbar()
    : m_nMaxPos(0),
      m_fThumbSize(8.0f),
      m_fThumbOffset(0.0f),
      m_fTrackLength(0.0f),
      m_bDragThumb(false),
      m_nGrabOffset(0),
      m_nPageSize(1),
      m_bSliding(false)
{
    std::fill(m_wImageRect, m_wImageRect + SCROLLBAR_IMAGE_RECT_COUNT, static_cast<uint16_t>(0));
}

Scrollbar::~Scrollbar() = default;

bool Scrollbar::Create(tinyxml2::XMLElement* pElement)
{
    Control::Create(pElement);
    QueryImageRect();
    m_nMaxPos = 10;
    // Must come before SetPos, which scales by the track length computed here.
    CalcRect();
    SetPos(0);
    return true;
}

void Scrollbar::QueryImageRect()
{
    QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstScrollbarImageRect,
                SCROLLBAR_IMAGE_RECT_COUNT, m_wImageRect);
}

void Scrollbar::SetImageSetID(short nID)
{
    Control::SetImageSetID(nID);
    // Setting the same name again looks the pieces up in the new image set; the old indices belong
    // to the previous one.
    SetImageRect(m_strImageRect.c_str());
}

void Scrollbar::SetImageRect(const char* pszName)
{
    // SetImageSetID passes the buffer of m_strImageRect itself, so the name is copied before the
    // base call, which may change that string. Null counts as an empty name.
    const std::string strName = pszName ? pszName : "";
    Control::SetImageRect(strName.c_str());
    if (m_bImageValid)
        QueryImageRect();
}

void Scrollbar::SetRect(const RECTF* pRect)
{
    Control::SetRect(pRect);
    CalcRect();
}

int Scrollbar::BarLength() const
{
    return IsVertical() ? itrunc(m_rect.bottom - m_rect.top) : itrunc(m_rect.right - m_rect.left);
}

void Scrollbar::CalcRect()
{
    const int n = BarLength();
    // While the thumb is above its minimum, one position is one pixel: a bar of 200 with maximum
    // 50 gets a thumb of 150 and a track of 50. With maximum 190 the thumb stops at 16 and 190
    // steps share 184 pixels.
    m_fThumbSize = static_cast<float>(std::max(MIN_THUMB_SIZE, n - m_nMaxPos));
    m_fTrackLength = static_cast<float>(n) - m_fThumbSize;
    if (m_fThumbOffset > m_fTrackLength)
        m_fThumbOffset = m_fTrackLength;
    // Tested after the upper bound because a bar shorter than the minimum thumb has a negative
    // track; the offset then ends at 0.
    if (m_fThumbOffset < 0.0f)
        m_fThumbOffset = 0.0f;
}

// Keeps the pixel offset, not the position, so GetPos may answer differently afterwards. Call
// SetPos after this to put the thumb at a given position.
void Scrollbar::SetMaxPos(int nMax)
{
    m_nMaxPos = std::max(nMax, 0);
    CalcRect();
}

void Scrollbar::SetPos(int nPos)
{
    nPos = std::min(std::max(nPos, 0), m_nMaxPos);
    // A bar shorter than the smallest thumb has no track: the thumb stays at 0.
    if (m_nMaxPos == 0 || m_fTrackLength <= 0.0f)
        m_fThumbOffset = 0.0f;
    else
        m_fThumbOffset = static_cast<float>(nPos) * m_fTrackLength / static_cast<float>(m_nMaxPos);
}

int Scrollbar::GetPos() const
{
    if (m_fTrackLength <= 0.0f)
        return 0;
    // The added half rounds to the nearest position, so SetPos followed by GetPos survives float
    // error: with maximum 190 and track 184, position 3 is stored as about 2.905 pixels, and
    // truncation alone could give 2.
    return itrunc(static_cast<float>(m_nMaxPos) * m_fThumbOffset / m_fTrackLength + 0.5f);
}

// Reading clears the flag, so each movement is reported to one caller only; a second call without
// new movement answers false.
bool Scrollbar::IsSliding()
{
    const bool bSliding = m_bSliding;
    m_bSliding = false;
    return bSliding;
}

bool Scrollbar::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchBegan(pTouch, pEvent);
    // Only a usable, active bar has taken the touch point.
    if (!IsUsable())
        return false;

    const float x = m_ptTouch.x;
    const float y = m_ptTouch.y;
    const float fPage = static_cast<float>(m_nPageSize);
    const int nLength = itrunc(m_fTrackLength + m_fThumbSize);
    bool bPaged = false;
    if (IsVertical()) {
        const int nLeft = itrunc(m_rect.left);
        const int nBottom = itrunc(m_rect.bottom);
        if (!(nLeft < x && x < nLeft + itrunc(m_rect.right - m_rect.left)))
            return bResult;
        if (!(y < nBottom && y > nBottom - nLength))
            return bResult;
        // A vertical bar has position 0 at its bottom and y grows downwards, so nThumbTop is the
        // thumb edge nearer the bottom. With bottom 300, offset 40 and thumb 60 the thumb covers
        // 200 to 260: a touch at 280 pages back, one at 150 pages forward.
        const int nThumbTop = itrunc(nBottom - m_fThumbOffset);
        const int nThumbBottom = nThumbTop - itrunc(m_fThumbSize);
        if (y > nThumbTop) {
            // The page size is applied in pixels of offset, not in positions.
            m_fThumbOffset -= fPage;
            bPaged = true;
        } else if (y < nThumbBottom) {
            m_fThumbOffset += fPage;
            bPaged = true;
        } else if (!m_bDragThumb) {
            m_bDragThumb = true;
            // Remembers where on the thumb the touch landed, so the thumb does not jump under the
            // finger. In the example above, a touch at 250 stores 300 - 250 - 40 = 10; moving to
            // 230 then gives an offset of 300 - 10 - 230 = 60.
            m_nGrabOffset = itrunc(nBottom - y - m_fThumbOffset);
        }
    } else {
        const int nLeft = itrunc(m_rect.left);
        const int nBottom = itrunc(m_rect.bottom);
        // The point must lie along the bar too (as for a vertical bar): a tap
        // level with the bar but beside it does not page it.
        if (!(nBottom - itrunc(m_rect.bottom - m_rect.top) < y && y < nBottom))
            return bResult;
        if (!(nLeft < x && x < nLeft + nLength))
            return bResult;
        // A horizontal bar starts at its left edge, so here the offset grows with x.
        const int nThumbStart = itrunc(nLeft + m_fThumbOffset);
        if (x < nThumbStart) {
            m_fThumbOffset -= fPage;
            bPaged = true;
        } else if (x > itrunc(nThumbStart + m_fThumbSize)) {
            m_fThumbOffset += fPage;
            bPaged = true;
        } else if (!m_bDragThumb) {
            m_bDragThumb = true;
            m_nGrabOffset = itrunc(x - (nLeft + m_fThumbOffset));
        }
    }
    // A page step past either end stops there, so the position never leaves 0 .. maximum.
    if (bPaged) {
        m_bSliding = true;
        // Brings the stepped offset back into the track.
        CalcRect();
    }
    return bResult;
}

bool Scrollbar::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchMoved(pTouch, pEvent);
    if (m_bDragThumb) {
        m_bSliding = true;
        if (IsVertical())
            m_fThumbOffset = static_cast<float>(itrunc(m_rect.bottom) - m_nGrabOffset) - m_ptTouch.y;
        else
            m_fThumbOffset = m_ptTouch.x - static_cast<float>(m_nGrabOffset) - static_cast<float>(itrunc(m_rect.left));
    }
    // The inner min may be negative on a bar without a track, so the max with 0 has to be applied
    // last.
    m_fThumbOffset = std::max(0.0f, std::min(m_fThumbOffset, m_fTrackLength));
    CalcRect();
    return true;
}

// The thumb stays where the drag left it, so GetPos still gives the final position after release.
bool Scrollbar::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchEnded(pTouch, pEvent);
    m_bDragThumb = false;
    m_bSliding = false;
    return true;
}

// A cancelled drag is not undone: only the flags are reset, and the offset reached so far remains.
bool Scrollbar::TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchCancelled(pTouch, pEvent);
    m_bDragThumb = false;
    m_bSliding = false;
    return bResult;
}

void Scrollbar::Render()
{
    if (!IsVisible())
        return;
    Control::Render();
    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    if (!pSet)
        return;

    const bool bTile = (m_dwStyle & HWS_TILE) != 0;
    const uint32_t dwColor = m_dwBgImageColor;
    // Both early returns lie above this call, so each begun quad batch reaches its EndUIQuad.
    vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
    DrawNinePiece(pSet, m_rect, m_wImageRect + (m_bEnable ? RUN_FRAME : RUN_FRAME_DISABLE), bTile, dwColor,
                  NINE_PIECE_TRUNC_ALL, true);

    // Disabled wins over pushed, so a bar disabled during a drag shows the disabled thumb.
    const int nRun = !m_bEnable ? RUN_TICK_DISABLE : (m_bDragThumb ? RUN_TICK_PUSH : RUN_TICK);
    uint16_t wThumb[NINE_PIECE_COUNT];
    ThumbToNinePiece(m_wImageRect + nRun, wThumb);
    RECTF rcThumb;
    if (IsVertical()) {
        rcThumb.left = m_rect.left;
        rcThumb.right = m_rect.right;
        // Measured up from the bottom as in TouchBegan; the two must agree, or touches would miss
        // the drawn thumb.
        rcThumb.bottom = m_rect.bottom - m_fThumbOffset;
        rcThumb.top = rcThumb.bottom - m_fThumbSize;
    } else {
        rcThumb.left = m_rect.left + m_fThumbOffset;
        rcThumb.right = rcThumb.left + m_fThumbSize;
        rcThumb.top = m_rect.top;
        rcThumb.bottom = m_rect.bottom;
    }
    DrawNinePiece(pSet, rcThumb, wThumb, bTile, dwColor, NINE_PIECE_TRUNC_ALL, true);
    vx::graphics::EndUIQuad(false);
}

// Builds a bar for use inside another control, from an XML element made in memory so that it goes
// through the same Create as any other bar. The caller receives it hidden and with an empty
// rectangle, and has to place, show and eventually delete it.
Scrollbar* CreateInnerScrollbar()
{
    // The document owns the element and is destroyed on return, so the element is valid only
    // during this function.
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* pElement = doc.NewElement("Scrollbar");
    doc.InsertEndChild(pElement);
    pElement->SetAttribute("id", "0000");
    pElement->SetAttribute("text", "Scrollbar");
    pElement->SetAttribute("style", "HWS_VISIBLE");
    pElement->SetAttribute("rect", "0,0,0,0");
    pElement->SetAttribute("image_rect", "ScrollbarNormal");
    pElement->SetAttribute("text-align-hori", "center");
    pElement->SetAttribute("text-align-vert", "center");

    Scrollbar* pBar = new Scrollbar();
    pBar->m_eType = CONTROL_SCROLLBAR;
    pBar->Create(pElement);
    pBar->ModifyStyle(HWS_SBS_VERTICAL, 0);
    pBar->ShowWindow(false);
    // Its owner passes touches on; the window base takes them only from an
    // active window. Set directly: activation would detach the keyboard.
    pBar->m_bActive = true;
    return pBar;
}

}  // namespace ui
}  // namespace vx
