#include "interface/social/GameUnionListPage.h"

#include <algorithm>

void CGameUnionListPage::SortUnionList()
{
    std::stable_sort(m_vecTemp.begin(), m_vecTemp.end(), [](const tagUnionDetelInfo& a, const tagUnionDetelInfo& b) {
        return a.nLevel != b.nLevel ? a.nLevel > b.nLevel : a.nMemberNum > b.nMemberNum;
    });
    m_mapUnion.clear();
    int nAt = 0;
    for (const tagUnionDetelInfo& info : m_vecTemp) {
        m_mapUnion[nAt++] = info;
    }
    m_dwSelectUnion = m_mapUnion.empty() ? 0 : m_mapUnion.begin()->second.dwUnionID;
}
