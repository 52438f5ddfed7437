#pragma once
// The reward popup (page-table slot 199); it draws its waiting rewards only while its show flag is set.

#include "game/GameManager.h"
#include "vxUI/vxDialog.h"

class CRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // One reward flying into the popup: the same record as the game manager's flights.
    using goodsDropOut = GameManager::goodsDropOut;

    void ShowReward(bool bShow) { m_bShowReward = bShow; }
    // A drop that arrives while a reward-showing page is open is listed here.
    void SetGoodsData(const goodsDropOut& drop) { m_vGoods.push_back(drop); }

    std::vector<goodsDropOut> m_vGoods;

    bool m_bShowReward = false;
};
