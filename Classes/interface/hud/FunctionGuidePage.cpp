/*
 * Shows a full-width guide card that holds the player still until it is tapped away. Open picks
 * the text from a task row or a text id, and Begin blocks movement, hides the rest of the
 * interface and starts the opening clock. Render grows the band from that clock, then reveals the
 * controls and a pulsing hint. A button click or a touch on the page leads to
 * CloseFunctionGuidePage, which lifts the block, may queue a special guide for the row and
 * notifies the scripts. m_nTaskRow carries the row from opening to closing.
 */
#include "interface/hud/FunctionGuidePage.h"

#include <algorithm>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/SpecialGuidePage.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr int kFixedCardText = 10629;
constexpr int kContinueText = 30198;
constexpr uint32_t kGrowMillis = 200;
constexpr uint32_t kBlinkMillis = 250;

}  // namespace

void CFunctionGuidePage::Open(int nTaskRow, int nTextID)
{
    // A positive task row wins over a text id. If neither is positive, no card opens and only the
    // two band images are looked up.
    if (nTaskRow > 0) {
        OpenFunctionGuidePage(nTaskRow);
    } else if (nTextID > 0) {
        OpenFunctionGuidePagetwo(nTextID);
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal9", m_wStyle9);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal13", m_wStyle13);
}

void CFunctionGuidePage::OpenFunctionGuidePage(int nTaskRow)
{
    if (!gm::GetMainPlayer()) {
        return;
    }
    m_nTaskRow = nTaskRow;
    const char* pszText = "";
    // The fixed card is a marker value with its own text, so it is kept away from the task table.
    // Without that table the card still opens, with empty text.
    if (nTaskRow == CSpecialGuidePage::kFixedCard) {
        pszText = hud::Text(kFixedCardText);
    } else if (zConfigTable* pTasks = GetTaskTable()) {
        pszText = hud::Text(pTasks->cellToInt32(static_cast<uint32_t>(nTaskRow), "FUNCTIONSTRID"));
    }
    Begin(pszText);
}

void CFunctionGuidePage::OpenFunctionGuidePagetwo(int nTextID)
{
    if (!gm::GetMainPlayer()) {
        return;
    }
    // Row 0 tells CloseFunctionGuidePage that no special guide follows.
    m_nTaskRow = 0;
    Begin(hud::Text(nTextID));
}

// Uses the main player without testing it, so callers must check first, as both opening methods
// do.
void CFunctionGuidePage::Begin(const char* pszText)
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pPlayer = pManager->GetMainPlayer();
    pPlayer->SetPlayerStand();
    pPlayer->BeginCannotMove(0xFFFFFFFFu);
    if (CInterface* pInterface = pManager->GetInterface()) {
        // Comes before ShowWindow(true), so that hiding everything does not take this card down as
        // well.
        pInterface->HideAll();
    }
    ShowWindow(true);
    BeginPopup();
    // The controls stay hidden while the band grows; Render shows them once it has reached full
    // height.
    for (unsigned int nID : {1000u, 1001u, 1002u}) {
        if (vx::ui::Window* pControl = GetControl(nID)) {
            pControl->ShowWindow(false);
        }
    }
    hud::SetText(GetControl(1001), pszText);
    m_bControlsShown = false;
    m_dwOpenTime = vx::time::GetCurTime();
}

void CFunctionGuidePage::CloseFunctionGuidePage()
{
    EndPopup();
    ShowWindow(false);
    GameManager* pManager = GameManager::GetInstance();
    pManager->SetGameState(pManager->GetGameState());
    if (CPlayer* pPlayer = pManager->GetMainPlayer()) {
        // Replaces the movement block set in Begin, so closing the card any other way would leave
        // the player stuck.
        pPlayer->BeginCannotMove(0);
    }
    CInterface* pInterface = pManager->GetInterface();
    CSpecialGuidePage* pSpecial = pInterface ? pInterface->GetSpecialGuidePage() : nullptr;
    zConfigTable* pTasks = GetTaskTable();
    // The fixed card is queued without a table lookup; other rows need a nonzero SPECIALSHOW.
    if (pSpecial && m_nTaskRow == CSpecialGuidePage::kFixedCard) {
        pSpecial->PushBackSpecialGuideIndex(CSpecialGuidePage::kFixedCard);
    } else if (pSpecial && m_nTaskRow > 0 && pTasks &&
               pTasks->cellToInt32(static_cast<uint32_t>(m_nTaskRow), "SPECIALSHOW") != 0) {
        pSpecial->PushBackSpecialGuideIndex(m_nTaskRow);
    }
    // Cleared after its last use but before the script calls, so that a card opened from one of
    // them keeps its own row.
    m_nTaskRow = 0;
    // The script waiting for the card goes on.
    CToLuaScriptMgr::GetInstance()->onfunctionguildtouch();
    LuaCallbackManage::GetInstance()->OnFunctionGuideTouch();
}

