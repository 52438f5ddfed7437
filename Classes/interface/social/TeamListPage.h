#pragma once
// Page of page-table slot 52 (layout "teamlistpage.xml"): the visible teams.

#include <cstdint>
#include <map>
#include <string>

#include "vxUI/vxDialog.h"

class CTeamListPage : public vx::ui::Dialog {
public:
    // One visible team; the page fills the texts.
    struct tagTeamInfo {
        int32_t nTeamID = 0;
        std::string strText1;
        int32_t nReserved = 0;
        int32_t nSceneID = 0;
        int32_t nDifficulty = 0;
        std::string strTeamName;
        int32_t nMemberCount = 0;
        std::string strMemberCount;
        int32_t nNumber = 0;
        std::string strNumber;
        std::string strSceneName;
    };

    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Keeps the team under its id ("%d/3" members, "%d" number); id 0 is ignored.
    void AddOneTeam(const tagTeamInfo& team);
    // The scene and level the team list was asked for.
    void SetTargetScene(int nSceneID, int nLevel)
    {
        m_nTargetSceneID = nSceneID;
        m_nTargetLevel = nLevel;
    }
    int m_nTargetSceneID = 0;
    int m_nTargetLevel = 0;

    std::map<int32_t, tagTeamInfo> m_mapTeam;
};
