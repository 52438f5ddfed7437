/*
 * Runs two UI controls that draw a piece of an image atlas over their rectangle and track touches
 * on it. Piece names are resolved to atlas indices when a control is created or its set or name
 * changes; Render works from the stored indices, so they must be refreshed whenever the set
 * changes. The touch handlers call the Control version first, then hit-test m_ptTouch to move
 * m_nState between normal, hover and pushed. An icon pressed and released inside its rectangle
 * latches m_bClicked, which the caller polls with TestClick.
 */
#include "vxUI/vxImage.h"

#include <GLES2/gl2.h>

#include <string>

#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"

namespace vx {
namespace ui {

const char* const szConstImageImageRect[IMAGE_IMAGE_RECT_COUNT] = {"FrameFill"};

// The order has to match Icon's PIECE_ values: QueryImageRect passes these names together with
// m_wImageRect, and Render indexes that array with the enum. Reordering one side alone would show
// the wrong look for a state.
const char* const szConstIconImageRectName[ICON_IMAGE_RECT_COUNT] = {
    "Normal", "Push", "Hover", "Check", "Disable",
};

namespace {

// Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. The value must fit in an int.
inline int trunc1(float f)
{
    return static_cast<int>(f);
}

}  // namespace

// ---- Image ----

Image::Image()
    : m_dwColor(0xFFFFFFFF),
      m_bFlipX(false),
      m_bFlipY(false),
      m_bClicked(false),
      m_nState(Button::BTN_NORMAL),
      m_wImageIndex(0)
{
}

Image::~Image() = default;

bool Image::Create(tinyxml2::XMLElement* pElement)
{
    Control::Create(pElement);
    // The index is looked up only for a valid image name. QueryIndex answers 0 for a missing
    // piece, which is also the index of the set's first image.
    if (m_bImageValid) {
        ImageSet* pSet = GetControlImageSet(m_sImageSetID);
        if (pSet)
            m_wImageIndex = pSet->QueryIndex(m_strImageRect.c_str(), "Normal");
    }
    CreateControlParticle(this);
    return true;
}

bool Image::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchBegan(pTouch, pEvent);
    // An unusable control keeps its state: its last touch point was not updated.
    if (!(m_bEnable && IsVisible()))
        return false;
    // Only a state below BTN_PUSHED may change here, so a press already in progress neither
    // restarts the particle effect nor loses its state.
    if (m_nState < Button::BTN_PUSHED) {
        if (PtInRectF(&m_ptTouch) != 0) {
            m_nState = Button::BTN_PUSHED;
            if (m_pParticle)
                m_pParticle->resetSystem();
        } else {
            m_nState = Button::BTN_NORMAL;
        }
    }
    return bResult;
}

bool Image::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchMoved(pTouch, pEvent);
    if (!(m_bEnable && IsVisible()))
        return false;
    if (m_nState < Button::BTN_PUSHED)
        m_nState = PtInRectF(&m_ptTouch) != 0 ? Button::BTN_HOVER : Button::BTN_NORMAL;
    return true;
}

bool Image::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchEnded(pTouch, pEvent);
    if (!(m_bEnable && IsVisible()))
        return false;
    if (m_nState == Button::BTN_PUSHED && !m_bEditMode && PtInRectF(&m_ptTouch) != 0)
        m_bClicked = true;
    m_nState = Button::BTN_NORMAL;
    return true;
}

bool Image::TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return Control::TouchCancelled(pTouch, pEvent);
}

void Image::Destroy()
{
}

void Image::Render()
{
    if (!IsVisible())
        return;
    Control::Render();
    // The font is not used for drawing here, but a control without one draws nothing, as with
    // Icon.
    if (!GetControlFont(m_dwFontID) || !m_bImageValid)
        return;
    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    if (!pSet)
        return;

    const uint32_t dwTint = vx::math::MulColor(m_dwBgImageColor, m_dwColor);
    // GetRect leaves its output alone for an index beyond the images, so the zeroed rectangle is
    // what gets drawn from in that case.
    RECTF src = {0.0f, 0.0f, 0.0f, 0.0f};
    pSet->GetRect(m_wImageIndex, &src);
    const float L = m_rect.left;
    const float T = m_rect.top;
    const float W = m_rect.right - m_rect.left;
    const float H = m_rect.bottom - m_rect.top;
    const bool bOpaque = (m_dwStyle & HWS_FRAMEFILL_OPAQUE) != 0;
    // GL_ONE with GL_ZERO replaces the destination pixels instead of blending with them. The quad
    // is begun and ended inside this pair of calls so that the mode covers this image alone.
    if (bOpaque)
        vx::graphics::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
    vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
    vx::graphics::SendUIQuadToCacheFlip(L, T, W, H, &src, dwTint, m_bFlipX, m_bFlipY);
    vx::graphics::EndUIQuad(false);
    if (bOpaque)
        vx::graphics::EndSelfAlphaBlendMode();

    RenderControlParticle(this, L + W / 2.0f, T + H / 2.0f);
}

