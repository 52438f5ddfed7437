#pragma once
// Page of page-table slot 91 (layout "gameunionlistpage.xml"): the list of
// unions, filled from the server's union list.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CGameUnionListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // One union of the list.
    struct tagUnionDetelInfo {
        uint32_t dwUnionID = 0;
        int32_t nRank = 0;
        int32_t nMemberNum = 0;
        int32_t nLevel = 0;
        std::string strName;
        int32_t nValue668 = 0;
        int32_t nValue652 = 0;
        std::string strText;
        int32_t nValue656 = 0;
        int32_t nValue660 = 0;
        std::string strLeader;
        int32_t nHallLevel = 1;
    };
    // Empties the list the next SortUnionList orders.
    void ClearTempList() { m_vecTemp.clear(); }
    void SetUnionListInfo(const tagUnionDetelInfo& info) { m_vecTemp.push_back(info); }
    // Orders the received unions by level, then member count (both highest
    // first), into the shown map, and selects the first.
    void SortUnionList();

    std::vector<tagUnionDetelInfo> m_vecTemp;
    // Shown position (from 0) to union.
    std::map<int, tagUnionDetelInfo> m_mapUnion;
    // The selected union's id (0: none).
    uint32_t m_dwSelectUnion = 0;
};
