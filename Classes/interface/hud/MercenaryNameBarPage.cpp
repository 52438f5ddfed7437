// The hired mercenary's records of the mercenary name bar.

#include "interface/hud/MercenaryNameBarPage.h"

#include "game/GameManager.h"

void CMercenaryNameBarPage::SetMercenaryId(uint32_t dwID, uint32_t dwOcc, bool, bool, bool, uint32_t, uint32_t)
{
    if (!GameManager::GetInstance()->GetCurrentScene()) {
        return;
    }
    tagMercenary& m = m_mercenary[0];
    m.dwID = dwID;
    m.dwOcc = dwOcc;
    m.dwBlinkEnd = 0;
    m.dwReliveTime = 0;
    m.dwBlinkStart = 0;
    ShowWindow(false);
}

int CMercenaryNameBarPage::GetIsMyMercenary(uint32_t dwID) const
{
    return dwID != 0 && (dwID == m_mercenary[0].dwID || dwID == m_mercenary[1].dwID) ? 1 : 0;
}
