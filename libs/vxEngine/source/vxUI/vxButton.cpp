/*
 * Implements a push button and a check box on top of Control, plus static functions that paint
 * button frames without a button object. Create and the image setters turn piece names into
 * indices of an image set, and Render picks among those indices by enabled and press state. Touch
 * handlers let Control process the touch first, then move the press state between hover, normal
 * and pushed. A release inside a pushed control raises a click flag that stays up until TestClick
 * reads it. The static painter works in the order DrawImageBegin, DrawImage, DrawImageEnd and
 * passes its image set through a global.
 */
#include "vxUI/vxButton.h"

#include <string>

#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"

namespace vx {
namespace ui {

// The order is fixed by the RUN_ constants: nine names per look, starting at 0, 9, 18 and 27.
// Moving a name makes Render draw the wrong piece.
const char* const szConstButtonImageRectName[BUTTON_IMAGE_RECT_COUNT] = {
    "NormalFill",     "NormalLeft",     "NormalRight",       "NormalTop",          "NormalBottom",
    "NormalTopLeft",  "NormalTopRight", "NormalBottomLeft",  "NormalBottomRight",  "PushFill",
    "PushLeft",       "PushRight",      "PushTop",           "PushBottom",         "PushTopLeft",
    "PushTopRight",   "PushBottomLeft", "PushBottomRight",   "HoverFill",          "HoverLeft",
    "HoverRight",     "HoverTop",       "HoverBottom",       "HoverTopLeft",       "HoverTopRight",
    "HoverBottomLeft", "HoverBottomRight", "DisableFill",    "DisableLeft",        "DisableRight",
    "DisableTop",     "DisableBottom",  "DisableTopLeft",    "DisableTopRight",    "DisableBottomLeft",
    "DisableBottomRight",
};

// Same order as the PIECE_ constants, which index the array filled from these names.
const char* const szConstCheckBoxImageRectName[CHECKBOX_IMAGE_RECT_COUNT] = {
    "Normal", "Hover", "Push", "Check", "Disable",
};

bool g_bZoomBtn = true;
// -1 until the first DrawImageBegin selects a set.
int g_curButtonDrawImageSetID = -1;

namespace {

// Drops the fraction toward zero, so 10.9 becomes 10 and -0.5 becomes 0. Text and check box
// positions land on whole units this way.
inline int trunc1(float f)
{
    return static_cast<int>(f);
}

}  // namespace

// ---- Button ----

Button::Button() : m_nState(BTN_NORMAL), m_bClicked(false)
{
    // Piece lookup leaves the array untouched when the image set is missing, so the indices need a
    // defined start value.
    for (auto& w : m_wImageRect)
        w = 0;
}

Button::~Button() = default;

bool Button::Create(tinyxml2::XMLElement* pElement)
{
    // Runs first because the lookup below needs the image set id and the piece group name held in
    // the base class.
    Control::Create(pElement);
    QueryImageRect();
    CreateControlParticle(this);
    return true;
}

void Button::QueryImageRect()
{
    QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstButtonImageRectName,
                BUTTON_IMAGE_RECT_COUNT, m_wImageRect);
}

bool Button::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchBegan(pTouch, pEvent);
    // An unusable button keeps its state: its last touch point was not updated.
    if (!(m_bEnable && IsVisible()))
        return false;
    // Below BTN_PUSHED means hover or normal, so a button already pushed does not restart its
    // particle effect. In edit mode a touch never pushes the button.
    if (m_nState < BTN_PUSHED && !m_bEditMode && Window::PtInRectF(&m_ptTouch) != 0) {
        if (m_pParticle)
            m_pParticle->resetSystem();
        m_nState = BTN_PUSHED;
    }
    return bResult;
}

bool Button::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchMoved(pTouch, pEvent);
    if (!(m_bEnable && IsVisible()))
        return false;
    // A pushed button stays pushed while the finger moves off it.
    if (m_nState < BTN_PUSHED)
        m_nState = Window::PtInRectF(&m_ptTouch) != 0 ? BTN_HOVER : BTN_NORMAL;
    return true;
}

bool Button::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchEnded(pTouch, pEvent);
    if (!(m_bEnable && IsVisible()))
        return false;
    if (m_nState == BTN_PUSHED) {
        // The flag is only raised here; the page learns of the click at its next TestClick. A
        // release outside drops the press without a click.
        if (!m_bEditMode && Window::PtInRectF(&m_ptTouch) != 0)
            m_bClicked = true;
        m_nState = BTN_NORMAL;
    }
    return true;
}

