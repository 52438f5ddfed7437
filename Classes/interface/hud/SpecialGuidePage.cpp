/*
 * Shows the last entry of a queue of guide cards and runs its guide when the player taps it.
 * Pushing a card restarts the opening animation, which Render derives purely from the time since
 * m_dwOpenTime. Touches change the text scale for the pressed look; a release on the icon button
 * arrives through HandleInput and a release elsewhere on the page through TouchEnded, and both end
 * in touchspecialguidepage. That call removes a card, and Render then shows the new last entry or
 * hides the page.
 */
#include "interface/hud/SpecialGuidePage.h"

#include <algorithm>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr int kFixedCardText = 10630;
constexpr uint32_t kBandMillis = 500;
constexpr uint32_t kQuietMillis = 300;

// Either control may be absent from the layout; it is then skipped.
void ShowCardControls(vx::ui::Dialog* pPage, bool bShow)
{
    for (unsigned int nID : {1001u, 1002u}) {
        if (vx::ui::Window* pControl = pPage->GetControl(nID)) {
            pControl->ShowWindow(bShow);
        }
    }
}

// Reads the touch without a null check, so callers test pTouch first.
bool InPage(vx::ui::Dialog* pPage, cc::CCTouch* pTouch)
{
    const cc::CCPoint pt = pTouch->getLocation();
    return hud::Inside(pPage->m_rect, pt.x, pt.y);
}

}  // namespace

bool CSpecialGuidePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    ShowCardControls(this, false);
    return true;
}

void CSpecialGuidePage::OpenSpecialGuidePage(unsigned int nMode)
{
    // back() is only valid on a non-empty queue, so the empty test has to come before it.
    if (!gm::GetMainPlayer() || m_vGuideIndex.empty() || m_vGuideIndex.back() < 1) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // Mode 1 dates the opening 500 ms back, so the first Render already finds the animation over.
    // The controls are shown at once to match, while other modes leave them hidden until Render
    // reveals them.
    m_dwOpenTime = nMode == 1 ? dwNow - kBandMillis : dwNow;
    ShowCardControls(this, nMode == 1);
    m_fTextScale = 1.0f;
    ShowWindow(true);
}

void CSpecialGuidePage::PushBackSpecialGuideIndex(int nIndex)
{
    m_vGuideIndex.push_back(nIndex);
    OpenSpecialGuidePage(2);
}

void CSpecialGuidePage::DelSpecialGuideIndex(int nTaskID)
{
    const auto it = std::find(m_vGuideIndex.begin(), m_vGuideIndex.end(), nTaskID);
    if (it != m_vGuideIndex.end()) {
        m_vGuideIndex.erase(it);
    }
}

void CSpecialGuidePage::touchspecialguidepage(unsigned int nMode)
{
    if (nMode == 1) {
        m_fTextScale = 1.2f;
        return;
    }
    m_fTextScale = 1.0f;
    if (m_vGuideIndex.empty()) {
        return;
    }
    // The value is copied before the guide runs, so the removal below still targets this card even
    // if the queue changes meanwhile.
    const int nLast = m_vGuideIndex.back();
    if (nLast == kFixedCard) {
        if (CPlayer* pPlayer = gm::GetMainPlayer()) {
            pPlayer->GoToTask(1011, 1);
        }
    } else if (zConfigTable* pTasks = GetTaskTable()) {
        CInterface* pInterface = gm::GetInterface();
        CGamePromptPage* pPrompt = pInterface ? pInterface->GetGamePromptPage() : nullptr;
        // An empty function name means there is no guide to run; the card is still removed below.
        const char* pszFunction = pTasks->cell(static_cast<uint32_t>(nLast), "TOUCHLUAFUNCTION");
        if (pPrompt && *pszFunction != '\0') {
            pPrompt->DoGamePromptGuide(pszFunction, "");
        }
    }
    // Removal searches from the front: with 5, 7, 5 queued, the last 5 is run and the first is
    // erased, leaving 7, 5 and card 5 still on show.
    DelSpecialGuideIndex(nLast);
}

