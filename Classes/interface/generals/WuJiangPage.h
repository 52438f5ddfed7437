#pragma once
// Page of page-table slot 198 (layout "wujiangpage.xml").

#include "vxUI/vxDialog.h"

class CWuJiangPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The panel lies beside the fight: shown, never a popup that would hold the HUD's input.
    void Open() override { ShowWindow(true); }

    // ---- Script calls (openers, queries, setters, touches) ----
    // The object id of the general shown; 0 when none.
    int GetShownGeneralID() const { return m_nShownGeneralID; }
    int m_nShownGeneralID = 0;
};
