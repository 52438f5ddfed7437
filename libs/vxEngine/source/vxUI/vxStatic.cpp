/*
 * Draws framed panels and group boxes, and supplies the look-up, frame and text helpers they are
 * built on. A group name plus a suffix table goes through QueryPieces to become an array of piece
 * indexes, which DrawNinePiece later turns into quads. Indexes belong to one image set, so
 * changing the set or the name looks them up again. Each frame is sent between BeginUIQuad and
 * EndUIQuad, and text or a solid background follows only once that batch is closed. The page
 * painter shares one current set id between its begin and draw calls.
 */
#include "vxUI/vxStatic.h"

#include <string>

#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {

// QueryPieces stores by position and DrawNinePiece reads by position, so this order must stay that
// of PIECE_FILL to PIECE_BOTTOMRIGHT. Swapping two names here swaps the pieces on screen.
const char* const szConstStaticImageRect[STATIC_IMAGE_RECT_COUNT] = {
    "FrameFill",   "FrameLeft",    "FrameRight",      "FrameTop",         "FrameBottom",
    "FrameTopLeft", "FrameTopRight", "FrameBottomLeft", "FrameBottomRight",
};

// The same order with the fill missing, so entry i belongs in nine-piece slot i + 1.
// GroupBox::Render and GroupBox::PtInRectF both depend on that shift.
const char* const szConstGroupBoxImageRect[GROUPBOX_IMAGE_RECT_COUNT] = {
    "FrameLeft",    "FrameRight",    "FrameTop",        "FrameBottom",
    "FrameTopLeft", "FrameTopRight", "FrameBottomLeft", "FrameBottomRight",
};

// GetControlImageSet answers null for -1, so DrawImage draws nothing until DrawImageBegin has
// stored an id.
int g_curStaticDrawImageSetID = -1;

// ---- Shared helpers ----

ImageSet* GetControlImageSet(int nImageSetID)
{
    if (nImageSetID < 0 || static_cast<unsigned int>(nImageSetID) > MAX_IMAGESET_ID)
        return nullptr;
    return Manager::GetInstance()->GetImageSet(static_cast<unsigned int>(nImageSetID));
}

TypeFont* GetControlFont(uint32_t dwFontID)
{
    // The id is unsigned, so one upper bound is enough: a -1 stored in it becomes 0xFFFFFFFF and
    // is refused.
    if (dwFontID > MAX_FONT_ID)
        return nullptr;
    return Manager::GetInstance()->GetTypeFont(dwFontID);
}

void QueryPieces(ImageSet* pSet, const char* pszGroup, const char* const* pszSuffix, unsigned int nCount,
                 uint16_t* pOut)
{
    // The output keeps its old contents when there is no set, which is why callers zero their
    // arrays beforehand.
    if (!pSet || !pOut)
        return;
    for (unsigned int i = 0; i < nCount; ++i)
        pOut[i] = pSet->QueryIndex(pszGroup ? pszGroup : "", pszSuffix[i]);
}

void PieceSize(ImageSet* pSet, uint16_t wPiece, int* pWidth, int* pHeight)
{
    // Zeroed first so that a null set gives 0 x 0. The casts below drop the fraction, so a width
    // of 12.75 becomes 12.
    RECTF rc = {0.0f, 0.0f, 0.0f, 0.0f};
    if (pSet)
        pSet->GetRect(wPiece, &rc);
    if (pWidth)
        *pWidth = static_cast<int>(rc.right - rc.left);
    if (pHeight)
        *pHeight = static_cast<int>(rc.bottom - rc.top);
}

namespace {

// Toward zero, saturating; NaN gives 0.
inline float trunc1(float f)
{
    return static_cast<float>(vx::math::MathFloatToInt(f));
}

// One edge or fill piece over w x h: stretched, or repeated at natural size.
inline void sendStretched(float x, float y, float w, float h, const RECTF& src, uint32_t dwColor, bool bTile)
{
    if (bTile)
        vx::graphics::SendUIQuadToCacheTile(x, y, w, h, &src, dwColor);
    else
        vx::graphics::SendUIQuadToCache(x, y, w, h, &src, dwColor);
}

}  // namespace

