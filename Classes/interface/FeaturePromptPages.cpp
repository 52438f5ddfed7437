// What the feature prompts ask of the endless-trial and general awaken pages.
#include "GameManager.h"
#include "data/zConfigDB.h"
#include "interface/EndlessTrialPage.h"
#include "interface/Interface.h"
#include "interface/MilitaryOfficerAwakenPage.h"
#include "interface/MilitaryOfficerMainPage.h"
#include "scene/Player.h"

int CEndlessTrialPage::GetShowNum()
{
    CPlayer* p = GetMainPlayer();
    if (!p) {
        return 0;
    }
    // The || binds tighter than the ?:, so one entry is counted when either variable is 0, and
    // none when both are set.
    int n = p->GetVarInt("T_ENTER_COUNT") == 0 || p->GetVarInt("TOWER_CONTINUE") == 0 ? 1 : 0;
    zConfigTable* pVip = GetVipListTable();
    const int nReset = pVip ? pVip->cellToInt32(p->GetVipLevel(), "floorreset") : 0;
    // The used resets are subtracted only if the VIP level grants some; otherwise a leftover
    // counter would push n below zero. With "floorreset" 3, one reset used and T_ENTER_COUNT 0,
    // the result is 1 + 3 - 1 = 3.
    if (nReset > 0) {
        n += nReset - p->GetVarInt("CLIENT_FLOOR_NUM");
    }
    return n;
}

void CMilitaryOfficerAwakenPage::GetMaterialData(
    std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials)
{
    // Clearing comes before the checks, so each early return leaves an empty list and not the last
    // general's materials.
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
    // The names are held by pointer into the map entry, which must stay in place until the loop
    // ends.
    const std::pair<const std::string*, int> needs[2] = {{&it->second.materialname1, it->second.materialnum1},
                                                         {&it->second.materialname2, it->second.materialnum2}};
    for (const auto& need : needs) {
        // An unnamed material is left out, so the list has none, one or two entries.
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
