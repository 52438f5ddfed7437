// The strengthen page's bonus look-up (also used by the description builders).

#include "interface/equipment/QianghuaPage.h"

#include "data/zConfigDB.h"
#include "game/GameManager.h"

void CQianghuaPage::GetCurPinZhiLevelAdd(float& fRate, int nLevel, int nQuality, int& nFlat)
{
    (void)nQuality;  // the bonus does not depend on the quality
    if (!GameManager::GetInstance()->GetMainPlayer()) {
        return;
    }
    fRate = 0.0f;
    nFlat = 0;
    const zConfigTable* pTable = GetEquipUpgradexpandTable();
    if (nLevel <= 0 || !pTable) {
        return;
    }
    const uint32_t dwRow = static_cast<uint32_t>(nLevel);
    fRate = static_cast<float>(pTable->cellToInt32(dwRow, "propery")) / 10000.0f;
    nFlat = pTable->cellToInt32(dwRow, "basepropery");
}
