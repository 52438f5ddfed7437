#pragma once
// Page of page-table slot 168 (layout "highladderchallengepage.xml").

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CPlayer;

class CHighLadderChallengePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    ~CHighLadderChallengePage() override;

    // ---- Ladder messages ----
    // The five opponents (owned from PushPlayer until cleared).
    void ClearHighLadderAllPlayer();
    void PushPlayer(CPlayer* pPlayer);
    const std::vector<CPlayer*>& GetPlayers() const { return m_vecPlayer; }
    void SetRenderAcceptData(bool b) { m_bRenderAcceptData = b; }
    void SetRobitIndex(uint32_t dwID) { m_dwRobotID = dwID; }
    // One line of the fight record.
    struct tagLadderNotice {
        int nHour;
        int nMinute;
        bool bWon;
        bool bAttacked;
        std::string strName;
        int nValue;
        int nKind;
        int nRank;
    };
    // Adds a record line; the page keeps the newest five.
    void PushHighLadderNotice(int nHour, int nMinute, bool bWon, bool bAttacked, const char* pszName, int nValue,
                              int nKind, int nRank);
    void ClearHighLadderNotice() { m_dequeNotice.clear(); }
    std::vector<CPlayer*> m_vecPlayer;
    std::deque<tagLadderNotice> m_dequeNotice;
    bool m_bRenderAcceptData = true;
    uint32_t m_dwRobotID = 0xFFFFFFFFu;

    // Role data: whether the role can challenge now.
    // Fights left today: the VIP level's free fights, then the bought ones.
    int GetCurHaveFightTime() const;
    // Recomputes the cool-down at most once a second; true when none is left.
    bool FreshFightWaitTime();
    // Cool-down length (seconds, set when the page opens) and what is left.
    int m_nWaitLength = 0;
    int m_nWaitLeft = 0;
    uint32_t m_dwWaitFreshTime = 0;
    bool m_bWaitFreshed = false;

    // ---- Script calls (openers, queries, setters, touches) ----
    bool m_bChallengeState = false;

    // Hides the page and deletes the opponents it shows: all of them with -1,
    // else all but the one whose id is given.
    using vx::ui::Dialog::Close;
    void Close(int nKeepID);
};
