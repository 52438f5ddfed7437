/*
 * Shows help texts as a scrolling page of wrapped lines over a full-screen background. Init must
 * come first: it turns a list of text ids into lines and works out how many fit, on which the
 * drawing, the scroll bar and the touch handling depend. Touches only feed the shared scroll
 * state; Render lets it advance, clamps it to MaxOffset, moves the bar to match and then draws the
 * lines in view. Close hands the popup back to the dialog that opened the page.
 */
#include "interface/hud/BossDescPage.h"

#include <algorithm>
#include <cstdlib>

#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr int kTitleText = 160155;

}  // namespace

CBossDescPage::~CBossDescPage()
{
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
}

bool CBossDescPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1004))) {
        pBar->m_dwStyle |= vx::ui::HWS_SBS_VERTICAL;
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        // Disabled, as the bar only shows the position that UpdateScrollBar gives it; scrolling is
        // done on the text itself.
        pBar->Enable(false);
    }
    return true;
}

float CBossDescPage::LineHeight() const
{
    return hud::Height(hud::Rect(const_cast<CBossDescPage*>(this)->GetControl(2001)));
}

float CBossDescPage::MaxOffset() const
{
    // With 30 lines of height 24 and room for 12 this is 18 x 24 = 432. The subtraction is
    // unsigned, so it must stay behind Scrolls().
    return Scrolls() ? static_cast<float>(m_vLines.size() - m_nFitLines) * LineHeight() : 0.0f;
}

int CBossDescPage::Init(const char* pszIDs, vx::ui::Dialog* pOpener)
{
    m_pOpener = pOpener;
    m_vLines.clear();
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pszIDs || !m_pFont) {
        return 0;
    }
    const float fWidth = hud::Width(hud::Rect(this, 2001));
    const char* p = pszIDs;
    // Ids are parted by '@'. For "12@34" atoi reads 12 but does not move p, so the inner loop
    // walks to the '@' and the step after it lands on 34. Ids whose text is empty add no line.
    while (*p) {
        const int nID = std::atoi(p);
        const char* pszText = hud::Text(nID);
        if (*pszText != '\0') {
            m_pFont->SplitText(pszText, fWidth, m_vLines, 1.0f);
        }
        while (*p && *p != '@') {
            ++p;
        }
        if (*p == '@') {
            ++p;
        }
    }
    const float fLine = LineHeight();
    // Only whole lines count: an area of 300 with lines of 24 gives 12, not 12.5.
    m_nFitLines = fLine > 0.0f ? static_cast<size_t>(hud::Height(hud::Rect(this, 2000)) / fLine) : 0;
    m_scroll.Reset();
    m_nTouchID = -1;
    if (vx::ui::Window* pBar = GetControl(1004)) {
        pBar->ShowWindow(Scrolls());
    }
    UpdateScrollBar();
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStyle8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    m_hLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg");
    m_hRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg");
    return 1;
}

void CBossDescPage::Open()
{
    PlayUiSoundEffect(1);
    vx::ui::Dialog::Open();
}

void CBossDescPage::HandleInput()
{
    vx::ui::Dialog::HandleInput();
    auto* pClose = dynamic_cast<vx::ui::Button*>(GetControl(1001));
    if (pClose && pClose->TestClick()) {
        PlayUiSoundEffect(2);
        Close();
    }
}

void CBossDescPage::Close()
{
    if (vx::ui::Manager::GetInstance()->GetPopUpDialog() == this) {
        EndPopup();
    }
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    // The opener is used once and then forgotten, so a second Close cannot bring it back. It is
    // not owned and has to live until then.
    if (m_pOpener) {
        m_pOpener->BeginPopup();
        m_pOpener = nullptr;
    }
}

void CBossDescPage::UpdateScrollBar()
{
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1004));
    if (!pBar || !Scrolls()) {
        return;
    }
    const float fLines = static_cast<float>(m_vLines.size());
    // The bar's range is the hidden share of the lines times its height: 18 of 30 lines hidden on
    // a bar 300 high gives 180. An offset of 216 out of 432 then sets position 90.
    const float fMax = (fLines - static_cast<float>(m_nFitLines)) / fLines * hud::Height(pBar->m_rect);
    pBar->SetMaxPos(static_cast<int>(fMax));
    const float fMaxOffset = MaxOffset();
    pBar->SetPos(fMaxOffset > 0.0f ? static_cast<int>(m_scroll.fOffset / fMaxOffset * fMax) : 0);
}

