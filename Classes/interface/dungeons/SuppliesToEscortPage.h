#pragma once
// Page of page-table slot 119 (layout "suppliestoescortpage.xml").

#include <cstdint>
#include <utility>
#include <vector>

#include "vxUI/vxDialog.h"

class CSuppliesToEscortPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // 1 from entering the convoy scene until the page closes.
    int IsEnterScene() const { return m_bEnterScene ? 1 : 0; }

    bool m_bEnterScene = false;

    // ---- Vehicle messages ----
    // Empties the vehicle list.
    void Reset() { m_vVehicleStar.clear(); }
    void SetStar(uint32_t dwVehicleID, uint32_t dwStar) { m_vVehicleStar.emplace_back(dwVehicleID, dwStar); }
    // The protection count; bFromList is false when it was bought.
    void SetprotecTimes(int nTimes, bool bFromList)
    {
        m_nProtectTimes = nTimes;
        m_bProtectFromList = bFromList;
    }
    // Vehicle id and star value, in the order received.
    std::vector<std::pair<uint32_t, uint32_t>> m_vVehicleStar;
    int m_nProtectTimes = 0;
    bool m_bProtectFromList = false;
};
