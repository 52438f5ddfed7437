// The endless tower's reward cells of the scene information overlay.

#include "interface/hud/EssentialInformation.h"

#include "data/zConfigDB.h"

// Rebuilds the overlay's reward cells with the floor number as table row, experience first and
// then up to three goods, leaving out null names and zero counts, so the list stays empty when the
// reward table is missing.
void CEssentialInformation::SetReward(int nFloor)
{
    m_vTowerGoods.clear();
    const zConfigTable* pTable = GetTowerrewardTable();
    if (!pTable) {
        return;
    }
    const uint32_t nRow = static_cast<uint32_t>(nFloor);
    GetGoodsAttribute("exp", pTable->cellToInt32(nRow, "FR_Exp"));
    static const char* const kGoods[3][2] = {
        {"FR_Goods", "FR_G_NUM"}, {"FR_Goods1", "FR_G_NUM1"}, {"FR_Goods2", "FR_G_NUM2"}};
    for (const auto& columns : kGoods) {
        GetGoodsAttribute(pTable->cell(nRow, columns[0]), pTable->cellToInt32(nRow, columns[1]));
    }
}

void CEssentialInformation::GetGoodsAttribute(const char* pszName, int nCount)
{
    if (!pszName || nCount == 0) {
        return;
    }
    ENDLESSTOWERGOODS cell;
    cell.strName = pszName;
    cell.nCount = nCount;
    if (const zConfigTable* pGoods = GetGoodsTable()) {
        cell.dwIconID = pGoods->cellToUInt32(pszName, "iconid");
        cell.dwImageSetID = pGoods->cellToUInt32(pszName, "imagesetid");
        cell.dwQuality = pGoods->cellToUInt32(pszName, "pinzhi");
        // The bound of 13 is tested before the shift, since shifting a 32-bit value by 32 or more
        // is undefined. Type 4 shifts the mask to 0x3CE, low bit 0, no frame; type 5 gives 0x1E7,
        // low bit 1, a frame.
        const uint32_t dwType = pGoods->cellToUInt32(pszName, "goodstype");
        // Goods types 1-3, 5-7 and 10-13 are drawn with a quality frame.
        cell.bFrame = dwType <= 13 && ((0x3CEEu >> dwType) & 1u) != 0;
    }
    m_vTowerGoods.push_back(cell);
}