void CFunctionGuidePage::Render()
{
    GameManager* pManager = GameManager::GetInstance();
    if (!IsVisible() || !pManager->GetMainPlayer()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    const uint32_t dwElapsed = dwNow - m_dwOpenTime;
    const float fPageH = m_rect.bottom - m_rect.top;
    float h = fPageH;
    if (dwElapsed < kGrowMillis) {
        // Linear growth around the page centre: 50 ms after opening, the band has 50 / 200, a
        // quarter, of the page height.
        h = fPageH * static_cast<float>(dwElapsed) / static_cast<float>(kGrowMillis);
    } else if (!m_bControlsShown) {
        // Runs once per opening, since Begin resets the flag, and starts the pulse at full size.
        m_bControlsShown = true;
        for (unsigned int nID : {1000u, 1001u, 1002u}) {
            if (vx::ui::Window* pControl = GetControl(nID)) {
                pControl->ShowWindow(true);
            }
        }
        m_dwBlinkTime = dwNow;
        m_fBlinkPhase = 0.0f;
    }
    const float w = std::min(1380.0f, 2.0f * static_cast<float>(vx::graphics::GetDesignWidth()));
    h = std::min(h, 2.0f * static_cast<float>(vx::graphics::GetDesignHeight()));
    const float cx = (m_rect.left + m_rect.right) / 2.0f;
    const float cy = (m_rect.top + m_rect.bottom) / 2.0f;
    const RECTF band = {cx - w / 2.0f, cx + w / 2.0f, cy - h / 2.0f, cy + h / 2.0f};
    vx::ui::Static::DrawImageBegin(0);
    // Heights under 104 use the other image style, which covers the first part of the growth and
    // any page that low.
    vx::ui::Static::DrawImage(band, h < 104.0f ? m_wStyle13 : m_wStyle9, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    vx::ui::Dialog::Render();
    if (!m_bControlsShown) {
        return;
    }
    if (vx::ui::Window* pIcon = GetControl(1000)) {
        hud::Icon(0, 191, pIcon->m_rect);
    }
    uint32_t dwSince = dwNow - m_dwBlinkTime;
    // At each flip the elapsed time restarts at 0, so a late frame cannot push the scale outside
    // 0.75 to 1.0.
    if (dwSince >= kBlinkMillis) {
        m_fBlinkPhase = m_fBlinkPhase == 0.0f ? 1.0f : 0.0f;
        m_dwBlinkTime = dwNow;
        dwSince = 0;
    }
    const float s = static_cast<float>(dwSince) / 1000.0f;
    // The hint shrinks in one phase and grows back in the next: 100 ms in, the scale is 0.9 when
    // shrinking and 0.85 when growing.
    const float fScale = m_fBlinkPhase == 0.0f ? 1.0f - s : 0.75f + s;
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    vx::ui::Window* pHint = GetControl(1002);
    const char* pszHint = hud::Text(kContinueText);
    if (pFont && pHint && *pszHint != '\0') {
        const RECTF& rc = pHint->m_rect;
        // The text size is scaled before centring, so the hint pulses around its middle. Edges 100
        // and 300 with a width of 120 at 0.75 give x = (400 - 90) / 2 = 155.
        const float x = (rc.left + rc.right - pFont->GetRichTextWidth(pszHint) * fScale) / 2.0f;
        const float y = (rc.top + rc.bottom - static_cast<float>(pFont->GetFontSize()) * fScale) / 2.0f;
        pFont->BeginRenderText();
        // Outlined: the hint stands on the band's frame colour.
        pFont->RenderTextShadowEx(x, y, pszHint, 0xFF977C64u, 0xFF000000u, 1.0f, fScale);
        pFont->EndRenderText();
    }
}

void CFunctionGuidePage::HandleInput()
{
    vx::ui::Dialog::HandleInput();
    auto* pButton = dynamic_cast<vx::ui::Button*>(GetControl(1002));
    // Visibility is tested here and in TouchEnded, so a card closed by one is not closed again by
    // the other, which would repeat the script calls.
    if (IsVisible() && pButton && pButton->TestClick()) {
        CloseFunctionGuidePage();
    }
}

bool CFunctionGuidePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (pTouch && IsVisible() && IsActive()) {
        const cc::CCPoint pt = pTouch->getLocation();
        // Any point of the page closes the card, even during the first 200 ms while the band is
        // still growing.
        if (hud::Inside(m_rect, pt.x, pt.y)) {
            CloseFunctionGuidePage();
            return true;
        }
    }
    return bResult;
}
