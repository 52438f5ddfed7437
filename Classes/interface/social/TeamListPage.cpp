#include "interface/social/TeamListPage.h"

#include "vxFormat/vxFormat.h"

void CTeamListPage::AddOneTeam(const tagTeamInfo& team)
{
    if (team.nTeamID == 0) {
        return;
    }
    tagTeamInfo& row = m_mapTeam[team.nTeamID];
    row = team;
    char sz[32];
    vx::format::Format(sz, sizeof(sz), "%d/3", team.nMemberCount);
    row.strMemberCount = sz;
    vx::format::Format(sz, sizeof(sz), "%d", team.nNumber);
    row.strNumber = sz;
}
