#pragma once
// A team held by the team page the way the member list stores it: the main
// player (and any further role ids) in a team with a target scene (0: none).

#include <cstdint>
#include <initializer_list>

#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/social/MyTeamPage.h"
#include "scene/Player.h"

// Puts the main player in a team (bIn) or leaves the page without one.
inline void HoldTeam(CMyTeamPage* pPage, bool bIn, int nScene = 0, int nLevel = 0,
                     std::initializer_list<uint32_t> others = {})
{
    CMyTeamPage::tagMyTeamInfo team;
    CPlayer* pMain = gm::GetMainPlayer();
    if (bIn && pMain) {
        team.nTargetScene = nScene;
        team.nTargetLevel = nLevel;
        team.dwLeaderID = pMain->GetID();
        team.members.resize(1);
        team.members[0].dwID = pMain->GetID();
        team.members[0].nLeader = 1;
        for (uint32_t dwID : others) {
            team.members.emplace_back();
            team.members.back().dwID = dwID;
        }
    }
    pPage->FreshMyTeam(team);
}

// A main player for the span of a test that has none (the team is the main
// player's); the one already set is left alone.
class TeamMainPlayer {
public:
    explicit TeamMainPlayer(uint32_t dwID = 4242)
    {
        if (!gm::GetMainPlayer()) {
            m_pOwn = new CPlayer();
            m_pOwn->SetID(dwID);
            GameManager::GetInstance()->SetMainPlayer(m_pOwn);
        }
    }
    ~TeamMainPlayer()
    {
        if (m_pOwn) {
            // The manager deletes the player it drops.
            GameManager::GetInstance()->SetMainPlayer(nullptr);
        }
    }
    TeamMainPlayer(const TeamMainPlayer&) = delete;
    TeamMainPlayer& operator=(const TeamMainPlayer&) = delete;

private:
    CPlayer* m_pOwn = nullptr;
};