bool Button::TouchCancelled(cc::CCTouch* /*pTouch*/, cc::CCEvent* /*pEvent*/)
{
    m_bDragging = false;
    m_byResizeEdge = 0;
    return m_bEnable && IsVisible();
}

void Button::Render()
{
    if (!IsVisible())
        return;
    Control::Render();

    // The enlargement of a pushed button lives in this copy only.
    RECTF rc = m_rect;
    // Each side moves out by 5% of the size. A rectangle from 100 to 300 across and 40 to 100 down
    // is drawn from 90 to 310 and 37 to 103, around the same centre. Touch tests are not affected,
    // since m_rect stays as it is.
    if (m_nState == BTN_PUSHED && g_bZoomBtn && m_bEnable) {
        const double W = static_cast<double>(m_rect.right) - m_rect.left;
        const double H = static_cast<double>(m_rect.bottom) - m_rect.top;
        rc.left = static_cast<float>(m_rect.left - 0.05 * W);
        rc.right = static_cast<float>(m_rect.right + 0.05 * W);
        rc.top = static_cast<float>(m_rect.top - 0.05 * H);
        rc.bottom = static_cast<float>(m_rect.bottom + 0.05 * H);
    }
    const float L = rc.left;
    const float R = rc.right;
    const float T = rc.top;
    const float B = rc.bottom;
    const float W = R - L;
    const float H = B - T;

    // Handed to DrawNinePiece below and used as the text inset for side alignment. They stay 0
    // when no frame is drawn, so such text then starts right at the edge.
    float cw = 0.0f;
    float ch = 0.0f;
    bool bPushDrawn = false;
    if (m_bImageValid) {
        ImageSet* pSet = GetControlImageSet(m_sImageSetID);
        int nRun = -1;
        // Disabled wins over the press state, which may still say pushed if the button was
        // disabled during a touch. A state outside the three known ones leaves nRun at -1 and
        // draws no frame.
        if (!m_bEnable)
            nRun = RUN_DISABLE;
        else if (m_nState == BTN_PUSHED)
            nRun = RUN_PUSH;
        else if (m_nState == BTN_NORMAL)
            nRun = RUN_NORMAL;
        else if (m_nState == BTN_HOVER)
            nRun = RUN_HOVER;
        if (pSet && nRun >= 0) {
            vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
            DrawNinePiece(pSet, rc, &m_wImageRect[nRun], (m_dwStyle & HWS_TILE) != 0, m_dwBgImageColor,
                          NINE_PIECE_TRUNC_CORNER, true, &cw, &ch);
            vx::graphics::EndUIQuad(false);
            bPushDrawn = nRun == RUN_PUSH;
        }
    }

    TypeFont* pFont = GetControlFont(m_dwFontID);
    // Reported before the font check, so that a button without text is seen as well. The rectangle
    // passed is the enlarged one.
    if (g_pDrawProbe)
        g_pDrawProbe->Button(this, rc, m_bImageValid && GetControlImageSet(m_sImageSetID) != nullptr,
                             pFont && !m_strText.empty());
    // Without a font the function ends here, so the particle effect is not drawn either.
    if (!pFont)
        return;
    const int w = trunc1(pFont->GetWidthFromString(m_strText.c_str()) * m_fTextScale);
    const int fs = trunc1(static_cast<float>(pFont->GetFontSize()) * m_fTextScale);
    // Centres the text in the drawn frame. With L = 100, W = 200 and text 50 wide, x is 175;
    // pushed, L = 90 and W = 220 give 175 again, so the enlargement alone does not move the text.
    int x = trunc1(L + (W - w) / 2.0f);
    if (m_byHorAlign == ALIGN_HOR_RIGHT)
        x = trunc1(R - w - cw);
    else if (m_byHorAlign == ALIGN_HOR_LEFT)
        x = trunc1(L + cw);
    int y = trunc1(T + (H - fs) / 2.0f);
    if (m_byVerAlign == ALIGN_VER_BOTTOM)
        y = trunc1(T + ch);
    else if (m_byVerAlign == ALIGN_VER_TOP)
        y = trunc1(B - ch - fs);
    // Shifts the text by one unit each way, but only when the Push frame was really drawn; a
    // pushed button without an image keeps its text in place.
    if (bPushDrawn) {
        ++x;
        ++y;
    }
    RenderControlText(pFont, static_cast<float>(x), static_cast<float>(y), m_strText.c_str(),
                      m_bEnable ? m_dwTextColor : m_dwTextColorGray, m_dwTextColorShadow,
                      (m_dwStyle & HWS_TEXTOUTLINE) != 0, m_fTextScale);
    RenderControlParticle(this, L + W / 2.0f, T + H / 2.0f);
}

