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

    // The player's union, as the union information reply gives it; a new
    // record has empty texts, zeros and no ranking place (-1).
    struct tagMyGameUnionInfo {
        std::string strFirstText;
        uint32_t dwBadge = 0;
        std::string strName;
        uint32_t dwLevel = 0;
        uint32_t dwExp = 0;
        uint32_t dwMoney = 0;
        uint32_t dwMemberNum = 0;
        int32_t nRank = -1;
        uint32_t dwValue[3] = {0, 0, 0};
        std::string strDeclaration;
        // The player's own member entry in its wire form.
        uint8_t byMemberInfo[78] = {};
    };
    tagMyGameUnionInfo m_stUnionInfo;
    void SetMyUnionInfo(const tagMyGameUnionInfo& info) { m_stUnionInfo = info; }
    // Set once union information has arrived.
    bool m_bReady = false;
};
