// Team mini panel and the leave-team question.

#include "interface/social/MyTeamMiniPage.h"

#include <cstdio>

#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Scene.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxTextEx.h"

namespace {

// Shows the occupations of up to three team members in a row of cells and carries out the
// leave-team question. Render draws the members held in m_team, and a tap swaps the panel for the
// full team page. MsgBox remembers a scene and hands the two answers to OnYesLeave and OnNoStay.
// Yes closes the team pages and sends the leave command while the scene stays remembered; a later
// EnterUpScene then enters it. No, or closing the box, forgets the scene.
CMyTeamMiniPage* MiniPage() { return pages::Get(&CInterface::GetMyTeamMiniPage); }

// Icon of image set 3 for an occupation.
unsigned int MiniOccupationIcon(int nOccupation)
{
    switch (nOccupation) {
    case 1: return 13;
    case 2: return 14;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
    }
}

}  // namespace

CMyTeamMiniPage::CMyTeamMiniPage() { m_fullAnim.dwAnimID = 51; }

bool CMyTeamMiniPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    if (vx::ui::Window* w = GetControl(20000)) {
        w->SetCanBeActive(false);
    }
    m_team.members.clear();
    m_fCellGap = 8.0f;
    m_fullAnim.dwTimes = 0;
    return true;
}

void CMyTeamMiniPage::Open() { ShowWindow(true); }

void CMyTeamMiniPage::Close()
{
    ShowWindow(false);
    m_team.members.clear();
}

void CMyTeamMiniPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // A missing control gives a null pointer here, and dynamic_cast of null stays null, so the one
    // test below covers both a missing control and one of another type.
    auto* b = dynamic_cast<vx::ui::Button*>(GetControl(10000));
    if (b && b->TestClick()) {
        PlayUiSoundEffect(2);
        TouchBg();
    }
}

void CMyTeamMiniPage::TouchBg()
{
    // ShowWindow is used rather than Close, because Close would empty m_team and the panel would
    // have no members left to draw when it is shown again.
    ShowWindow(false);
    CInterface* t = gm::GetInterface();
    if (CMyTeamPage* pFull = t ? t->GetMyTeamPage() : nullptr) {
        pFull->Open();
    }
}

void CMyTeamMiniPage::MsgBox(int nSceneID)
{
    m_nAskedSceneID = nSceneID;
    CInterface* t = gm::GetInterface();
    if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
        pBox->Open(loginui::CText(150000), EMSG_YESNO, &OnYesLeave, &OnNoStay, 30136, 30137, 30140, false, false);
        // Closing the box without an answer counts as no, so no remembered scene is left behind.
        pBox->SetCloseEvent(&OnNoStay);
    }
}

void CMyTeamMiniPage::EnterUpScene()
{
    if (m_nAskedSceneID == -1) {
        return;
    }
    const int nScene = m_nAskedSceneID;
    // Forgotten before entering, so a second call finds -1 and does nothing.
    m_nAskedSceneID = -1;
    EnterScene(nScene, 0);
}

void OnYesLeave(void*)
{
    CMyTeamMiniPage* pMini = MiniPage();
    // m_nAskedSceneID is left alone on this path: EnterUpScene still needs it once the team is
    // left.
    if (pMini && pMini->IsVisible()) {
        pMini->Close();
    }
    CInterface* t = gm::GetInterface();
    CMyTeamPage* pTeam = t ? t->GetMyTeamPage() : nullptr;
    if (pTeam && pTeam->IsVisible()) {
        pTeam->Close(true);
    }
    SendLeaveTeam();
}

void OnNoStay(void*)
{
    if (CMyTeamMiniPage* pMini = MiniPage()) {
        pMini->m_nAskedSceneID = -1;
    }
    // Kept in the team in a fight scene whose fight screen was put away for
    // the way back (its result or defeat page left): the fight screen comes
    // back, so that its leave leads out later.
    CInterface* t = gm::GetInterface();
    CScene* pScene = gm::GetCurrentScene();
    CMainScenePage* pHud = t ? t->GetMainScenePage() : nullptr;
    if (pScene && pScene->isfightmap != 0 && pHud && !pHud->IsVisible()) {
        t->ShowFightLoopPage(true);
    }
}

// Centres the row, counting one gap after each cell, the last included. With size 46 and gap 8 the
// pitch is 54 and the row 162; in a panel 200 wide the cells start 19, 73 and 127 from its left
// edge.
RECTF CMyTeamMiniPage::Cell(int i)
{
    const RECTF panel = hud::Rect(this, 10000);
    const float fPitch = m_fCellSize + m_fCellGap;
    const float left =
        panel.left + (hud::Width(panel) - static_cast<float>(kCells) * fPitch) / 2.0f + static_cast<float>(i) * fPitch;
    return RECTF{left, left + m_fCellSize, panel.top, panel.top + m_fCellSize};
}

void CMyTeamMiniPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (m_team.members.empty()) {
        Close();
    }
    vx::ui::Dialog::Render();
    if (auto* pCount = dynamic_cast<vx::ui::TextEx*>(GetControl(20000))) {
        char sz[32];
        std::snprintf(sz, sizeof(sz), "%d/%d", static_cast<int>(m_team.members.size()), kCells);
        hud::SetText(pCount, sz);
    }
    hud::Icon(0, 114, hud::Rect(this, 10000));
    for (int i = 0; i < kCells; ++i) {
        const RECTF rc = Cell(i);
        hud::Icon(0, 61, rc);
        hud::Icon(5, 41, rc);
    }
    const bool bFull = m_team.members.size() == static_cast<size_t>(kCells);
    // The full-team sparkle advances once a frame, whatever the cells it covers.
    if (bFull) {
        m_fullAnim.dwCurTime += static_cast<uint32_t>(vx::time::GetTimeElapse());
    }
    int j = 0;
    // Cells fill from the left in list order; members beyond the third are counted in the text
    // above but get no icon.
    for (const CMyTeamPage::member& m : m_team.members) {
        if (j >= kCells) {
            break;
        }
        const RECTF rc = Cell(j++);
        hud::Icon(3, MiniOccupationIcon(m.nOccupation), rc);
        if (bFull) {
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc),
                                                             m_fullAnim, 0xFFFFFFFFu);
        }
    }
}
