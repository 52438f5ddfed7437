#include "interface/generals/MilitaryOfficerEquipmentPage.h"

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"

void CMilitaryOfficerEquipmentPage::Open(uint32_t dwGeneral, float fOffset, int nSlot, int nIcon)
{
    m_dwOpenGeneral = dwGeneral;
    m_fOpenOffset = fOffset;
    m_nOpenSlot = nSlot;
    m_nOpenIcon = nIcon;
    vx::ui::Dialog::Open();
    CInterface* pTable = GameManager::GetInstance()->GetInterface();
    if (CMilitaryOfficerMainPage* pRoster = pTable ? pTable->GetMilitaryOfficerMainPage() : nullptr) {
        pRoster->CloseRelatedPage(this);
    }
}