void DrawNinePiece(ImageSet* pSet, const RECTF& rc, const uint16_t* pPieces, bool bTile, uint32_t dwColor,
                   NINE_PIECE_ROUNDING eRound, bool bFill, float* pCornerW, float* pCornerH)
{
    // Cleared ahead of the early return, so a caller that offsets text by the corner size reads 0
    // when no frame is drawn.
    if (pCornerW)
        *pCornerW = 0.0f;
    if (pCornerH)
        *pCornerH = 0.0f;
    if (!pSet || !pPieces)
        return;
    if (g_pDrawProbe)
        g_pDrawProbe->Frame(rc);

    RECTF src[NINE_PIECE_COUNT];
    for (unsigned int i = 0; i < NINE_PIECE_COUNT; ++i) {
        src[i] = RECTF{0.0f, 0.0f, 0.0f, 0.0f};
        // Without bFill the fill index is never looked up, so a caller may leave any placeholder
        // in that slot.
        if (i != PIECE_FILL || bFill)
            pSet->GetRect(pPieces[i], &src[i]);
    }

    // TopLeft's size places all four corners and sets the thickness of every edge. The other
    // corners are still drawn at their own natural size, so a style needs four corners of equal
    // size to join up.
    float cw = src[PIECE_TOPLEFT].right - src[PIECE_TOPLEFT].left;
    float ch = src[PIECE_TOPLEFT].bottom - src[PIECE_TOPLEFT].top;
    const float L = rc.left;
    const float R = rc.right;
    const float T = rc.top;
    const float B = rc.bottom;
    float W = R - L;
    float H = B - T;
    if (eRound != NINE_PIECE_EXACT) {
        cw = trunc1(cw);
        ch = trunc1(ch);
    }
    // Positions; with full truncation each is truncated after adding.
    const bool bInt = eRound == NINE_PIECE_TRUNC_ALL;
    // Size and positions are truncated separately. With L = 10.6, R = 50.8 and a corner of 8, W is
    // 40 and the edge 24 wide; it starts at 18 and ends at 42, where the right corner begins.
    if (bInt) {
        W = trunc1(W);
        H = trunc1(H);
    }
    auto pos = [bInt](float f) { return bInt ? trunc1(f) : f; };

    const float xL = pos(L);
    const float xInner = pos(L + cw);
    const float xRight = pos(R - cw);
    const float yT = pos(T);
    const float yInner = pos(T + ch);
    // y grows upward on screen, so the Top pieces sit at rc.bottom. With T = 0, B = 100 and ch = 8
    // the Top row starts at 92, the side edges at 8 and the Bottom row at 0.
    const float yTop = pos(B - ch);
    const float edgeW = W - 2.0f * cw;
    const float edgeH = H - 2.0f * ch;

    vx::graphics::SendUIQuadToCache(xL, yTop, &src[PIECE_TOPLEFT], dwColor);
    vx::graphics::SendUIQuadToCache(xRight, yTop, &src[PIECE_TOPRIGHT], dwColor);
    vx::graphics::SendUIQuadToCache(xL, yT, &src[PIECE_BOTTOMLEFT], dwColor);
    vx::graphics::SendUIQuadToCache(xRight, yT, &src[PIECE_BOTTOMRIGHT], dwColor);
    sendStretched(xInner, yTop, edgeW, ch, src[PIECE_TOP], dwColor, bTile);
    sendStretched(xInner, yT, edgeW, ch, src[PIECE_BOTTOM], dwColor, bTile);
    sendStretched(xL, yInner, cw, edgeH, src[PIECE_LEFT], dwColor, bTile);
    sendStretched(xRight, yInner, cw, edgeH, src[PIECE_RIGHT], dwColor, bTile);
    if (bFill)
        sendStretched(xInner, yInner, edgeW, edgeH, src[PIECE_FILL], dwColor, bTile);

    if (pCornerW)
        *pCornerW = cw;
    if (pCornerH)
        *pCornerH = ch;
}

