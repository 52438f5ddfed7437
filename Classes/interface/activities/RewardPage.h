#pragma once
// The reward popup (page-table slot 199); it draws its waiting rewards only while its show flag is set.

#include <algorithm>

#include "game/GoodsDropOut.h"
#include "vxUI/vxDialog.h"

class CRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // One reward flying into the popup: the same record as the game manager's flights.
    using goodsDropOut = ::goodsDropOut;

    void ShowReward(bool bShow) { m_bShowReward = bShow; }
    // Lists the reward, merged into an entry of the same name and quality, and
    // opens the popup when it is hidden.
    void SetGoodsData(const goodsDropOut& drop)
    {
        auto same = [&](const goodsDropOut& d) { return d.strName == drop.strName && d.nQuality == drop.nQuality; };
        auto it = std::find_if(m_vGoods.begin(), m_vGoods.end(), same);
        if (it != m_vGoods.end()) {
            it->nCount += drop.nCount;
        } else {
            m_vGoods.push_back(drop);
        }
        if (!IsVisible()) {
            Open();
        }
    }

    std::vector<goodsDropOut> m_vGoods;

    bool m_bShowReward = false;
};
