#pragma once
// Page of page-table slot 33 (layout "gemcombining.xml").

#include "vxUI/vxDialog.h"

class CGemcombiningpage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetGemResult(int nValue) { m_nGemResult = nValue; }
    int m_nGemResult = 0;
};
