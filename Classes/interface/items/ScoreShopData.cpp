// Reading a point shop's answer.

#include "interface/items/ScoreShopData.h"

#include <algorithm>

#include "data/JsonNumber.h"
#include "data/zConfigDB.h"

namespace {

// A required number as an integer; false when the key is missing or not a number.
bool Need(json_t* pObject, const char* pszKey, int32_t* pOut)
{
    json_t* v = json_object_get(pObject, pszKey);
    if (!json_is_number(v)) {
        return false;
    }
    *pOut = jsonnum::ToInt32(v);
    return true;
}

}  // namespace

int tagScoreShopData::Read(json_t* pRoot, bool bTokenShop)
{
    if (!GetGoodsTable() || !json_is_object(pRoot)) {
        return 0;
    }
    if (!Need(pRoot, "lasttime", &nLastTime)) {
        nLastTime = 0;
        return 0;
    }
    int32_t nTotal = 0;
    if (!Need(pRoot, "totalnum", &nTotal)) {
        return 0;
    }
    json_t* pGoods = json_object_get(pRoot, "goods");
    const size_t nEntries = std::min<size_t>(json_array_size(pGoods), kCells);
    if (bTokenShop) {
        if (nTotal != 6) {
            return 0;
        }
        nCellsInUse = static_cast<int>(nEntries);
    } else {
        nCellsInUse = std::clamp(nTotal, 0, kCells);
    }
    // A refill starts from empty cells, so none keeps an earlier offer.
    for (tagCell& c : cells) {
        c = tagCell{};
    }
    for (size_t i = 0; i < nEntries; ++i) {
        json_t* e = json_array_get(pGoods, i);
        tagCell& cell = cells[i];
        json_t* pName = json_object_get(e, "origname");
        if (!json_is_object(e) || !Need(e, "index", &cell.nIndex) || !Need(e, "maxsell", &cell.nMaxSell) ||
            !Need(e, "issell", &cell.nSold) || !Need(e, "num", &cell.nNum) || !Need(e, "scorecost", &cell.nCost) ||
            !json_is_string(pName)) {
            return 0;
        }
        cell.strGoods = json_string_value(pName);
    }
    return 1;
}
