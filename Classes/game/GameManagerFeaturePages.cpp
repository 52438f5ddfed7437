#include "game/GameManager.h"
#include "interface/framework/Interface.h"

void GameManager::ClosFunctionPage(vx::ui::Dialog* pKeep)
{
    if (!m_pInterface) {
        return;
    }
    for (int nSlot : {182, 26, 183, 91, 93, 112, 40, 38, 187, 191}) {
        vx::ui::Dialog* pPage = m_pInterface->GetPage(nSlot);
        if (pPage && pPage != pKeep && pPage->IsVisible()) {
            pPage->Close();
            return;
        }
    }
}
