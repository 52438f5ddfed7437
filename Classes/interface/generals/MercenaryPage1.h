#pragma once
// Page of page-table slot 67 (layout "mercenarypage1.xml"): the player's own
// hire-out status, its two hired mercenaries, its price, income and history.
// The page owns the mercenaries it holds.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class COfflinePlayer;

class CMercenaryPage1 : public vx::ui::Dialog {
public:
    static constexpr uint32_t kMinPrice = 100;
    static constexpr uint32_t kMaxPrice = 999999;

    // One row of the hire history.
    struct HIRERECORD {
        std::string strName;
        uint32_t dwValue = 0;
        uint8_t byKind = 50;
    };
    // The player's own hire-out status.
    struct PLAYERDATA {
        uint8_t byFlag1 = 0;
        uint8_t byFlag2 = 0;
        uint8_t byFlag3 = 0;
        int32_t nStatus1 = 0;
        int32_t nStatus2 = 0;
        uint32_t dwUsed = 0;
        uint32_t dwMax = 0;
        int32_t nValue23 = 0;
        int32_t nValue18 = 0;
        int32_t nValue14 = 0;
    };
    // One hired mercenary slot; its hire timer runs from dwStart (game clock).
    struct tagHired {
        uint32_t dwValue1 = 0;
        uint32_t dwValue2 = 0;
        uint32_t dwValue3 = 0;
        uint8_t byKind = 0;
        int32_t nRemain = 0;
        uint32_t dwStart = 0;
        COfflinePlayer* pPlayer = nullptr;
    };
    // The last revive (or re-hire) answer.
    struct tagRevive {
        uint32_t dwID = 0;
        bool bRevive = false;
        uint32_t dwValue1 = 0;
        uint32_t dwValue2 = 0;
    };

    ~CMercenaryPage1() override;
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    void Data(PLAYERDATA data) { m_playerData = data; }
    // Slot 0 or 1 takes the player (the one held before is released).
    void DataRead(int nIndex, uint32_t dwValue1, uint32_t dwValue2, uint32_t dwValue3, uint8_t byKind,
                  int32_t nRemain, COfflinePlayer* pPlayer);
    // The hire price, kept within 100..999,999.
    void SetStatus(uint32_t dwPrice);
    void MercenaryRevive(uint32_t dwID, bool bRevive, uint32_t dwValue1, uint32_t dwValue2)
    {
        m_lastRevive = tagRevive{dwID, bRevive, dwValue1, dwValue2};
    }
    // Empties the slot holding the mercenary of that object id.
    void HireRemove(uint32_t dwID);
    void GetIncome(uint32_t dwCollected, uint32_t dwTotal)
    {
        m_dwIncome = dwCollected;
        m_dwTotalIncome = dwTotal;
    }
    void ReadHireRecord(const std::vector<HIRERECORD>& records) { m_vHireRecord = records; }
    // Releases both slots.
    void ClearHired();

    PLAYERDATA m_playerData;
    tagHired m_hired[2];
    uint32_t m_dwPrice = kMinPrice;
    tagRevive m_lastRevive;
    uint32_t m_dwIncome = 0;
    uint32_t m_dwTotalIncome = 0;
    std::vector<HIRERECORD> m_vHireRecord;
};
