/*
 * Runs a countdown whose whole life after opening happens in Render, one step per drawn frame.
 * Both Open forms go through Begin, which resets the animation, the count and the clock. Render
 * then takes the count down, widens and fades in the plate, and adds the text once the plate is
 * nearly opaque. The free functions find the page through the table and set m_bResultAtEnd, which
 * decides whether a count that runs out leads to the fight result.
 */
#include "interface/framework/DaojishiPage.h"

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/results/FailPage.h"
#include "interface/results/SorcePage.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Table;

}  // namespace

bool CDaojishiPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    m_pArea = GetControl(50000);
    return bLoaded;
}

void CDaojishiPage::Begin(int nSound, int nCount)
{
    PlayUiSoundEffect(nSound);
    Center(true, true);
    m_fTextScale = 3.0f;
    m_nTextDrop = 100;
    m_pArea = GetControl(50000);
    m_nAlpha = 0;
    m_nLastStep = vx::time::GetCurTime();
    m_nInset = 300;
    m_nCount = nCount;
}

void CDaojishiPage::Open(int nFormatID)
{
    Begin(35, 5);
    m_nFormatID = nFormatID;
    m_nMode = 0;
    ShowWindow(true);
}

void CDaojishiPage::Open(const char* pszCaption, int nSeconds)
{
    const std::string strCaption = pszCaption ? pszCaption : "";
    // Callers may repeat the same caption while it is showing; returning here keeps the count and
    // animation from starting over.
    if (IsVisible() && m_nMode == 1 && m_strCaption == strCaption) {
        return;
    }
    Begin(41, nSeconds);
    m_strCaption = strCaption;
    m_nMode = 1;
    ShowWindow(true);
}

void CDaojishiPage::Close()
{
    ShowWindow(false);
    m_nMode = 0;
    m_strCaption.clear();
}

void CDaojishiPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    if (m_nCount <= 0) {
        // A false flag holds back the result for one run only, since it goes back to true here.
        if (m_bResultAtEnd) {
            OpenFightResultPage(0);
        } else {
            m_bResultAtEnd = true;
        }
        Close();
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // The unsigned difference stays right when the clock wraps. One frame takes off at most one
    // count, so a stall of 3500 ms still costs 1, not 3.
    if (dwNow - static_cast<uint32_t>(m_nLastStep) > 1000u) {
        m_nLastStep = dwNow;
        --m_nCount;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (m_pArea) {
        const RECTF& rc = m_pArea->m_rect;
        pUI->DrawIconBegin(107, false);
        pUI->DrawIcon(rc.left + m_nInset, rc.top, rc.right - rc.left - 2.0f * m_nInset, rc.bottom - rc.top,
                      (static_cast<uint32_t>(m_nAlpha) << 24) | 0xFFFFFFu, 0);
        pUI->DrawIconEnd();
    }
    // Alpha goes 0, 30, 60 up to 240, then 255. It reaches 210 in the seventh frame, the first to
    // pass the 201 test and show text.
    m_nAlpha = m_nAlpha + 20 < 255 ? m_nAlpha + 30 : 255;
    m_nInset = m_nInset > 20 ? m_nInset - 20 : 0;
    if (m_nAlpha < 201) {
        return;
    }
    // Drop and scale settle together after 13 text frames: 100 falls by 8 to 4 and then 0, while
    // 3.0 shrinks by 0.14 to 1.32 and then stops at 1.2.
    m_nTextDrop = m_nTextDrop > 8 ? m_nTextDrop - 8 : 0;
    m_fTextScale = m_fTextScale - 0.14f < 1.2f ? 1.2f : m_fTextScale - 0.14f;
    if (m_nMode == 1) {
        vx::format::Format(m_szShown, sizeof(m_szShown), "%s", m_strCaption.c_str());
    } else {
        const char* pszFormat = vx::language::GetStringByID(m_nFormatID);
        vx::format::Format(m_szShown, sizeof(m_szShown), pszFormat ? pszFormat : "", m_nCount);
    }
    vx::ui::TypeFont* pFont = pUI->GetTypeFont(0);
    if (!pFont || !m_pArea) {
        return;
    }
    const RECTF& rc = m_pArea->m_rect;
    const float fWidth = pFont->GetRichTextWidth(m_szShown) * m_fTextScale;
    const float fX = rc.left + (rc.right - rc.left - fWidth) / 2.0f;
    // The text hangs from its y, 30 above the area's lower edge: on the plate.
    const float fLower = rc.top < rc.bottom ? rc.top : rc.bottom;
    pFont->BeginRenderText();
    pFont->RenderText(fX, fLower + 30.0f - static_cast<float>(m_nTextDrop), m_szShown, 0xFF00CCFFu, m_fTextScale);
    pFont->EndRenderText();
}

void OpenDaoshuOver(int nSeconds, int nFormatID, bool bWithResult)
{
    CInterface* pTable = Table();
    CDaojishiPage* pPage = pTable ? pTable->GetDaojishiPage() : nullptr;
    if (!pPage) {
        return;
    }
    CFailPage* pFail = pTable->GetFailPage();
    if (bWithResult && pFail) {
        pFail->m_bCountdownEnded = false;
    }
    // With the fail page already up no countdown starts; that page is only told that the countdown
    // is over.
    if (bWithResult && pFail && pFail->IsVisible()) {
        pFail->m_bCountdownEnded = true;
    } else {
        pPage->Open(nFormatID);
        // Must follow Open, which sets the count to 5.
        pPage->m_nCount = nSeconds;
    }
    pPage->m_bResultAtEnd = bWithResult;
}

void OpenDaoshu(const char* pszCaption, int nSeconds, bool bWithResult)
{
    CInterface* pTable = Table();
    if (CDaojishiPage* pPage = pTable ? pTable->GetDaojishiPage() : nullptr) {
        pPage->m_bResultAtEnd = bWithResult;
        // May return early for a repeated caption, but the flag above has been updated by then.
        pPage->Open(pszCaption, nSeconds);
    }
}

void CloseDaoshu(bool bWithResult)
{
    CInterface* pTable = Table();
    if (CDaojishiPage* pPage = pTable ? pTable->GetDaojishiPage() : nullptr) {
        if (pPage->IsVisible()) {
            pPage->Close();
        }
        // Stored even when the page is hidden. Closing this way opens no result, because only a
        // count that runs out in Render does.
        pPage->m_bResultAtEnd = bWithResult;
    }
}

void OpenFightResultPage(int nResult)
{
    CInterface* pTable = Table();
    if (!pTable) {
        return;
    }
    if (nResult == 1) {
        if (CFailPage* pFail = pTable->GetFailPage(); pFail && !pFail->IsVisible()) {
            pFail->Open(false);
        }
    } else if (nResult == 0) {
        if (CSorcePage* pScore = pTable->GetScorePage()) {
            pScore->Open(false);
        }
    }
}
