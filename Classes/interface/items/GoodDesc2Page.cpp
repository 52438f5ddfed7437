#include "interface/items/GoodDesc2Page.h"

#include "scene/CGoods.h"

std::string CGoodDesc2Page::GetGoodsPinZhiColorString(const CGoods* pGoods) const
{
    static const char* const kColors[6] = {"#ffffff", "#00f000", "#0096ff", "#f000f0", "#ffc600", "#ee0000"};
    const uint32_t dwQuality = pGoods ? pGoods->getEGP(EGP_PINZHI) : 6;
    return dwQuality <= 5 ? kColors[dwQuality] : "#FFFFFF";
}
