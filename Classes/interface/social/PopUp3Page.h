#pragma once
// Page of page-table slot 103 (layout "popup3page.xml").

#include "vxUI/vxDialog.h"

class CPopUp3Page : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // What the popup asks for; modes 0 and 1 are the union's.
    int GetMode() const { return m_nMode; }
    int m_nMode = 0;
};
