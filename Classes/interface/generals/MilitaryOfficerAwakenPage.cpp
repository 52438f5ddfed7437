// The awaken page's materials of the fighting general, asked by the feature prompts.
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "scene/Player.h"

void CMilitaryOfficerAwakenPage::GetMaterialData(
    std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials)
{
    materials.clear();
    CPlayer* p = GetMainPlayer();
    CInterface* pInterface = GameManager::GetInstance()->GetInterface();
    CMilitaryOfficerMainPage* pGenerals = pInterface ? pInterface->GetMilitaryOfficerMainPage() : nullptr;
    if (!p || !pGenerals) {
        return;
    }
    const auto it = pGenerals->rosterMap.find(static_cast<uint32_t>(p->getCurrentFightGeneralID()));
    if (it == pGenerals->rosterMap.end()) {
        return;
    }
    // Costs 2 and 3 are the two materials (cost 1 is the currency).
    const std::pair<const std::string*, int> needs[2] = {
        {&it->second.awakenCostKeys[1], it->second.awakenCostAmounts[1]},
        {&it->second.awakenCostKeys[2], it->second.awakenCostAmounts[2]}};
    for (const auto& need : needs) {
        if (need.first->empty()) {
            continue;
        }
        CGoldSupplementaryMaterialshPage::MATERIALRELATED m;
        m.strOrigName = *need.first;
        m.nHave = p->GetBagBackGoodsNumberORIGNAME(need.first->c_str());
        m.nNeed = need.second;
        materials.push_back(m);
    }
}

void CMilitaryOfficerAwakenPage::Open(uint32_t dwGeneral, float fOffset)
{
    m_dwOpenGeneral = dwGeneral;
    m_fOpenOffset = fOffset;
    vx::ui::Dialog::Open();
    CInterface* pTable = GameManager::GetInstance()->GetInterface();
    if (CMilitaryOfficerMainPage* pRoster = pTable ? pTable->GetMilitaryOfficerMainPage() : nullptr) {
        pRoster->CloseRelatedPage(this);
    }
}
