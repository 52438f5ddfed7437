// The star-up page's step computation (also used by the description builders).

#include "interface/equipment/ChongXingPage.h"

#include <cstdio>

#include "data/zConfigDB.h"

void CChongXingPage::CalCulateUpStarInfo(int nQuality, int nTargetStar, std::string& strMaterial, int& nCount,
                                         int& nMoney, int& nOdds, float& fRate, int& nFlat, int nLevelLimit,
                                         int nPosition, bool bConvertMaterial)
{
    strMaterial.clear();
    nCount = 0;
    nMoney = 0;
    nOdds = 0;
    fRate = 0.0f;
    const zConfigTable* pCost = GetUpStarExpendTable();
    const zConfigTable* pParam = GetConsumeParam_Star();
    if (nTargetStar <= 0 || !pCost || !pParam) {
        return;
    }
    const uint32_t dwLevel = static_cast<uint32_t>(nLevelLimit);
    const float fUpgrade = pParam->cellToFloat(dwLevel, "upgrade");
    char szPos[32];
    std::snprintf(szPos, sizeof(szPos), "mountpos_%d", nPosition);
    const float fPos = pParam->cellToFloat(dwLevel, szPos);
    // A quality outside 0-4 names no column: factor 0, so the step costs nothing.
    static const char* const kQuality[5] = {"white", "blue", "purple", "orange", "red"};
    const float fQuality = nQuality >= 0 && nQuality <= 4 ? pParam->cellToFloat(dwLevel, kQuality[nQuality]) : 0.0f;

    const uint32_t dwStar = static_cast<uint32_t>(nTargetStar);
    strMaterial = pCost->cell(dwStar, "cm");
    nCount = pCost->cellToInt32(dwStar, "cmnum");
    nMoney = pCost->cellToInt32(dwStar, "cmoney");
    nOdds = pCost->cellToInt32(dwStar, "sucodds") / 100;
    fRate = static_cast<float>(pCost->cellToInt32(dwStar, "propery")) / 10000.0f;
    nFlat = pCost->cellToInt32(dwStar, "basepropery");
    if (bConvertMaterial && nCount > 0) {
        nMoney += nCount * pCost->cellToInt32(dwStar, "cmtomoney");
    }
    nCount = static_cast<int>(static_cast<float>(nCount) * fUpgrade * fPos * fQuality);
    nMoney = static_cast<int>(static_cast<float>(nMoney) * fUpgrade * fPos * fQuality);
}
