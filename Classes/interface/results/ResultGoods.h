#pragma once
// What the result pages show of a goods: its goods-table look (icon, image
// set, quality, type, name) and the name colour and frame of its quality.

#include <cstdint>

namespace results {

struct GoodsLook {
    int nIconID = 0;
    int nImageSetID = 0;
    // 0-4; a table value outside that range is shown as quality 0 in white.
    int nQuality = 0;
    int nGoodsType = 0;
    int nNameID = 0;
    uint32_t dwNameColour = 0xffffffffu;
    // The quality is one of 0-4 (it has a colour and a frame icon).
    bool bKnownQuality = false;
};

// The goods-table row of the key; all zero (white) when the table or row is missing.
GoodsLook LookUpGoods(const char* pszKey);
// Goods types 1-3, 5-7 and 10-13 are drawn inside a quality frame.
bool IsFramedGoodsType(int nType);

}  // namespace results