void Image::SetImageSetID(short nID)
{
    Control::SetImageSetID(nID);
    // The name is copied because SetImageRect would otherwise receive a pointer into
    // m_strImageRect, the member it may rewrite. Setting the same name again is needed since the
    // stored index belongs to the previous set.
    const std::string strName = m_strImageRect;
    SetImageRect(strName.c_str());
}

void Image::SetImageRect(const char* pszName)
{
    Control::SetImageRect(pszName);
    if (!m_bImageValid)
        return;
    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    if (pSet)
        m_wImageIndex = pSet->QueryIndex(m_strImageRect.c_str(), szConstImageImageRect[0]);
}

int Image::PtInRectF(const cc::CCPoint* pPoint)
{
    return m_bEditMode ? Window::PtInRectF(pPoint) : 0;
}

bool Image::TestClick()
{
    // Clicks are latched, not counted: two clicks between two polls are reported as one.
    const bool bClicked = m_bClicked;
    m_bClicked = false;
    return bClicked;
}

// ---- Icon ----

Icon::Icon()
    : m_nState(Button::BTN_NORMAL),
      m_bBlink(false),
      m_nBlinkPhase(0),
      m_dwBlinkDelay(600),
      m_dwColor(0xFFFFFFFF),
      m_bFlipX(false),
      m_bFlipY(false),
      m_bClicked(false),
      m_bCheck(false)
{
    for (auto& w : m_wImageRect)
        w = 0;
}

Icon::~Icon() = default;

bool Icon::Create(tinyxml2::XMLElement* pElement)
{
    Control::Create(pElement);
    if (m_bImageValid)
        QueryImageRect();
    CreateControlParticle(this);
    return true;
}

void Icon::QueryImageRect()
{
    QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstIconImageRectName,
                ICON_IMAGE_RECT_COUNT, m_wImageRect);
}

bool Icon::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchBegan(pTouch, pEvent);
    // An unusable icon keeps its state: its last touch point was not updated.
    if (!(m_bEnable && IsVisible()))
        return false;
    // Hit tests in Icon name Window::PtInRectF explicitly, which bypasses virtual dispatch; a
    // subclass overriding PtInRectF does not change them.
    if (m_nState < Button::BTN_PUSHED) {
        if (Window::PtInRectF(&m_ptTouch) != 0) {
            m_nState = Button::BTN_PUSHED;
            if (m_pParticle)
                m_pParticle->resetSystem();
        } else {
            m_nState = Button::BTN_NORMAL;
        }
    }
    return bResult;
}

bool Icon::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchMoved(pTouch, pEvent);
    if (!(m_bEnable && IsVisible()))
        return false;
    // A pushed icon stays pushed while the finger moves, even outside the rectangle. Sliding out
    // and back in before the release therefore still counts as a click.
    if (m_nState < Button::BTN_PUSHED)
        m_nState = Window::PtInRectF(&m_ptTouch) != 0 ? Button::BTN_HOVER : Button::BTN_NORMAL;
    return true;
}

bool Icon::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchEnded(pTouch, pEvent);
    if (!(m_bEnable && IsVisible()))
        return false;
    // Must run before the state is reset below, as it needs to know that the press began on the
    // icon. Layout edit mode suppresses the click.
    if (m_nState == Button::BTN_PUSHED && !m_bEditMode && Window::PtInRectF(&m_ptTouch) != 0) {
        m_bClicked = true;
        m_bBlink = false;
    }
    m_nState = Button::BTN_NORMAL;
    return true;
}

bool Icon::TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return Control::TouchCancelled(pTouch, pEvent);
}

void Icon::Destroy()
{
}

