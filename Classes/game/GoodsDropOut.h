#pragma once
// One goods drop flying into the bag or shown by the reward popup
// (GameManager::goodsDropOut).

#include <cstdint>
#include <string>

#include "km/km.h"

struct goodsDropOut {
    std::string strName;
    int nQuality = 0;
    int nGoodsType = 0;
    int nCount = 0;
    int nImageSetID = -1;
    int nIconID = -1;
    kmVec2 vPos{0.0f, 0.0f};
    kmVec2 vDir{0.0f, 0.0f};
    float fSpeed = 0.0f;
    bool bStarted = false;
    uint32_t dwStartTime = 0;
    float fAlpha = 255.0f;
    // Seconds in flight.
    float fAge = 0.0f;
};
