#pragma once
// Page of page-table slot 89 (layout "worldbossrankpage.xml").

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CWorldBossRankPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // One damage line of the ranking.
    struct tagHurtInfo {
        int nRank = 0;
        int nRoleID = 0;
        int nLevel = 0;
        std::string strName;
        int nHurt = 0;
        int nOcc = 0;
        float fPercent = 0.0f;
    };
    void AddHurtInfo(int nRank, int nRoleID, int nLevel, const char* pszName, int nHurt, int nOcc, float fPercent)
    {
        m_vecHurt.push_back({nRank, nRoleID, nLevel, pszName ? pszName : "", nHurt, nOcc, fPercent});
    }
    // Empties the ranking.
    void ClearData() { m_vecHurt.clear(); }

    std::vector<tagHurtInfo> m_vecHurt;
};
