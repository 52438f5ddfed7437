#pragma once
// Page of page-table slot 34 (layout "thechartspage.xml").

#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CTheChartsPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nTab)
    {
        m_nOpenTab = nTab;
        m_bPageOpen = true;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nOpenTab = 0;
    // The page was opened from the arena hub, which it reopens when it closes.
    void SetGOTheArena(bool bFlag) { m_bGoTheArena = bFlag; }
    bool m_bGoTheArena = false;

    // One ranking row.
    struct _CHARTS_ {
        int32_t nRank = 0;
        int32_t nRoleID = 0;
        std::string strName;
        int32_t nLevel = 0;
        int32_t nKind2 = 0;
        int32_t nKind3 = 0;
        int32_t nVipLevel = 0;
        int32_t nOnlineHours = 0;
        int32_t nLadderDan = 0;
        int32_t nLadderValue = 0;
        int32_t nLadderPoints = 0;
        int32_t nList = 0;
        int32_t nTrialFloor = 0;
        int32_t nRowValue = 0;
        int32_t nTrialExtra = 0;
    };
    // Stores the row in place of the row of the same list and rank.
    void AllPlayerRefresh(const _CHARTS_& row)
    {
        for (_CHARTS_& held : m_vecRows) {
            if (held.nList == row.nList && held.nRank == row.nRank) {
                held = row;
                return;
            }
        }
        m_vecRows.push_back(row);
    }
    // Shows the page with the rows received.
    void TrueOpen()
    {
        m_bPageOpen = true;
        vx::ui::Dialog::Open();
    }
    std::vector<_CHARTS_> m_vecRows;

    static constexpr int kLists = 7;
    // The number of rows a list (1 to 7) shows.
    void SetShowSize(int nList, int nCount)
    {
        if (nList >= 1 && nList <= kLists) {
            m_nShowSize[nList - 1] = nCount;
        }
    }
    // The player's own row of a list (1 to 7).
    void PlayerOneselfRefresh(const _CHARTS_& row, int nList)
    {
        if (nList >= 1 && nList <= kLists) {
            m_ownRow[nList - 1] = row;
        }
    }
    // 1 once the page was opened.
    int GetPageOpen() const { return m_bPageOpen ? 1 : 0; }
    int m_nShowSize[kLists] = {};
    _CHARTS_ m_ownRow[kLists];
    bool m_bPageOpen = false;

    // ---- Union ranking ----
    // One union of the union ranking, keyed by its ranking value.
    struct _UNIONS_ {
        uint32_t dwUnionID = 0;
        int32_t nRank = 0;
        std::string strName;
        std::string strLeader;
        int32_t nValue[4] = {0, 0, 0, 0};
    };
    void ClearUnionList() { m_mapUnions.clear(); }
    void SetUnionListInfo(const _UNIONS_& info) { m_mapUnions[info.nRank] = info; }
    // Keeps the first 20 unions by key.
    void SortUnionList()
    {
        while (m_mapUnions.size() > 20) {
            m_mapUnions.erase(std::prev(m_mapUnions.end()));
        }
    }
    std::map<int32_t, _UNIONS_> m_mapUnions;
};
