#pragma once
// Page of page-table slot 100 (layout "copyactivitytallypage.xml").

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
};