// Alpha is the top byte of a colour. Text colour 0x00FFFFFF is still drawn when outlined with
// shadow 0xFF000000, but without the outline the call returns before a text batch is begun.
void RenderControlText(TypeFont* pFont, float x, float y, const char* pszText, uint32_t dwColor,
                       uint32_t dwShadow, bool bOutline, float fScale)
{
    if (!pFont || !pszText || !*pszText)
        return;
    // A text held but not shown (clear, and no outline that shows): nothing to draw.
    if ((dwColor >> 24) == 0 && (!bOutline || (dwShadow >> 24) == 0))
        return;
    pFont->BeginRenderText();
    if (bOutline)
        pFont->RenderText(x, y, pszText, dwColor, dwShadow, 1.0f, fScale);
    else
        pFont->RenderText(x, y, pszText, dwColor, dwColor, dwColor, dwColor, fScale);
    pFont->EndRenderText();
}

void CreateControlParticle(Window* pWindow)
{
    if (!pWindow)
        return;
    // The old emitter goes before the new name is looked at, and the pointer is cleared at once,
    // so an empty name or a failed create leaves null and not a released object.
    if (pWindow->m_pParticle) {
        pWindow->m_pParticle->release();
        pWindow->m_pParticle = nullptr;
    }
    if (pWindow->m_strParticle.empty())
        return;
    ParticleSystemQuad* pParticle = ParticleSystemQuad::create(pWindow->m_strParticle.c_str());
    if (!pParticle)
        return;
    // Stopped here so that nothing is emitted until a press calls resetSystem, as
    // Static::TouchBegan does.
    pParticle->stopSystem();
    pWindow->m_pParticle = pParticle;
}

void RenderControlParticle(Window* pWindow, float x, float y)
{
    if (!pWindow || !pWindow->m_pParticle)
        return;
    ParticleSystemQuad* pParticle = pWindow->m_pParticle;
    pParticle->setPosition(kmVec2{x, y});
    // Milliseconds to seconds: 16 becomes 0.016. Each call advances the emitter by the whole frame
    // time, so call this once per window per frame; two calls would run it at double speed.
    pParticle->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
    pParticle->draw();
}

// ---- Static ----

Static::Static() : m_nState(STATE_NORMAL), m_bClicked(false)
{
    for (auto& w : m_wImageRect)
        w = 0;
}

Static::~Static() = default;

bool Static::Create(tinyxml2::XMLElement* pElement)
{
    m_nState = STATE_NORMAL;
    m_bClicked = false;
    // Has to come before the piece look-up, which uses the set id and group name read from the
    // element. Its result is not passed on; Create answers true regardless.
    Control::Create(pElement);
    if (m_bImageValid)
        QueryImageRect();
    // Comes after Control::Create so that it overrides whatever the base set.
    SetCanBeActive(false);
    return true;
}

void Static::QueryImageRect()
{
    QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstStaticImageRect,
                STATIC_IMAGE_RECT_COUNT, m_wImageRect);
}

bool Static::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The base call comes first because the hit test below uses m_ptTouch, which it updates.
    const bool bResult = Control::TouchBegan(pTouch, pEvent);
    // An unusable control keeps its state: its last touch point was not updated.
    if (!(m_bEnable && IsVisible()))
        return false;
    // Hover (0) and normal (1) both pass. A further touch while already pushed neither changes the
    // state nor restarts the particles.
    if (m_nState < STATE_PUSHED) {
        if (PtInRectF(&m_ptTouch) != 0) {
            m_nState = STATE_PUSHED;
            if (m_pParticle)
                m_pParticle->resetSystem();
        } else {
            m_nState = STATE_NORMAL;
        }
    }
    return bResult;
}

bool Static::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchMoved(pTouch, pEvent);
    if (!(m_bEnable && IsVisible()))
        return false;
    // A pushed control stays pushed when the finger slides off; only the release point decides
    // whether it was a click.
    if (m_nState < STATE_PUSHED)
        m_nState = PtInRectF(&m_ptTouch) != 0 ? STATE_HOVER : STATE_NORMAL;
    return true;
}

bool Static::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchEnded(pTouch, pEvent);
    if (!(m_bEnable && IsVisible()))
        return false;
    // A click needs a hit outside edit mode. Static's own PtInRectF answers 0 there, so the flag
    // is raised here only for a subclass that overrides the hit test.
    if (m_nState == STATE_PUSHED && !m_bEditMode && PtInRectF(&m_ptTouch) != 0)
        m_bClicked = true;
    m_nState = STATE_NORMAL;
    return true;
}

void Static::Render()
{
    if (!IsVisible())
        return;
    Control::Render();
    DrawStaticFrame(true, m_fTextScale);
}

