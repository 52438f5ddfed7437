/*
 * Turns a goods key into the icon, name and colour to draw, and tells which goods types get a
 * frame. Both functions keep no state, and a missing table or null key gives the default look.
 */
#include "interface/results/ResultGoods.h"

#include "data/zConfigDB.h"

namespace results {

GoodsLook LookUpGoods(const char* pszKey)
{
    static const uint32_t kColour[5] = {0xffd8cab4u, 0xff0096ffu, 0xffe300e6u, 0xffff7800u, 0xffff0000u};
    GoodsLook look;
    const zConfigTable* pTable = GetGoodsTable();
    if (!pTable || !pszKey) {
        return look;
    }
    look.nIconID = pTable->cellToInt32(pszKey, "iconid");
    look.nImageSetID = pTable->cellToInt32(pszKey, "imagesetid");
    look.nGoodsType = pTable->cellToInt32(pszKey, "goodstype");
    look.nNameID = pTable->cellToInt32(pszKey, "nameid");
    const int nQuality = pTable->cellToInt32(pszKey, "pinzhi");
    // The range check guards the index into the five colours.
    look.bKnownQuality = nQuality >= 0 && nQuality <= 4;
    look.nQuality = look.bKnownQuality ? nQuality : 0;
    look.dwNameColour = look.bKnownQuality ? kColour[nQuality] : 0xffffffffu;
    return look;
}

bool IsFramedGoodsType(int nType)
{
    // Each set bit of the mask is a framed type: bit 5 is set, bit 4 is clear. The range test
    // comes first because shifting by a negative or too large count is undefined.
    return nType >= 0 && nType <= 13 && ((0x3CEEu >> nType) & 1u) != 0;
}

}  // namespace results
