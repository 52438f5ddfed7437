#pragma once
// Page of page-table slot 61 (layout "addfriendpage.xml").

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CAddfriendPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // A found player.
    struct FOUND {
        int nOccupation = 0;
        std::string strName;
        int nLevel = 0;
        uint32_t dwID = 0;
    };
    void addplayer(int nOccupation, const char* pszName, int nLevel, uint32_t dwID)
    {
        m_vecFound.push_back(FOUND{nOccupation, pszName ? pszName : "", nLevel, dwID});
    }
    std::vector<FOUND> m_vecFound;
};