void Static::SetImageSetID(short nID)
{
    Control::SetImageSetID(nID);
    // A copy, because SetImageRect hands the name to the base, which may write to m_strImageRect
    // while still reading from it. Setting the same name again finds its indexes in the new set.
    const std::string strName = m_strImageRect;
    SetImageRect(strName.c_str());
}

void Static::SetImageRect(const char* pszName)
{
    Control::SetImageRect(pszName);
    if (m_bImageValid)
        QueryImageRect();
}

int Static::PtInRectF(const cc::CCPoint* pPoint)
{
    return m_bEditMode ? Window::PtInRectF(pPoint) : 0;
}

bool Static::TestClick()
{
    // Read and clear together, so one tap is reported to one caller once.
    const bool bClicked = m_bClicked;
    m_bClicked = false;
    return bClicked;
}

void Static::DrawStaticFrame(bool /*bUnused*/, float /*fUnused*/)
{
    // Stays 0 when no frame is drawn, which puts right-aligned text flush with the edge. With R =
    // 200, a text width of 60 and a corner of 12, x is 128; without a frame it is 140.
    float cw = 0.0f;
    if (m_bImageValid) {
        ImageSet* pSet = GetControlImageSet(m_sImageSetID);
        if (pSet) {
            vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
            DrawNinePiece(pSet, m_rect, m_wImageRect, (m_dwStyle & HWS_TILE) != 0, m_dwBgImageColor,
                          NINE_PIECE_EXACT, true, &cw);
            vx::graphics::EndUIQuad(false);
        }
    }

    TypeFont* pFont = GetControlFont(m_dwFontID);
    if (!pFont || m_strText.empty())
        return;
    const float L = m_rect.left;
    const float R = m_rect.right;
    const float T = m_rect.top;
    const float B = m_rect.bottom;
    const float fs = static_cast<float>(pFont->GetFontSize());
    const float s = m_fTextScale;
    const float w = pFont->GetWidthFromString(m_strText.c_str()) * s;

    float x = L;
    if (m_byHorAlign == ALIGN_HOR_RIGHT)
        x = R - w - cw;
    else if (m_byHorAlign == ALIGN_HOR_CENTER)
        x = L + ((R - L) - w) / 2.0f;
    // Centred by default. With T = 100, B = 140 and a scaled font height of 20, y is 110. As y
    // grows upward, top alignment gives 120 and bottom alignment 100.
    float y = T + ((B - T) - fs * s) / 2.0f;
    if (m_byVerAlign == ALIGN_VER_TOP)
        y = B - fs * s;
    else if (m_byVerAlign == ALIGN_VER_BOTTOM)
        y = T;

    RenderControlText(pFont, x, y, m_strText.c_str(), m_bEnable ? m_dwTextColor : m_dwTextColorGray,
                      m_dwTextColorShadow, (m_dwStyle & HWS_TEXTOUTLINE) != 0, s);
}

void Static::QueryStyleImageRectIndex(int nImageSetID, const char* pszGroup, uint16_t* pOut)
{
    QueryPieces(GetControlImageSet(nImageSetID), pszGroup, szConstStaticImageRect, STATIC_IMAGE_RECT_COUNT, pOut);
}

void Static::DrawImageBegin(int nImageSetID)
{
    // Only the id is kept, and each DrawImage resolves it again. The pieces drawn before
    // DrawImageEnd must come from this set, since the batch is bound to its texture.
    g_curStaticDrawImageSetID = nImageSetID;
    ImageSet* pSet = GetControlImageSet(nImageSetID);
    if (pSet)
        vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
}

void Static::DrawImage(RECTF rc, const uint16_t* pPieces, bool bTile, uint32_t dwColor)
{
    DrawNinePiece(GetControlImageSet(g_curStaticDrawImageSetID), rc, pPieces, bTile, dwColor, NINE_PIECE_EXACT,
                  true);
}

