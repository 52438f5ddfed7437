#pragma once
// Page of page-table slot 15 (layout "namebarpage.xml").

#include "vxUI/vxDialog.h"

class CNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Resets the bars from the main player.
    void Rest() {}

    // ---- Script calls (openers, queries, setters, touches) ----
    // The escape of the player's name bar.
    void Escape() { ++m_nEscapes; }
    int m_nEscapes = 0;
};
