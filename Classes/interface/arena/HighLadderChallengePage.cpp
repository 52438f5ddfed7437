// The ladder page's fights left and cool-down, asked by the role; its
// opponents and fight record lines, filled by the ladder messages.

#include "interface/arena/HighLadderChallengePage.h"

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "scene/Player.h"
#include "vxTime.h"

int CHighLadderChallengePage::GetCurHaveFightTime() const
{
    CPlayer* pPlayer = GetMainPlayer();
    const zConfigTable* pVip = GetVipListTable();
    if (!pPlayer || !pVip) {
        return 0;
    }
    const int nFree = pVip->cellToInt32(static_cast<uint32_t>(pPlayer->GetVipLevel()), "LADDERFREE");
    const int nTaken = pPlayer->GetVarInt("FM_LADDER_COUNT");
    const int nBought = pPlayer->GetVarInt("FM_PAY_COUNT");
    if (nTaken < nFree) {
        return nFree - nTaken;
    }
    const int nLeft = nFree + nBought - nTaken;
    return nLeft > 0 ? nLeft : 0;
}

bool CHighLadderChallengePage::FreshFightWaitTime()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    if (m_bWaitFreshed && dwNow - m_dwWaitFreshTime < 1000) {
        return m_nWaitLeft == 0;
    }
    CPlayer* pPlayer = GetMainPlayer();
    const uint32_t dwServer = static_cast<uint32_t>(gm::GetServiceTimeUN());
    const uint32_t dwLast = pPlayer ? static_cast<uint32_t>(pPlayer->GetVarInt("FM_LAST_LADDER_TIME")) : 0;
    const uint32_t dwLength = static_cast<uint32_t>(m_nWaitLength > 0 ? m_nWaitLength : 0);
    if (dwLast < dwServer) {
        const uint32_t dwPassed = dwServer - dwLast;
        m_nWaitLeft = dwPassed < dwLength ? static_cast<int>(dwLength - dwPassed) : 0;
    } else {
        m_nWaitLeft = static_cast<int>(dwLength);
    }
    m_dwWaitFreshTime = dwNow;
    m_bWaitFreshed = true;
    return m_nWaitLeft == 0;
}

CHighLadderChallengePage::~CHighLadderChallengePage()
{
    ClearHighLadderAllPlayer();
}

void CHighLadderChallengePage::ClearHighLadderAllPlayer()
{
    for (CPlayer* pPlayer : m_vecPlayer) {
        delete pPlayer;
    }
    m_vecPlayer.clear();
}

void CHighLadderChallengePage::PushPlayer(CPlayer* pPlayer)
{
    if (pPlayer) {
        m_vecPlayer.push_back(pPlayer);
    }
}

void CHighLadderChallengePage::PushHighLadderNotice(int nHour, int nMinute, bool bWon, bool bAttacked,
                                                    const char* pszName, int nValue, int nKind, int nRank)
{
    m_dequeNotice.push_back(
        tagLadderNotice{nHour, nMinute, bWon, bAttacked, pszName ? pszName : "", nValue, nKind, nRank});
    while (m_dequeNotice.size() > 5) {
        m_dequeNotice.pop_front();
    }
}

void CHighLadderChallengePage::Close(int nKeepID)
{
    vx::ui::Dialog::Close();
    std::vector<CPlayer*> kept;
    for (CPlayer* pPlayer : m_vecPlayer) {
        if (nKeepID != -1 && pPlayer->GetID() == static_cast<uint32_t>(nKeepID)) {
            kept.push_back(pPlayer);
        } else {
            delete pPlayer;
        }
    }
    m_vecPlayer.swap(kept);
}
