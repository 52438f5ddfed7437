// The strengthen page's bonus and cost look-ups (also used by the description
// builders and the inheritance page).

#include "interface/equipment/QianghuaPage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

namespace {

// A factor as the cost rule counts it: tenths, printed and read back whole.
int Tenths(float f)
{
    char sz[64];
    std::snprintf(sz, sizeof(sz), "%.5f", static_cast<double>(f * 10.0f));
    return std::atoi(sz);
}

}  // namespace

void CQianghuaPage::GetUpgradeExpend(int& nMoney, int& nGold, int& nOdds, int& nFailUpgrade, float& fPropery,
                                     int nLevel, int nQuality, int& nBasePropery, int nLevelCap,
                                     std::string& strRuneName, int& nRuneNameID, int& nRuneCount, int nPosition,
                                     bool bGoldToMoney)
{
    if (!GameManager::GetInstance()->GetMainPlayer()) {
        return;
    }
    nLevel = std::max(nLevel, 0);
    const zConfigTable* pCost = GetEquipUpgradexpandTable();
    const zConfigTable* pParam = GetConsumeParam_QiangHua();
    if (!pCost || !pParam) {
        nMoney = nGold = -1;
        nOdds = nFailUpgrade = nBasePropery = nRuneNameID = nRuneCount = 0;
        fPropery = 0.0f;
        strRuneName.clear();
        return;
    }
    const uint32_t dwRow = static_cast<uint32_t>(std::min(nLevel, std::max(nLevelCap, 20)));
    const uint32_t dwCap = static_cast<uint32_t>(nLevelCap);
    char szPos[32];
    std::snprintf(szPos, sizeof(szPos), "mountpos_%d", nPosition);
    static const char* const kQuality[5] = {"white", "blue", "purple", "orange", "red"};
    const float u = pParam->cellToFloat(dwCap, "upgrade");
    const float p = pParam->cellToFloat(dwCap, szPos);
    // A quality outside 0-4 names no column: its factor reads 0.
    const float q = nQuality >= 0 && nQuality <= 4 ? pParam->cellToFloat(dwCap, kQuality[nQuality]) : 0.0f;

    nMoney = pCost->cellToInt32(dwRow, "cmoney");
    nGold = pCost->cellToInt32(dwRow, "cgold");
    nOdds = pCost->cellToInt32(dwRow, "odds") / 100;
    nFailUpgrade = pCost->cellToInt32(dwRow, "fail_upgrade");
    fPropery = static_cast<float>(pCost->cellToInt32(dwRow, "propery"));
    nBasePropery = pCost->cellToInt32(dwRow, "basepropery");
    nRuneCount = pCost->cellToInt32(dwRow, "fuwen");
    strRuneName = pCost->cell(dwRow, "fuwenoriname");
    if (!strRuneName.empty()) {
        const zConfigTable* pGoods = GetGoodsTable();
        nRuneNameID = pGoods ? pGoods->cellToInt32(strRuneName.c_str(), "nameid") : 0;
    }
    if (bGoldToMoney && nGold > 0) {
        nMoney += nGold * pCost->cellToInt32(dwRow, "cgoldtomoney");
    }
    nMoney = static_cast<int>(q * (p * (u * static_cast<float>(nMoney))));
    nGold = static_cast<int>(q * (p * (u * static_cast<float>(nGold))));
    const float fRunes = static_cast<float>(Tenths(u) * Tenths(p) * Tenths(q)) / 1000.0f * static_cast<float>(nRuneCount);
    nRuneCount = std::max(static_cast<int>(fRunes), 1);
    fPropery /= 10000.0f;
}
