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
    const auto it = pGenerals->m_mapHaveGeneral.find(p->getCurrentFightGeneralID());
    if (it == pGenerals->m_mapHaveGeneral.end()) {
        return;
    }
    const std::pair<const std::string*, int> needs[2] = {{&it->second.materialname1, it->second.materialnum1},
                                                         {&it->second.materialname2, it->second.materialnum2}};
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
