#include "interface/generals/MilitaryOfficerEquipmentPage.h"

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"

namespace {

// The selected general's item at the position, null without one.
CGoods* GeneralItem(uint32_t dwGeneral, int nPosition)
{
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    const CGeneral* pGeneral = pMain ? pMain->GetGeneralByID(static_cast<int>(dwGeneral)) : nullptr;
    return pGeneral ? pGeneral->GetEquipe(nPosition) : nullptr;
}

}  // namespace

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

void CMilitaryOfficerEquipmentPage::GetMilitaryOfficerIdAndEquipment(int& nGeneral, int& nPosition) const
{
    nGeneral = 0;
    nPosition = 0;
    if (GeneralItem(m_dwOpenGeneral, m_nOpenSlot)) {
        nGeneral = static_cast<int>(m_dwOpenGeneral);
        nPosition = m_nOpenSlot;
    }
}

int CMilitaryOfficerEquipmentPage::GetMilitaryOfficerLevel() const
{
    int nGeneral = 0, nPosition = 0;
    GetMilitaryOfficerIdAndEquipment(nGeneral, nPosition);
    CPlayer* pMain = GameManager::GetInstance()->GetMainPlayer();
    const CGeneral* pGeneral = pMain && nGeneral != 0 ? pMain->GetGeneralByID(nGeneral) : nullptr;
    return pGeneral ? pGeneral->GetLevel() : 0;
}

void CMilitaryOfficerEquipmentPage::FreshDescinfo(int nPosition)
{
    if (const CGoods* pItem = GeneralItem(m_dwOpenGeneral, nPosition)) {
        m_strDescItem = pItem->GetUUID();
        m_nDescPosition = nPosition;
    }
}