void Icon::Render()
{
    if (!IsVisible())
        return;
    Control::Render();
    TypeFont* pFont = GetControlFont(m_dwFontID);
    if (!pFont || !m_bImageValid)
        return;

    const float L = m_rect.left;
    const float R = m_rect.right;
    const float T = m_rect.top;
    const float B = m_rect.bottom;
    const float W = R - L;
    const float H = B - T;

    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    if (pSet) {
        // A pushed icon is drawn 10% larger, centred; the stored rectangle stays.
        float x = L;
        float y = T;
        float w = W;
        float h = H;
        // Half of the added tenth goes to each side. With L = 40 and W = 100, x becomes 35 and w
        // 110, so the icon spans 35 to 145 instead of 40 to 140.
        if (m_nState == Button::BTN_PUSHED && g_bZoomBtn && m_bEnable) {
            x = static_cast<float>(L - 0.05 * W);
            y = static_cast<float>(T - 0.05 * H);
            w = static_cast<float>(1.1 * W);
            h = static_cast<float>(1.1 * H);
        }
        // Being disabled outranks the touch state, and blinking affects the normal look only,
        // swapping in the hover piece while the phase is not 0. A state that matches no case
        // leaves -1, and no image is drawn.
        int nPiece = -1;
        if (!m_bEnable)
            nPiece = PIECE_DISABLE;
        else if (m_nState == Button::BTN_PUSHED)
            nPiece = PIECE_PUSH;
        else if (m_nState == Button::BTN_HOVER)
            nPiece = PIECE_HOVER;
        else if (m_nState == Button::BTN_NORMAL)
            nPiece = (m_bBlink && m_nBlinkPhase != 0) ? PIECE_HOVER : PIECE_NORMAL;
        if (nPiece >= 0) {
            RECTF src = {0.0f, 0.0f, 0.0f, 0.0f};
            pSet->GetRect(m_wImageRect[nPiece], &src);
            vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
            vx::graphics::SendUIQuadToCacheFlip(x, y, w, h, &src, vx::math::MulColor(m_dwBgImageColor, m_dwColor),
                                                m_bFlipX, m_bFlipY);
            vx::graphics::EndUIQuad(false);
        }
    }

    // The text does not depend on the image set being found; it is laid out on the unzoomed
    // rectangle, so it does not shift on a press.
    if (!m_strText.empty()) {
        const float w = pFont->GetWidthFromString(m_strText.c_str()) * m_fTextScale;
        const float fs = static_cast<float>(pFont->GetFontSize()) * m_fTextScale;
        // Both widths are whole numbers, so the halving is an integer division: W = 100 and w =
        // 41.6 give (100 - 41) / 2 = 29. Text wider than the icon gets a negative offset and
        // overhangs on both sides.
        float x = L + static_cast<float>((trunc1(W) - trunc1(w)) / 2);
        if (m_byHorAlign == ALIGN_HOR_LEFT)
            x = L;
        else if (m_byHorAlign == ALIGN_HOR_RIGHT)
            x = R - static_cast<float>(trunc1(w));
        // The font size stands for the height of the single line. With H = 50, a size of 21 and T
        // = 10 this is 29 * 0.5 + 10 = 24.5, cut to 24.
        int y = trunc1(static_cast<float>(trunc1(H) - trunc1(fs)) * 0.5f + T);
        if (m_byVerAlign == ALIGN_VER_BOTTOM)
            y = trunc1(T);
        else if (m_byVerAlign == ALIGN_VER_TOP)
            y = trunc1(B - static_cast<float>(trunc1(fs)));
        RenderControlText(pFont, static_cast<float>(trunc1(x)), static_cast<float>(y), m_strText.c_str(),
                          m_bEnable ? m_dwTextColor : m_dwTextColorGray, m_dwTextColorShadow,
                          (m_dwStyle & HWS_TEXTOUTLINE) != 0, m_fTextScale);
    }

    RenderControlParticle(this, L + W / 2.0f, T + H / 2.0f);
}

void Icon::SetImageSetID(short nID)
{
    Control::SetImageSetID(nID);
    const std::string strName = m_strImageRect;
    SetImageRect(strName.c_str());
}

void Icon::SetImageRect(const char* pszName)
{
    Control::SetImageRect(pszName);
    if (m_bImageValid)
        QueryImageRect();
}

bool Icon::TestClick()
{
    const bool bClicked = m_bClicked;
    m_bClicked = false;
    return bClicked;
}

}  // namespace ui
}  // namespace vx