void Static::DrawImage(RECTF rc, const char* pszGroup, bool bTile, uint32_t dwColor)
{
    ImageSet* pSet = GetControlImageSet(g_curStaticDrawImageSetID);
    if (!pSet)
        return;
    // Does nine name look-ups per call. A page that draws the same frame repeatedly can fill an
    // array once with QueryStyleImageRectIndex and use the other overload.
    uint16_t wPieces[STATIC_IMAGE_RECT_COUNT] = {0};
    QueryPieces(pSet, pszGroup, szConstStaticImageRect, STATIC_IMAGE_RECT_COUNT, wPieces);
    DrawNinePiece(pSet, rc, wPieces, bTile, dwColor, NINE_PIECE_EXACT, true);
}

void Static::DrawImageEnd()
{
    vx::graphics::EndUIQuad(false);
}

// ---- GroupBox ----

GroupBox::GroupBox() : m_bDrawBackground(true), m_dwBackgroundColor(0xFFFFFFFF)
{
    for (auto& w : m_wImageRect)
        w = 0;
}

GroupBox::~GroupBox() = default;

bool GroupBox::Create(tinyxml2::XMLElement* pElement)
{
    Control::Create(pElement);
    QueryImageRect();
    m_bDrawBackground = true;
    // Copied once, here; SetBackgroundColor changes it later without touching the text colour.
    m_dwBackgroundColor = m_dwTextColor;
    return true;
}

void GroupBox::QueryImageRect()
{
    QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstGroupBoxImageRect,
                GROUPBOX_IMAGE_RECT_COUNT, m_wImageRect);
}

void GroupBox::Render()
{
    if (!IsVisible())
        return;
    // Runs before the image checks so that the edit outline shows even on a box without a valid
    // frame.
    Control::Render();
    if (!m_bImageValid)
        return;
    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    if (!pSet)
        return;

    // The border as a nine-piece run without its fill.
    uint16_t wRun[NINE_PIECE_COUNT];
    wRun[PIECE_FILL] = 0;
    // Moves each border piece up one slot: entry 4, FrameTopLeft, lands in slot 5, PIECE_TOPLEFT.
    for (unsigned int i = 0; i < GROUPBOX_IMAGE_RECT_COUNT; ++i)
        wRun[PIECE_LEFT + i] = m_wImageRect[i];
    vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
    DrawNinePiece(pSet, m_rect, wRun, (m_dwStyle & HWS_TILE) != 0, m_dwBgImageColor, NINE_PIECE_TRUNC_ALL, false);
    vx::graphics::EndUIQuad(false);

    if (m_bDrawBackground) {
        // The background is inset by 5 on each side, so a width of 100.7 is cut to 100 and gives a
        // quad 90 wide.
        const float W = trunc1(m_rect.right - m_rect.left);
        const float H = trunc1(m_rect.bottom - m_rect.top);
        vx::graphics::RenderSolidQuad(m_rect.left + 5.0f, m_rect.top + 5.0f, W - 10.0f, H - 10.0f,
                                      m_dwBackgroundColor);
    }
}

void GroupBox::SetImageSetID(short nID)
{
    Control::SetImageSetID(nID);
    const std::string strName = m_strImageRect;
    SetImageRect(strName.c_str());
}

void GroupBox::SetImageRect(const char* pszName)
{
    Control::SetImageRect(pszName);
    if (m_bImageValid)
        QueryImageRect();
}

int GroupBox::PtInRectF(const cc::CCPoint* pPoint)
{
    if (!m_bEditMode)
        return 0;
    const int nHit = Window::PtInRectF(pPoint);
    if (nHit != 1)
        return nHit;
    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    if (!pSet)
        return 1;
    // Border thickness used for grabbing when there is no valid frame to measure; otherwise
    // TopLeft's truncated width serves for both directions.
    float a = 4.0f;
    if (m_bImageValid) {
        RECTF rc = {0.0f, 0.0f, 0.0f, 0.0f};
        pSet->GetRect(m_wImageRect[PIECE_TOPLEFT - 1], &rc);
        a = trunc1(rc.right - rc.left);
    }
    const float x = pPoint->x;
    const float y = pPoint->y;
    // The comparisons are inclusive. In a box from 0 to 100 with a = 4, x = 4 counts as the
    // opening and x = 3.9 as the border. A box narrower than 2 * a has no opening, so all of it
    // can be grabbed.
    if (m_rect.left + a <= x && x <= m_rect.right - a && m_rect.top + a <= y && y <= m_rect.bottom - a)
        return 0;
    return 1;
}

}  // namespace ui
}  // namespace vx
