#pragma once
// Page of page-table slot 15 (layout "namebarpage.xml").

#include "vxUI/vxDialog.h"

class CNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Resets the bars from the main player.
    void Rest() {}
    // Bar mode 5 hides the HP bars (CloseHpBar).
    void SetBarMode(int nMode) { m_nBarMode = nMode; }
    int GetBarMode() const { return m_nBarMode; }
    // The revive effect over a mercenary's bar.
    void PlayReviveEffect(int nMercenaryID) { m_nReviveEffectID = nMercenaryID; }
    int m_nBarMode = 0;
    int m_nReviveEffectID = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    // The escape of the player's name bar.
    void Escape() { ++m_nEscapes; }
    int m_nEscapes = 0;
};
