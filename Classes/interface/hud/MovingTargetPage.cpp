/*
 * Shows a popup of three centred text lines over a dimmed screen and holds the scene and the main
 * player until it closes. Open hands the text IDs to InitializeRelatrd, which refuses them or
 * stores them and freezes the game, and then shows the window. Render looks the texts up again
 * each frame and steps the pulse of the hint. An accepted tap sends the start message, runs the
 * scene script and calls Close, which undoes the freeze. The caption helpers keep no state of
 * their own, so the second caption page draws with them too.
 */
#include "interface/hud/MovingTargetPage.h"

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/generals/WuJiangPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr int kHintText = 11357;

#pragma pack(push, 1)
// The scene's clock starts, (1,247)/61.
struct stTimeStartCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubId;
    int32_t nTimeType;
};
#pragma pack(pop)
// A 2-byte head and three 4-byte fields make 14. Without the packing, padding after the head would
// move dwSubId away from offset 6.
static_assert(sizeof(stTimeStartCmd) == 14, "time start command size");

// Scenes whose fighting general shows its panel once the caption closes.
bool OpensGeneralPanel(int nSceneID)
{
    // The gaps count: 976, 982 and 983 are not in the set. EscapeOk in the name bar tests the same
    // IDs.
    return (nSceneID >= 970 && nSceneID <= 975) || nSceneID == 980 || nSceneID == 981 ||
           (nSceneID >= 984 && nSceneID <= 986) || nSceneID == 997;
}

}  // namespace

namespace caption {

void Freeze(bool bFreeze)
{
    if (CScene* pScene = gm::GetCurrentScene()) {
        pScene->Sleep(bFreeze ? 0xFFFFFFFFu : 0u);
    }
    if (CPlayer* pPlayer = gm::GetMainPlayer()) {
        pPlayer->BeginCannotMove(bFreeze ? 0xFFFFFFFFu : 0u);
    }
}

void DrawLine(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColor, uint32_t dwOutline,
              float fScale)
{
    if (!pszText || *pszText == '\0') {
        return;
    }
    // The text width is scaled before centring: in a rectangle 400 wide, a text of width 100 at
    // scale 2.2 takes 220 and starts 90 from the left edge.
    const float x = rc.left + (rc.right - rc.left - pFont->GetRichTextWidth(pszText) * fScale) / 2.0f;
    const float y = rc.top + (rc.bottom - rc.top - static_cast<float>(pFont->GetFontSize()) * fScale) / 2.0f;
    pFont->RenderTextShadowEx(x, y, pszText, dwColor, dwOutline, 1.0f, fScale);
}

void DrawHint(vx::ui::TypeFont* pFont, vx::ui::Window* pHint, int& nAlpha, int& nStep)
{
    if (pHint) {
        const uint32_t dwColor = static_cast<uint32_t>(nAlpha) * 0x1000000u + 0x684A31u;
        // A light outline: the dark brown hint stands on the dark and blue backdrops.
        pFont->RenderText(pHint->m_rect, vx::language::GetStringByID(kHintText), dwColor, 0xFFF0EAD8u, 1.0f, 1.0f);
    }
    // With a step of 5 the alpha climbs from 127 to 252, then 257 is cut to 255 and the step turns
    // negative. Without the cut, 257 would overflow the top byte of the colour and the hint would
    // almost vanish for a frame.
    nAlpha += nStep;
    if (nAlpha >= 255 || nAlpha <= 127) {
        nAlpha = nAlpha >= 255 ? 255 : 127;
        nStep = -nStep;
    }
}

}  // namespace caption

bool CMovingTargetPage::InitializeRelatrd(int nLine1, int nLine2, int nLine3)
{
    const int nLines[3] = {nLine1, nLine2, nLine3};
    bool bText = false;
    for (int nID : nLines) {
        const char* pszText = vx::language::GetStringByID(nID);
        bText = bText || (pszText && *pszText != '\0');
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Refusing here, before the freeze, means a caption that never appears leaves no scene or
    // player held.
    if (!bText || !m_pFont) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        m_nLine[i] = nLines[i];
    }
    m_nHintAlpha = 127;
    m_nHintStep = 5;
    caption::Freeze(true);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStyle8);
    return true;
}

bool CMovingTargetPage::Open(int nLine1, int nLine2, int nLine3)
{
    if (!InitializeRelatrd(nLine1, nLine2, nLine3)) {
        return false;
    }
    PlayUiSoundEffect(1);
    ShowWindow(true);
    BeginPopup();
    return true;
}

void CMovingTargetPage::Close()
{
    for (int& nLine : m_nLine) {
        nLine = 0;
    }
    caption::Freeze(false);
    CScene* pScene = gm::GetCurrentScene();
    CInterface* pInterface = gm::GetInterface();
    // The freeze is lifted before the panel opens, so this Close cannot undo a hold that the panel
    // might set for itself.
    if (pScene && pInterface && OpensGeneralPanel(static_cast<int>(pScene->GetID()))) {
        if (CWuJiangPage* pPanel = pInterface->GetWuJiangPage()) {
            pPanel->Open();
        }
    }
    EndPopup();
    ShowWindow(false);
}

void CMovingTargetPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    vx::ui::Dialog::Render();
    // Black at alpha 127, about half. It comes after the dialog's own drawing and so dims that
    // too, while the frame and texts drawn later stay bright.
    vx::graphics::RenderSolidQuad(0.0f, 0.0f, static_cast<float>(vx::graphics::GetDesignWidth()),
                                  static_cast<float>(vx::graphics::GetDesignHeight()), 0x7F000000u);
    if (vx::ui::Window* pFrame = GetControl(1001)) {
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(pFrame->m_rect, m_wStyle8, false, 0xFFFFFFFFu);
        vx::ui::Static::DrawImageEnd();
    }
    m_pFont->BeginRenderText();
    for (int i = 0; i < 3; ++i) {
        const char* pszText = m_nLine[i] != 0 ? vx::language::GetStringByID(m_nLine[i]) : nullptr;
        if (vx::ui::Window* pCell = GetControl(2000u + static_cast<unsigned int>(i))) {
            caption::DrawLine(m_pFont, pCell->m_rect, pszText, i == 0 ? 0xFFCADEB4u : 0xFFFFFFFFu, 0xFF000000u,
                              i == 0 ? 2.2f : 1.1f);
        }
    }
    caption::DrawHint(m_pFont, GetControl(1002), m_nHintAlpha, m_nHintStep);
    m_pFont->EndRenderText();
}

bool CMovingTargetPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The dialog's own result is dropped: while the page is visible it claims every touch, even
    // one beside its controls.
    return IsVisible();
}

bool CMovingTargetPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // The dialog's handling may already have hidden the page, and then the tap must not start the
    // clock.
    if (!IsVisible()) {
        return bResult;
    }
    CScene* pScene = gm::GetCurrentScene();
    CToLuaScript* pScript = pScene ? pScene->GetLuaScript() : nullptr;
    // In these cases the tap is swallowed and the caption stays. A scene without a script counts
    // as not waiting.
    if (gm::GetGameState() != E_SPIDERCAVE || (pScript && pScript->IsYed() != 0)) {
        return true;
    }
    stTimeStartCmd cmd;
    Cmd::InitCommand(cmd, 1, Cmd::MSG_CG_MESSAGEEXT);
    cmd.dwSubId = 61;
    cmd.nTimeType = 1;
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,TimeType:%d]\n", 1, 247, 1);
    if (pScript) {
        pScript->ExecuteGlobalFunction("timestart");
    }
    Close();
    return true;
}
