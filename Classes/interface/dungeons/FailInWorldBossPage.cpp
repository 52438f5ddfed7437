// World boss death screen.

#include "interface/dungeons/FailInWorldBossPage.h"

#include <cstdlib>
#include <string>

#include "game/GameServices.h"
#include "interface/arena/BaWangCaculatePage.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

// The seconds in red, then the text in white. The text is shared with the
// other death page, which formats it: its "%d" takes the seconds' place.
void FormatWaitLine(char* pOut, size_t nSize, const char* pszText, int nWait)
{
    const std::string strText = pszText ? pszText : "";
    const size_t at = strText.find("%d");
    std::string strFormat;
    // The finished format contains a "%d" in either case. A text without one gets the number in
    // front; "Wait %d s" becomes "#FFFFFFWait #FF0000%d#FFFFFF s". When the text starts with "%d",
    // the leading white tag is left out because nothing precedes the number.
    if (at == std::string::npos) {
        strFormat = "#FF0000%d#FFFFFF" + strText;
    } else {
        strFormat = (at ? "#FFFFFF" + strText.substr(0, at) : std::string()) + "#FF0000%d#FFFFFF" +
                    strText.substr(at + 2);
    }
    FormatCut(pOut, nSize, strFormat.c_str(), nWait);
}

}  // namespace

CFailInWorldBossPage::~CFailInWorldBossPage()
{
    vx::graphics::DeleteTexture(m_hBackground);
    vx::graphics::DeleteTexture(m_hBanner);
}

bool CFailInWorldBossPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pRevive = GetControl(2000);
    if (m_pRevive) {
        m_pRevive->ShowWindow(true);
    }
    m_pWaitText = GetControl(2002);
    return true;
}

// The result says whether the current scene is the world boss scene, not whether the page was
// opened: it is true even when the page is already showing or does not exist.
bool OpenWorldBossDeathPage()
{
    CScene* pScene = gm::GetCurrentScene();
    CInterface* t = gm::GetInterface();
    if (!pScene || pScene->GetSceneID() != kWorldBossScene) {
        return false;
    }
    CFailInWorldBossPage* pPage = t ? t->GetFailInWorldBossPage() : nullptr;
    // Opening a visible page again would reload its textures and allow a second free revive
    // request for the same death.
    if (pPage && !pPage->IsVisible()) {
        pPage->Open();
    }
    return true;
}

void CFailInWorldBossPage::Open()
{
    CInterface* t = gm::GetInterface();
    CScene* pScene = gm::GetCurrentScene();
    CExerciseBrowsePage* pBrowse = t ? t->GetExercisBrowsePage() : nullptr;
    // The death page gives way to the result page if that is already showing in such an activity
    // scene. The pointer t needs no test of its own here, since pBrowse is null whenever t is.
    if (pScene && pBrowse && pBrowse->IsMeInActivityScene(2, pScene->GetSceneID()) == 1 &&
        t->GetBaWangCaculatePage()->IsVisible()) {
        return;
    }
    // Releases what an earlier opening may still hold before the handles are overwritten.
    vx::graphics::DeleteTexture(m_hBackground);
    vx::graphics::DeleteTexture(m_hBanner);
    m_hBackground = vx::graphics::CreateTexture("interfacetexture/quan_5.png", false);
    m_hBanner = vx::graphics::CreateTexture("interfacetexture/shibai.png", false);
    if (CPlayer* pMain = gm::GetMainPlayer()) {
        pMain->ExcuteScriptFunction("s_relivecost");
    }
    // A wait that is already set is kept; only zero, which Close leaves behind, loads the default
    // seconds from the text. If that text does not start with a number, atoi gives 0 and the first
    // frame asks for the free revive at once.
    if (m_fWait == 0.0f) {
        m_fWait = static_cast<float>(std::atoi(pages::Text(185009) ? pages::Text(185009) : ""));
    }
    m_bFreeReviveAsked = false;
    BeginPopup();
}

void CFailInWorldBossPage::Close()
{
    ShowWindow(false);
    if (CInterface* t = gm::GetInterface()) {
        t->ShowWorldBossPage();
    }
    // Zero makes the next Open load the default wait again.
    m_fWait = 0.0f;
    m_bFreeReviveAsked = false;
    vx::graphics::DeleteTexture(m_hBackground);
    vx::graphics::DeleteTexture(m_hBanner);
}

