#include "interface/generals/MilitaryOfficerSkillPage.h"

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"

void CMilitaryOfficerSkillPage::Open(uint32_t dwGeneral, float fOffset)
{
    m_dwOpenGeneral = dwGeneral;
    m_fOpenOffset = fOffset;
    vx::ui::Dialog::Open();
    CInterface* pTable = GameManager::GetInstance()->GetInterface();
    if (CMilitaryOfficerMainPage* pRoster = pTable ? pTable->GetMilitaryOfficerMainPage() : nullptr) {
        pRoster->CloseRelatedPage(this);
    }
}
