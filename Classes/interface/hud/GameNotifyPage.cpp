/*
 * Draws a framed notice with one icon and, on a click of its button, opens the page that m_nKind
 * selects. Render draws only in the main loop state while the dialog is visible. HandleInput polls
 * the button and then hides the notice through Close.
 */
#include "interface/hud/GameNotifyPage.h"

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/growth/RoleSkillPage.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

bool CGameNotifyPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    return bLoaded;
}

void CGameNotifyPage::Render()
{
    if (gm::GetGameState() != E_MAINLOOP || !IsVisible()) {
        return;
    }
    // The frame goes first, so that the dialog's controls and then the icon lie over it.
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(m_rect, m_wFrame, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    vx::ui::Dialog::Render();
    if (vx::ui::Window* pIcon = GetControl(1000)) {
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        pUI->DrawIconBegin(12, false);
        pUI->DrawIcon(&pIcon->m_rect, 0xFFFFFFFFu, m_nKind == 1 ? 5 : 4);
        pUI->DrawIconEnd();
    }
}

void CGameNotifyPage::HandleInput()
{
    vx::ui::Button* pButton = dynamic_cast<vx::ui::Button*>(GetControl(3000));
    if (!IsVisible() || !gm::GetMainPlayer() || !pButton || !pButton->TestClick()) {
        return;
    }
    PlayUiSoundEffect(3);
    CInterface* pTable = gm::GetInterface();
    // Another kind opens nothing and a missing target page is skipped; the notice closes in either
    // case.
    if (m_nKind == 1) {
        if (CFreshRoleAttributePage* pPage = pTable ? pTable->GetFreshRoleAttributePage() : nullptr) {
            pPage->Open(0);
        }
    } else if (m_nKind == 0) {
        if (CRoleSkillPage* pPage = pTable ? pTable->GetRoleSkillPage() : nullptr) {
            pPage->Open();
        }
    }
    Close();
}
