#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "vxUI/vxUIManager.h"

void GameManager::ClosFunctionPage(vx::ui::Dialog* pKeep)
{
    if (!m_pInterface) {
        return;
    }
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    for (int nSlot : {182, 26, 183, 91, 93, 112, 40, 38, 187, 191}) {
        vx::ui::Dialog* pPage = m_pInterface->GetPage(nSlot);
        if (pPage && pPage != pKeep && pPage->IsVisible()) {
            // Closing a page ends the pop-up whichever page holds it: the
            // page just opened in its place stays the pop-up.
            vx::ui::Dialog* pPopup = pUI->GetPopUpDialog();
            pPage->Close();
            if (pPopup && pPopup != pPage && pPopup->IsVisible() && pUI->GetPopUpDialog() != pPopup) {
                pUI->BeginPopup(pPopup);
            }
            return;
        }
    }
}
