#pragma once
// Page of page-table slot 112 (layout "mytrainunioninfopage.xml").

#include <vector>

#include "interface/social/MyGameUnionInfoPage.h"
#include "vxUI/vxDialog.h"

class CMyTrainUnionInfoPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Role data: the role counts the listed members.
    std::vector<CMyGameUnionInfoPage::tagUnionMemberInfo> m_vMemberList;
    void SetMyUnionInfo(const CMyGameUnionInfoPage::tagMyGameUnionInfo& info) { m_info = info; }
    CMyGameUnionInfoPage::tagMyGameUnionInfo m_info;
    // Set once union information has arrived.
    bool m_bReady = false;
};
