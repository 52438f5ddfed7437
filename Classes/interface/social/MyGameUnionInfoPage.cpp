#include "interface/social/MyGameUnionInfoPage.h"

#include <ctime>

#include <algorithm>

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
    std::stable_partition(list.begin(), list.end(), [](const tagUnionMemberInfo& m) { return m.bOnline; });
    return static_cast<int>((list.size() + kMembersPerPage - 1) / kMembersPerPage);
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
