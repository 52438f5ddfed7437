#pragma once
// Page of page-table slot 112 (layout "mytrainunioninfopage.xml").

#include <cstdint>
#include <vector>

#include "interface/social/MyGameUnionInfoPage.h"
#include "vxUI/vxDialog.h"

class CMyTrainUnionInfoPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Role data: the role counts the listed members.
    std::vector<CMyGameUnionInfoPage::tagUnionMemberInfo> m_vMemberList;
    void SetUnionMemberInfo(const CMyGameUnionInfoPage::tagUnionMemberInfo& member)
    {
        CMyGameUnionInfoPage::AddMember(m_vMemberList, member);
    }
    void SortMemberList() { m_nMemberPages = CMyGameUnionInfoPage::SortMembers(m_vMemberList); }
    void ClearUnionMemberInfo() { m_vMemberList.clear(); }
    void SetUnionRecord(uint32_t dwTime, const char* pszText)
    {
        CMyGameUnionInfoPage::AddRecord(m_vRecord, dwTime, pszText);
    }
    void ClearUnionRecord() { m_vRecord.clear(); }
    std::vector<CMyGameUnionInfoPage::tagUnionRecord> m_vRecord;
    int m_nMemberPages = 0;
    void SetMyUnionInfo(const CMyGameUnionInfoPage::tagMyGameUnionInfo& info) { m_info = info; }
    CMyGameUnionInfoPage::tagMyGameUnionInfo m_info;
    // Set once union information has arrived.
    bool m_bReady = false;
};
