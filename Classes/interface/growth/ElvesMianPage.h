#pragma once
// Page of page-table slot 148 (layout "elvesmianpage.xml").

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interface/growth/SpiritLuckyDrawIcon.h"
#include "vxUI/vxDialog.h"

class CEffect;

class CElvesMianPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Frees the entries' model effects.
    ~CElvesMianPage() override;

    // One elf of the role as the pages show it: the server's record joined
    // with its rows of the elf tables.
    struct ELVESDATA {
        uint32_t dwID = 0;
        int nModelID = 0;
        int nGroupLevel = 0;
        int nGrade = 0;
        uint32_t dwStar = 0;
        int nMaxStar = 0;
        int nNameID = 0;
        uint32_t dwSerial = 0;
        int nDescribeID = 0;
        int nAcquireID = 0;
        bool bFlag = false;
        int nCruiseID = 0;
        // Game-clock milliseconds; 0 = no cruise running.
        uint32_t dwCruiseEnd = 0;
        uint32_t dwLevel = 0;
        int nMaxLevel = 0;
        uint32_t dwValue12 = 0;
        uint32_t dwValue16 = 0;
        uint32_t dwValue24 = 0;
        uint32_t dwValue28 = 0;
        // The cruise reward and its goods.
        std::string strCruiseReward;
        int nRewardNameID = 0;
        int nRewardQuality = 0;
        int nRewardIconID = 0;
        int nRewardImageSetID = 0;
        bool bRewardEquip = false;
        int nHP = 0;
        int nMP = 0;
        int nAttack = 0;
        int nHPRecover = 0;
        int nMPRecover = 0;
        int nDefense = 0;
        int nCrit = 0;
        int nDuck = 0;
        int nKangBaoJi = 0;
        int nHit = 0;
        float fBaoJiAdd = 0.0f;
        float fBaoJiDef = 0.0f;
        // Owned by the page's entry.
        CEffect* pModel = nullptr;
    };

    // Stores or updates the entry (its model effect goes with it).
    void SetElvesData(uint32_t dwID, const ELVESDATA& data);
    const ELVESDATA* GetElvesData(uint32_t dwID) const
    {
        const auto it = m_mapElves.find(dwID);
        return it == m_mapElves.end() ? nullptr : &it->second;
    }
    const std::map<uint32_t, ELVESDATA>& GetElvesMap() const { return m_mapElves; }
    void SetCuriseTime(uint32_t dwID, uint32_t dwEnd)
    {
        const auto it = m_mapElves.find(dwID);
        if (it != m_mapElves.end()) {
            it->second.dwCruiseEnd = dwEnd;
        }
    }
    void ResetCruisePerformanceData() { ++m_nCruiseRestarts; }
    bool IsClickPage() const { return m_bClickPage; }
    void ResetClickPageData() { m_bClickPage = false; }
    // Elves in the order the page lists them: by serial.
    void SpiritSort();
    std::map<uint32_t, ELVESDATA> m_mapElves;
    std::vector<uint32_t> m_vecSorted;
    int m_nCruiseRestarts = 0;
    // Set while the page waits for a click that an elves message completes.
    bool m_bClickPage = false;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nTab)
    {
        m_nOpenTab = nTab;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nOpenTab = 0;
    void SetSpiritLuckyDrawIconId(bool bShow, int nImageSet, int nIcon, float fScale)
    {
        m_luckyDrawIcon.Set(bShow, nImageSet, nIcon, fScale);
    }
    tagSpiritLuckyDrawIcon m_luckyDrawIcon;
};
