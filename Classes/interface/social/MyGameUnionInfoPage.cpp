#include "interface/social/MyGameUnionInfoPage.h"

#include <ctime>

#include <algorithm>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/social/UnionBuildingPage.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"

int CMyGameUnionInfoPage::PositionTextID(int nPositionType)
{
    // Types 1-5 name texts 100157 down to 100153.
    return nPositionType >= 1 && nPositionType <= 5 ? 100158 - nPositionType : 0;
}

void CMyGameUnionInfoPage::AddMember(std::vector<tagUnionMemberInfo>& list, const tagUnionMemberInfo& member)
{
    list.push_back(member);
    const char* pszPosition = vx::language::GetStringByID(PositionTextID(member.nPositionType));
    list.back().strPosition = pszPosition ? pszPosition : "";
}

int CMyGameUnionInfoPage::SortMembers(std::vector<tagUnionMemberInfo>& list)
{
    if (list.size() >= 2) {
        std::stable_sort(list.begin(), list.end(), [](const tagUnionMemberInfo& a, const tagUnionMemberInfo& b) {
            // The numbers compare unsigned, as the server sends them.
            const auto u = [](int32_t n) { return static_cast<uint32_t>(n); };
            if (a.bOnline != b.bOnline) return a.bOnline;
            if (a.nPositionType != b.nPositionType) return u(a.nPositionType) > u(b.nPositionType);
            if (a.nLevel != b.nLevel) return u(a.nLevel) > u(b.nLevel);
            if (a.nValue56 != b.nValue56) return u(a.nValue56) > u(b.nValue56);
            return a.strName > b.strName;
        });
    }
    return static_cast<int>((list.size() + kMembersPerPage - 1) / kMembersPerPage);
}

int CMyGameUnionInfoPage::GetMemZhiWeiById(uint32_t dwMemberID) const
{
    for (const tagUnionMemberInfo& m : m_vMemberList) {
        if (m.dwRoleID == dwMemberID) return m.nPositionType;
    }
    return -1;
}

int CMyGameUnionInfoPage::GetZhiWeiNumByZhiWei(int nPosition) const
{
    return static_cast<int>(std::count_if(m_vMemberList.begin(), m_vMemberList.end(),
                                          [nPosition](const tagUnionMemberInfo& m) { return m.nPositionType == nPosition; }));
}

int CMyGameUnionInfoPage::GetZhiWeiMaxNumByZhiWei(int nPosition) const
{
    if (nPosition == 5) return 1;
    if (nPosition == 1) return -1;
    static const char* const kColumns[3] = {"effectd_param3", "effectd_param2", "effectd_param4"};
    const zConfigTable* pTable = GetUnionBuildingUpgrade();
    // Without the table positions 2-4 have room for none: every one reads as full.
    if (nPosition < 2 || nPosition > 4 || !pTable) return 0;
    CInterface* pPages = gm::GetInterface();
    const CUnionBuildingPage* pBuilding = pPages ? pPages->GetUnionBuildingPage() : nullptr;
    const int nHall = pBuilding ? pBuilding->GetBuildingLevel(1) : 0;
    return pTable->cellToInt32(static_cast<uint32_t>(nHall), kColumns[nPosition - 2]);
}

void CMyGameUnionInfoPage::AddRecord(std::vector<tagUnionRecord>& list, uint32_t dwTime, const char* pszText)
{
    const time_t t = static_cast<time_t>(dwTime);
    struct tm local {};
    localtime_r(&t, &local);
    char szDate[32];
    vx::format::Format(szDate, sizeof(szDate), "%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    list.push_back(tagUnionRecord{dwTime, szDate, pszText ? pszText : ""});
}
