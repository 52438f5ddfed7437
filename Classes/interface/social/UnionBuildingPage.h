#pragma once
// Page of page-table slot 116 (layout "unionbuildingpage.xml").

#include <map>

#include "vxUI/vxDialog.h"

class CUnionBuildingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Buildings by number: 1 the hall, 2 the shop.
    void SetBuildingLevel(int nHall, int nShop)
    {
        m_mapLevel[1] = nHall;
        m_mapLevel[2] = nShop;
    }
    void SetBuildLevel(int nBuilding, int nLevel) { m_mapLevel[nBuilding] = nLevel; }
    // Level of the building; 0 when none is known.
    int GetBuildingLevel(int nBuilding) const
    {
        const auto it = m_mapLevel.find(nBuilding);
        return it == m_mapLevel.end() ? 0 : it->second;
    }
    // Re-checks what can be upgraded (counted).
    void RefreshPageState() { ++m_nRefreshes; }
    std::map<int, int> m_mapLevel;
    int m_nRefreshes = 0;
};