// The free revive is asked for once per death; the server's answer brings
// the player back and the next frame closes the page.
void CFailInWorldBossPage::AskFreeRevive()
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (m_bFreeReviveAsked || !pMain) {
        return;
    }
    // Set before the request, because Render calls this on every frame once the wait is over.
    // Without a main player the flag stays clear, and the next frame tries again.
    m_bFreeReviveAsked = true;
    pMain->Relive(1, 0, 0);
}

void CFailInWorldBossPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    // Any health other than zero means the player is back, whether through the free or the paid
    // revive. The return matters, as Close has just released the textures drawn below.
    if (pMain && pMain->GetHP() != 0) {
        Close();
        return;
    }
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    if (m_hBackground) {
        vx::graphics::RenderTexture(0.0f, 0.0f, fW, fH, 0xFFFFFFFFu, m_hBackground, false);
    }
    if (m_hBanner) {
        const RECTF rc = hud::Rect(this, 1000);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFFu, m_hBanner, false);
    }
    // Elapsed time is in milliseconds and the wait in seconds: a 16 ms frame takes 10 down to
    // 9.984.
    const float fStep = static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f;
    if (m_fWait > fStep) {
        m_fWait -= fStep;
        if (m_fWait <= 0.0f) {
            AskFreeRevive();
        }
    } else {
        // The last step is cut to exactly zero, so the countdown never shows a negative number.
        m_fWait = 0.0f;
        AskFreeRevive();
    }
    vx::ui::Dialog::Render();
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return;
    }
    // The cast drops the fraction, so 9.984 shows as 9 and the last second shows as 0.
    FormatWaitLine(m_szWait, sizeof(m_szWait), hud::Text(180136), static_cast<int>(m_fWait));
    const RECTF wait = hud::Rect(m_pWaitText);
    pFont->BeginRenderText();
    pFont->RenderTextEx(wait.left + (hud::Width(wait) - pFont->GetRichTextWidth(m_szWait)) / 2.0f, wait.top,
                        m_szWait, 0xFFFFFFFFu, 1.0f);
    pFont->EndRenderText();
    char sz[256];
    // Price line: "cost" text, currency icon, second text, centred on the button.
    const RECTF btn = hud::Rect(m_pRevive);
    FormatCut(sz, sizeof(sz), hud::Text(180134), m_nReviveCost);
    const char* pszTail = hud::Text(180266);
    const float w1 = pFont->GetRichTextWidth(sz);
    const float w2 = pFont->GetRichTextWidth(pszTail);
    const float fFont = static_cast<float>(pFont->GetFontSize());
    // Centres both texts and the 33 unit icon as one line. On a button 200 wide, with texts of 60
    // and 40, the line is 133 wide and starts 33.5 from the left edge.
    float x = btn.left + (hud::Width(btn) - (w1 + 33.0f + w2)) / 2.0f;
    const float yText = btn.top + (hud::Height(btn) - fFont) / 2.0f;
    pFont->BeginRenderText();
    pFont->RenderText(x, yText, sz, 0xFFF3CE9Fu, 0xFF000000u, 1.0f, 1.0f);
    pFont->EndRenderText();
    x += w1;
    // Only types 2 and 4 have an icon; for others the 33 unit gap stays, because the width above
    // already includes it.
    const unsigned int nIcon = m_nReviveType == 2 ? 29u : (m_nReviveType == 4 ? 139u : 0u);
    if (nIcon) {
        const float y = btn.top + (hud::Height(btn) - 33.0f) / 2.0f;
        hud::Icon(0, nIcon, RECTF{x, x + 33.0f, y, y + 33.0f});
    }
    x += 33.0f;
    pFont->BeginRenderText();
    pFont->RenderText(x, yText, pszTail, 0xFFF3CE9Fu, 0xFF000000u, 1.0f, 1.0f);
    pFont->EndRenderText();
}

void CFailInWorldBossPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pButton = dynamic_cast<vx::ui::Button*>(m_pRevive);
    if (!pButton || !pButton->TestClick()) {
        return;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    // Type 2 is paid in gold and type 4 in items from the bags; a shortage ends in a message and
    // no request is sent. Other types go to Relive without a check here.
    if (m_nReviveType == 2 && pMain->GetGold() < m_nReviveCost) {
        gm::TNoastL(10506, 0x00CCFF);
        return;
    }
    if (m_nReviveType == 4 && pMain->GetGoodsAmountInBags("fuhuobi") < static_cast<int>(m_nReviveCost)) {
        gm::TNoastL(180583, 0x00CCFF);
        return;
    }
    // The page stays open after the request; Render closes it once the player has health again.
    pMain->Relive(m_nReviveType, static_cast<int>(m_nReviveCost), 0);
}
