#pragma once
// Page of page-table slot 99 (layout "endlesstrialrankpage.xml").

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CEndlessTrialRankPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // One endless-trial ranking row.
    struct ENDLESSTRIALDATA {
        int32_t nRoleID = 0;
        int32_t nRank = 0;
        int32_t nFloor = 0;
        int32_t nRowValue = 0;
        int32_t nExtra = 0;
        std::string strName;
    };
    // Stores the row in place of the row of the same rank.
    void ObtainData(const ENDLESSTRIALDATA& data)
    {
        for (ENDLESSTRIALDATA& held : m_vecData) {
            if (held.nRank == data.nRank) {
                held = data;
                return;
            }
        }
        m_vecData.push_back(data);
    }
    // Sorts the rows by rank and shows them.
    void RelatedOperate()
    {
        std::stable_sort(m_vecData.begin(), m_vecData.end(),
                         [](const ENDLESSTRIALDATA& a, const ENDLESSTRIALDATA& b) { return a.nRank < b.nRank; });
        ++m_nShown;
    }
    std::vector<ENDLESSTRIALDATA> m_vecData;
    int m_nShown = 0;
};
