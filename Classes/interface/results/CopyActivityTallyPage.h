#pragma once
// Page of page-table slot 100 (layout "copyactivitytallypage.xml").

#include <string>
#include <vector>
#include "vxUI/vxDialog.h"

class CGeneral;

class CCopyActivityTallyPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Role data: a general just obtained, from its general-table row.
    struct tagGotGeneral {
        int nHeadIcon = 0;
        int nHeadImageSet = 0;
        int nNameID = 0;
        int nColor = 0;
    };
    void SetGetWuJiang(const CGeneral* pGeneral);
    bool m_bGotGeneral = false;
    tagGotGeneral m_gotGeneral;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int a, int b, int c, const char* pszText)
    {
        m_nTally[0] = a;
        m_nTally[1] = b;
        m_nTally[2] = c;
        m_strText = pszText ? pszText : "";
        m_strSecondText.clear();
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    void SetSecondText(const char* pszText) { m_strSecondText = pszText ? pszText : ""; }
    // One goods of the settlement's reward list.
    void ObtainRewardGoods(const char* pszName, int nCount) { m_vRewardGoods.emplace_back(pszName ? pszName : "", nCount); }
    int m_nTally[3] = {0, 0, 0};
    std::string m_strText;
    std::string m_strSecondText;
    std::vector<std::pair<std::string, int>> m_vRewardGoods;
};
