#pragma once
// Page of page-table slot 86 (layout "miningpage1.xml").

#include <cstdint>
#include <deque>

#include "vxUI/vxDialog.h"

class CMiningPage1 : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void BeginMining(int nMineID) { m_nMiningMine = nMineID; }
    int m_nMiningMine = -1;

    // ---- Mining messages (the command and its length) ----
    struct REWARDLINE {
        uint32_t dwKind = 0;
        int32_t nAmount = 0;
    };
    using vx::ui::Dialog::Open;
    // 1/127: the mine and the remaining time, then the page opens. False (and
    // nothing changed) for a message too short.
    bool Open(const void* pCmd, int nLen);
    // 1/135: the remaining time; a reward line when the amount is above 0,
    // the newest kMaxLines kept.
    bool AddRewardInfo(const void* pCmd, int nLen);
    static constexpr size_t kMaxLines = 5;
    uint32_t m_dwMineID = 0;
    uint32_t m_dwRemainSeconds = 0;
    std::deque<REWARDLINE> m_listReward;
};