void Button::Enable(bool bEnable)
{
    // Without this early return, enabling an already enabled button would cancel a press in
    // progress.
    if (bEnable == m_bEnable)
        return;
    m_bEnable = bEnable;
    // TouchEnded ignores a disabled button, so one disabled while pushed is still in the pushed
    // state. Resetting here keeps it from coming back looking pressed.
    if (bEnable)
        m_nState = BTN_NORMAL;
}

void Button::SetImageSetID(short nID)
{
    Control::SetImageSetID(nID);
    // Piece indices belong to one image set, so the same name is looked up again in the new set.
    // The copy keeps the argument apart from the member, which the setter may overwrite.
    const std::string strName = m_strImageRect;
    SetImageRect(strName.c_str());
}

void Button::SetImageRect(const char* pszName)
{
    Control::SetImageRect(pszName);
    // When the image is not valid the old indices stay in the array, but Render checks the same
    // flag and draws no frame from them.
    if (m_bImageValid)
        QueryImageRect();
}

// Several clicks between two polls count as one, and only the first reader sees the click.
bool Button::TestClick()
{
    const bool bClicked = m_bClicked;
    m_bClicked = false;
    return bClicked;
}

// pOut needs room for BUTTON_IMAGE_RECT_COUNT entries. Fill it beforehand if the set might be
// missing, because it is then left unchanged.
void Button::QueryStyleImageRectIndex(int nImageSetID, const char* pszGroup, uint16_t* pOut)
{
    QueryPieces(GetControlImageSet(nImageSetID), pszGroup, szConstButtonImageRectName, BUTTON_IMAGE_RECT_COUNT,
                pOut);
}

void Button::DrawImageBegin(int nImageSetID)
{
    // DrawImage takes no set id and reads this one, so every change of image set needs a new
    // DrawImageBegin.
    g_curButtonDrawImageSetID = nImageSetID;
    ImageSet* pSet = GetControlImageSet(nImageSetID);
    if (pSet)
        vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
}

void Button::DrawImage(RECTF rc, const uint16_t* pPieces, BTNSTATUS eLook, bool bTile, uint32_t dwColor)
{
    // Looks and runs are numbered differently, so the look is translated: hover 0 to piece 18,
    // normal 1 to 0, pushed 2 to 9, disabled 3 to 27.
    static const int s_nRunOfLook[4] = {RUN_HOVER, RUN_NORMAL, RUN_PUSH, RUN_DISABLE};
    // As an unsigned number a negative look becomes very large, so the single comparison below
    // rejects both ends of the range.
    const unsigned int nLook = static_cast<unsigned int>(eLook);
    if (nLook > BTN_DISABLED || !pPieces)
        return;
    DrawNinePiece(GetControlImageSet(g_curButtonDrawImageSetID), rc, pPieces + s_nRunOfLook[nLook], bTile, dwColor,
                  NINE_PIECE_EXACT, true);
}

void Button::DrawImageEnd()
{
    vx::graphics::EndUIQuad(false);
}

// ---- CheckBox ----

CheckBox::CheckBox() : m_nState(Button::BTN_NORMAL), m_bCheck(false), m_bClicked(false)
{
    for (auto& w : m_wImageRect)
        w = 0;
}

CheckBox::~CheckBox() = default;

bool CheckBox::Create(tinyxml2::XMLElement* pElement)
{
    Control::Create(pElement);
    QueryImageRect();
    return true;
}

void CheckBox::QueryImageRect()
{
    QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstCheckBoxImageRectName,
                CHECKBOX_IMAGE_RECT_COUNT, m_wImageRect);
}

bool CheckBox::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchBegan(pTouch, pEvent);
    if (!(m_bEnable && IsVisible()))
        return false;
    if (m_nState < Button::BTN_PUSHED) {
        if (Window::PtInRectF(&m_ptTouch) != 0) {
            // The check changes on the press, so sliding off before the release keeps the new
            // check without raising the click flag. Code that waits for TestClick does not hear of
            // that change.
            m_bCheck = !m_bCheck;
            m_nState = Button::BTN_PUSHED;
        } else {
            // A touch outside also ends a hover left over from an earlier move.
            m_nState = Button::BTN_NORMAL;
        }
    }
    return bResult;
}

