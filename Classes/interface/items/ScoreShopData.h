#pragma once
// The offers of a point shop (score shop and token shop) as the server's JSON
// answer gives them: a renewal countdown, the cells in use and up to six cells.

#include <jansson.h>

#include <cstdint>
#include <string>

struct tagScoreShopData {
    static constexpr int kCells = 6;
    struct tagCell {
        int32_t nIndex = 0;
        int32_t nMaxSell = 0;
        int32_t nSold = 0;
        int32_t nNum = 0;
        int32_t nCost = 0;
        std::string strGoods;
        int32_t Remaining() const { return nMaxSell - nSold; }
        bool SoldOut() const { return Remaining() < 1; }
    };
    // Seconds until the offers are renewed.
    int32_t nLastTime = 0;
    int nCellsInUse = 0;
    tagCell cells[kCells];

    // Fills from the answer ("lasttime", "totalnum", "goods"). The score shop
    // takes any "totalnum" (at most six cells are used); the token shop only 6,
    // using as many cells as "goods" has entries. A missing key or a null entry
    // refuses the data; cells read before it stay. The cells are emptied before
    // the entries are read. 1 when accepted.
    int Read(json_t* pRoot, bool bTokenShop);
};
