#pragma once
// The reward popup (page-table slot 199); it draws its waiting rewards only while its show flag is set.

#include <string>

#include "km/km.h"
#include "vxUI/vxDialog.h"

class CRewardPage : public vx::ui::Dialog {
public:
    // One reward flying into the popup; the last two fields are set when it starts.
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
        uint32_t dwStartTime;
        float fAlpha;
    };

    void ShowReward(bool bShow) { m_bShowReward = bShow; }

    bool m_bShowReward = false;
};