bool CheckBox::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchMoved(pTouch, pEvent);
    if (m_nState < Button::BTN_PUSHED)
        m_nState = Window::PtInRectF(&m_ptTouch) != 0 ? Button::BTN_HOVER : Button::BTN_NORMAL;
    return true;
}

bool CheckBox::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchEnded(pTouch, pEvent);
    if (m_nState == Button::BTN_PUSHED) {
        if (Window::PtInRectF(&m_ptTouch) != 0)
            m_bClicked = true;
        // Runs without an enabled test, unlike in Button, so a box disabled during a press does
        // not stay pushed and needs no reset in Enable.
        m_nState = Button::BTN_NORMAL;
    }
    return true;
}

bool CheckBox::TouchCancelled(cc::CCTouch* /*pTouch*/, cc::CCEvent* /*pEvent*/)
{
    m_bDragging = false;
    m_byResizeEdge = 0;
    return m_bActive && m_bEnable && IsVisible();
}

void CheckBox::Render()
{
    if (!IsVisible())
        return;
    Control::Render();

    // The box is placed by its top left corner only; the rectangle's width and height do not go
    // into the piece calls, they only position the label.
    const int L = trunc1(m_rect.left);
    const int T = trunc1(m_rect.top);
    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    if (pSet) {
        vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
        RECTF src = {0.0f, 0.0f, 0.0f, 0.0f};
        if (m_bEnable) {
            int nPiece = -1;
            if (m_nState == Button::BTN_PUSHED)
                nPiece = PIECE_PUSH;
            else if (m_nState == Button::BTN_NORMAL)
                nPiece = PIECE_NORMAL;
            else if (m_nState == Button::BTN_HOVER)
                nPiece = PIECE_HOVER;
            if (nPiece >= 0) {
                pSet->GetRect(m_wImageRect[nPiece], &src);
                vx::graphics::SendUIQuadToCache(static_cast<float>(L), static_cast<float>(T), &src, m_dwBgImageColor);
            }
            // Drawn after the box piece in the same batch, so that the mark lies on top of it.
            if (m_bCheck) {
                pSet->GetRect(m_wImageRect[PIECE_CHECK], &src);
                vx::graphics::SendUIQuadToCache(static_cast<float>(L), static_cast<float>(T), &src, m_dwBgImageColor);
            }
        } else {
            pSet->GetRect(m_wImageRect[PIECE_DISABLE], &src);
            vx::graphics::SendUIQuadToCache(static_cast<float>(L), static_cast<float>(T), &src, m_dwBgImageColor);
        }
        vx::graphics::EndUIQuad(false);
    }

    TypeFont* pFont = GetControlFont(m_dwFontID);
    if (g_pDrawProbe)
        g_pDrawProbe->Button(this, m_rect, pSet != nullptr, pFont && !m_strText.empty());
    if (!pFont || m_strText.empty())
        return;
    const int W = trunc1(m_rect.right - m_rect.left);
    const int H = trunc1(m_rect.bottom - m_rect.top);
    const int fs = trunc1(static_cast<float>(pFont->GetFontSize()) * m_fTextScale);
    // The label starts at the right edge and is centred vertically in whole units. A box from 10.6
    // to 42.9 gives L = 10 and W = 32, so the text starts at 42. With H = 32 and a text height of
    // 15 it starts 17 / 2 = 8 below T; text taller than the box starts above T.
    RenderControlText(pFont, static_cast<float>(L + W), static_cast<float>(T + (H - fs) / 2), m_strText.c_str(),
                      m_bEnable ? m_dwTextColor : m_dwTextColorGray, m_dwTextColorShadow,
                      (m_dwStyle & HWS_TEXTOUTLINE) != 0, m_fTextScale);
}

void CheckBox::SetImageSetID(short nID)
{
    Control::SetImageSetID(nID);
    // As in Button, the name is looked up again because the indices of the old set mean nothing in
    // the new one.
    const std::string strName = m_strImageRect;
    SetImageRect(strName.c_str());
}

void CheckBox::SetImageRect(const char* pszName)
{
    Control::SetImageRect(pszName);
    if (m_bImageValid)
        QueryImageRect();
}

bool CheckBox::TestClick()
{
    const bool bClicked = m_bClicked;
    m_bClicked = false;
    return bClicked;
}

}  // namespace ui
}  // namespace vx