void CSpecialGuidePage::Render()
{
    // Hiding comes first, because everything further down calls back() and relies on a non-empty
    // queue.
    if (IsVisible() && (m_vGuideIndex.empty() || m_vGuideIndex.back() == 0)) {
        ShowWindow(false);
        return;
    }
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    const uint32_t dwElapsed = vx::time::GetCurTime() - m_dwOpenTime;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (dwElapsed < kBandMillis) {
        // The factor falls from 1 to 0 over 500 ms, shrinking the band towards the page centre:
        // after 250 ms it is 640 wide and half the page height.
        const float f = 1.0f - static_cast<float>(dwElapsed) / static_cast<float>(kBandMillis);
        const float w = 1280.0f * f;
        const float h = (m_rect.bottom - m_rect.top) * f;
        const float cx = (m_rect.left + m_rect.right) / 2.0f;
        const float cy = (m_rect.top + m_rect.bottom) / 2.0f;
        pUI->DrawIconBegin(10);
        pUI->DrawIcon(cx - w / 2.0f, cy - h / 2.0f, w, h, 0xFFFFFFFFu, 2);
        pUI->DrawIconEnd();
        // Up to 300 ms only the band is seen. From 300 to 500 ms the card is drawn over the still
        // shrinking band.
        if (dwElapsed < kQuietMillis) {
            return;
        }
    }
    ShowCardControls(this, true);
    vx::ui::Dialog::Render();
    vx::ui::Window* pIcon = GetControl(1001);
    vx::ui::Window* pText = GetControl(1002);
    if (pIcon) {
        hud::Icon(0, 191, pIcon->m_rect);
    }
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    const int nLast = m_vGuideIndex.back();
    const char* pszText = nullptr;
    if (nLast == kFixedCard) {
        pszText = vx::language::GetStringByID(kFixedCardText);
    } else if (zConfigTable* pTasks = GetTaskTable()) {
        pszText = vx::language::GetStringByID(pTasks->cellToInt32(static_cast<uint32_t>(nLast), "SPECIALSTRID"));
    }
    // Besides skipping the drawing, this guarantees at least one character for the search below.
    if (!pFont || !pText || !pszText || *pszText == '\0') {
        return;
    }
    const RECTF& rc = pText->m_rect;
    const float fSize = static_cast<float>(pFont->GetFontSize());
    pFont->BeginRenderText();
    pFont->RenderTextEx(rc.left, rc.top, pszText, 0xFFFFFFFFu, m_fTextScale);
    pFont->EndRenderText();
    // The pointing hand follows the text's last character.
    const char* pszLast = pszText;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only lead bytes move pszLast. For
    // two ASCII letters and a three-byte character it ends on the third byte of the text, where
    // that last character starts.
    for (const char* p = pszText; *p; ++p) {
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) {
            pszLast = p;
        }
    }
    const float fLastWidth = pFont->GetWidthFromString(pszLast);
    // With a text width of 200, a last character of 20 and a font size of 20, x is 160 right of
    // the text's left edge at scale 1. The whole offset is scaled so that the hand keeps its place
    // in the enlarged pressed text.
    const float x = rc.left + m_fTextScale * (pFont->GetRichTextWidth(pszText) - fLastWidth - fSize);
    pUI->DrawIconBegin(0);
    pUI->DrawIcon(x, rc.top - 3.0f, fSize * m_fTextScale, fSize * m_fTextScale, 0xFFFFFFFFu, 30);
    pUI->DrawIconEnd();
}

void CSpecialGuidePage::HandleInput()
{
    vx::ui::Dialog::HandleInput();
    auto* pButton = dynamic_cast<vx::ui::Button*>(GetControl(1001));
    // TestClick is polled here after the base class has handled its input; the result is the same
    // as a release on the rest of the page.
    if (pButton && pButton->TestClick()) {
        touchspecialguidepage(2);
    }
}

bool CSpecialGuidePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (pTouch && IsVisible() && IsActive() && InPage(this, pTouch)) {
        touchspecialguidepage(1);
    }
    return bResult;
}

bool CSpecialGuidePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // A release on the icon button is its click, handled once in HandleInput.
    const cc::CCPoint pt = pTouch ? pTouch->getLocation() : cc::CCPoint();
    vx::ui::Window* pButton = GetControl(1001);
    // A hidden button does not count, so a release over its place is then handled here as a tap on
    // the page.
    const bool bOnButton = pButton && pButton->IsVisible() && hud::Inside(pButton->m_rect, pt.x, pt.y);
    if (pTouch && !bOnButton && IsVisible() && IsActive() && InPage(this, pTouch)) {
        touchspecialguidepage(2);
        return true;
    }
    return bResult;
}
