#pragma once
// Page of page-table slot 93 (layout "mygameunioninfopage.xml").

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CMyGameUnionInfoPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Role data: the role counts the listed members.
    struct tagUnionMemberInfo {
        uint32_t dwRoleID = 0;
        std::string strName;
        bool bOnline = true;
    };
    std::vector<tagUnionMemberInfo> m_vMemberList;
};
