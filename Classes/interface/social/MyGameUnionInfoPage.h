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

    // The player's union as the union information message gives it. The
    // values named by offset have no use on the page beyond their place.
    struct tagMyGameUnionInfo {
        std::string strName;
        uint32_t dwFunds = 0;
        std::string strText;
        uint32_t nclass = 0;
        uint32_t dwLevel = 0;
        uint32_t dwValue434 = 0;
        uint32_t dwMemberCount = 0;
        uint32_t ndegree = 0;
        uint32_t dwValue426 = 0;
        uint32_t dwValue442 = 0;
        uint32_t dwValue530 = 0;
        std::string strNotice;
        // The player's own member record, whole.
        unsigned char byMember[78] = {};
    };
    void SetMyUnionInfo(const tagMyGameUnionInfo& info) { m_info = info; }
    tagMyGameUnionInfo m_info;
    // Set once union information has arrived.
    bool m_bReady = false;
};
