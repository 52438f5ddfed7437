// The role's fighting general, read by the feature prompts.
#include "CGeneral.h"
#include "scene/Player.h"

// Finds the fighting general by scanning m_mapGeneral for the first one in state 1. Both getters
// rescan on each call, so they follow state changes and answer null or 0 when none fights.
void CPlayer::RefreshCurFightGeneral()
{
    m_nCurFightGeneral = 0;
    for (const auto& general : m_mapGeneral) {
        if (general.second && general.second->GetState() == 1) {
            m_nCurFightGeneral = general.first;
            return;
        }
    }
}

CGeneral* CPlayer::GetCurrentFightGeneral()
{
    RefreshCurFightGeneral();
    return m_nCurFightGeneral != 0 ? GetGeneralByID(m_nCurFightGeneral) : nullptr;
}

int CPlayer::getCurrentFightGeneralID()
{
    RefreshCurFightGeneral();
    return m_nCurFightGeneral;
}