void CBossDescPage::TheArenaHelpDraw()
{
    const float fLine = LineHeight();
    if (fLine <= 0.0f) {
        return;
    }
    const RECTF clip = hud::Rect(this, 2000);
    const RECTF first = hud::Rect(this, 2001);
    const size_t nFirst = static_cast<size_t>(m_scroll.fOffset / fLine);
    const size_t nEnd = std::min(m_vLines.size(), nFirst + m_nFitLines + 1);
    const float fGlyph = static_cast<float>(m_pFont->GetFontSize());
    vx::graphics::BeginClipRectRender(&clip, 0);
    m_pFont->BeginRenderText();
    for (size_t i = nFirst; i < nEnd; ++i) {
        // Screen y grows upwards: later lines lie lower, and the offset lifts them all. The text
        // is then centred in its slot and made relative to the clip rectangle.
        const float fSlotBottom = first.bottom - static_cast<float>(i) * fLine + m_scroll.fOffset;
        const float y = fSlotBottom - fLine + (fLine - fGlyph) / 2.0f;
        m_pFont->RenderTextEx(first.left - clip.left, y - clip.top, m_vLines[i].c_str(), 0xFFFFFFFFu, 1.0f);
    }
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

void CBossDescPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    vx::graphics::BeginSelfAlphaBlendMode(1, 0);
    if (m_hLeft) {
        vx::graphics::RenderTexture(0.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, m_hLeft, false);
    }
    if (m_hRight) {
        vx::graphics::RenderTexture(fW / 2.0f, 0.0f, fW / 2.0f, fH, 0xFFFFFFFFu, m_hRight, false);
    }
    vx::graphics::EndSelfAlphaBlendMode();
    const RECTF title = hud::Rect(this, 1002);
    const float fHalf = hud::Width(title) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(25);
    pUI->DrawIcon(title.left, title.top, fHalf, hud::Height(title), 0xFFFFFFFFu, 24);
    pUI->DrawIconFlip(title.left + fHalf, title.top, fHalf, hud::Height(title), 0xFFFFFFFFu, 24, true, false);
    pUI->DrawIconEnd();
    m_pFont->BeginRenderText();
    m_pFont->RenderText(title, hud::Text(kTitleText), 0xFFFEF8EEu, 0xFFFEF8EEu, 0xFFBAB19Cu, 0xFFBAB19Cu, 0xFF000000u,
                        1.0f, 1.5f);
    m_pFont->EndRenderText();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1005), m_wStyle8, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    if (Scrolls()) {
        // Clamping follows the advance, so that the bar and the cast of the offset to a line index
        // in TheArenaHelpDraw work on the limited value.
        m_scroll.Advance();
        m_scroll.Clamp(MaxOffset());
        UpdateScrollBar();
    }
    TheArenaHelpDraw();
    vx::ui::Dialog::Render();
}

bool CBossDescPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // One finger is followed at a time; others are ignored until it lifts.
    if (!pTouch || (m_nTouchID != -1 && m_nTouchID != pTouch->getID())) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (!hud::Inside(hud::Rect(this, 2000), pt.x, pt.y)) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    m_scroll.fStartX = m_scroll.fLastX = pt.x;
    m_scroll.fStartY = m_scroll.fLastY = pt.y;
    if (Scrolls()) {
        m_scroll.Begin(pt.x, pt.y);
    }
    return bResult;
}

bool CBossDescPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && pTouch->getID() == m_nTouchID && m_scroll.bDrag) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_scroll.Move(pt.x, pt.y);
        m_scroll.Clamp(MaxOffset());
    }
    return bResult;
}

bool CBossDescPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 2000), pt.x, pt.y) && m_scroll.FarFromStart(pt.x, pt.y) && m_scroll.bDrag &&
        Scrolls()) {
        m_scroll.Release();
    }
    // Cleared after the Release test, which reads bDrag, and also when the finger lifts outside
    // the text, so that the next touch can be followed.
    m_scroll.bDrag = false;
    m_nTouchID = -1;
    return bResult;
}
