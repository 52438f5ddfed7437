#pragma once
// Page of page-table slot 53 (layout "myteampage.xml").

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/Player.h"
#include "vxUI/vxDialog.h"

// Asks the server to take the main player out of its team (1/85).
void SendLeaveTeam();

class CMyTeamPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    using vx::ui::Dialog::Close;
    // Hides the page and brings the stage detail page (slot 181) back to the
    // front when it is shown; with bReset also clears the page's texts.
    void Close(bool bReset);
    void Reset();
    // 1 when the player (0 = the main player) is in a team.
    int IsMeInTeam(int nPlayerID) const
    {
        (void)nPlayerID;
        return m_bMeInTeam ? 1 : 0;
    }

    bool m_bMeInTeam = false;

    // One team member (a record of the member list).
    struct member {
        std::string strName;
        int32_t nValue1 = 0;
        uint32_t dwID = 0;
        bool bLeader = false;
        int32_t nValue2 = 0;
    };
    // The team: id 0 and no members when the player is in none.
    struct tagMyTeamInfo {
        int32_t nTeamID = 0;
        std::string strTeamName;
        int32_t nValue1 = 0;
        int32_t nValue2 = 0;
        int32_t nLeaderID = 0;
        std::vector<member> members;
    };
    // Keeps the team; the player is in a team while its id is not 0.
    void FreshMyTeam(const tagMyTeamInfo& team)
    {
        m_team = team;
        m_bMeInTeam = team.nTeamID != 0;
    }
    tagMyTeamInfo m_team;

    // Whether the team may enter the scene at the difficulty: the team's own
    // scene and difficulty, or any while the team has none.
    bool IsTeamScene(int nSceneID, int nDifficulty) const
    {
        return m_nTeamSceneID == 0 || (m_nTeamSceneID == nSceneID && m_nTeamDifficulty == nDifficulty);
    }

    int m_nTeamSceneID = 0;
    int m_nTeamDifficulty = 0;
    // A team member's line: language text of the sender.
    void AddTalkContent(uint32_t dwSenderID, int nTextID) { m_vTalk.emplace_back(dwSenderID, nTextID); }
    std::vector<std::pair<uint32_t, int>> m_vTalk;

    // A team member's details: kept, in place of an older copy of the same
    // member; the page deletes them.
    void AddTeamMemberInfo(CPlayer* pPlayer);
    std::vector<std::unique_ptr<CPlayer>> m_vecMemberInfo;
};
