#pragma once
// Page of page-table slot 68 (layout "mercenarypage2.xml"): the hire market
// and the five star players with their challenge cool-down.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CPlayer;

class CMercenaryPage2 : public vx::ui::Dialog {
public:
    static constexpr size_t kMingXingSlots = 5;
    static constexpr uint32_t kChallengeCoolDown = 1800;

    // One player of the market or of the star-player slots.
    struct tagMercenary {
        uint32_t dwRoleID = 0;
        std::string strName;
        int nOccupation = 0;
        uint32_t dwValue1 = 0;
        int32_t nValue2 = 0;
        int32_t nValue3 = 0;
        int nFlag = 0;
        int32_t nLast = 0;
    };

    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The star player being challenged (null when none).
    void SetTiaoZhanMingXingPlayer(CPlayer* pPlayer) { m_pChallengedPlayer = pPlayer; }
    // Set while a star player's fight was started from this page.
    bool m_bStarFight = false;
    CPlayer* m_pChallengedPlayer = nullptr;

    void ClearMingXingMercenary() { m_vMingXing.clear(); }
    // Fills the next free star-player slot; a sixth is dropped.
    void AddOneMingXingMercenary(uint32_t dwRoleID, const char* pszName, int nOccupation, uint32_t dwValue1,
                                 int32_t nValue2, int32_t nValue3, int nFlag, int32_t nLast);
    void FreshMingXingMercenary() { m_bMingXingFresh = true; }
    void ClearMercenary() { m_vMercenary.clear(); }
    void AddOneMercenary(uint32_t dwRoleID, const char* pszName, int nOccupation, uint32_t dwValue1, int32_t nValue2,
                         int32_t nValue3, int nFlag, int32_t nLast);
    void FreshMercenaryList() { m_bMercenaryFresh = true; }
    // Server time of the last challenge; the next one is open 1,800 s later.
    void SetLastFightTime(uint32_t dwTime) { m_dwLastFightTime = dwTime; }
    uint32_t ChallengeOpenAt() const { return m_dwLastFightTime == 0 ? 0 : m_dwLastFightTime + kChallengeCoolDown; }

    std::vector<tagMercenary> m_vMingXing;
    std::vector<tagMercenary> m_vMercenary;
    bool m_bMingXingFresh = false;
    bool m_bMercenaryFresh = false;
    uint32_t m_dwLastFightTime = 0;
};
