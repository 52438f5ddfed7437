#pragma once
// Page of page-table slot 118 (layout "suppliesplunderedpage.xml").

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "vxTime.h"
#include "vxUI/vxDialog.h"

class CSuppliesPlunderedPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // 1 from entering the convoy scene until the page closes.
    int IsEnterScene() const { return m_bEnterScene ? 1 : 0; }

    bool m_bEnterScene = false;

    // ---- Plunder targets ----
    struct TRAFFIC {
        std::string strName;
        uint32_t dwValue = 0;
        uint32_t dwStar = 0;
    };
    void SetRobNumber(int nCount) { m_nRobNumber = nCount; }
    // Empties the targets before a new list.
    void GameDataInitialization()
    {
        m_vTraffic.clear();
        m_vShown.clear();
    }
    void SetTraffic(const char* pszName, uint32_t dwValue, uint32_t dwStar)
    {
        m_vTraffic.push_back(TRAFFIC{pszName ? pszName : "", dwValue, dwStar});
    }
    // Picks the targets the page shows: the first kShownTargets received.
    void Obtain()
    {
        m_vShown.assign(m_vTraffic.begin(),
                        m_vTraffic.begin() + static_cast<long>(std::min(m_vTraffic.size(), kShownTargets)));
    }
    // Refreshing is locked for ten seconds from now (game clock).
    void RefreshTimeSettings() { m_dwRefreshUnlock = vx::time::GetCurTime() + 10000; }
    static constexpr size_t kShownTargets = 3;
    int m_nRobNumber = 0;
    std::vector<TRAFFIC> m_vTraffic;
    std::vector<TRAFFIC> m_vShown;
    uint32_t m_dwRefreshUnlock = 0;
};
