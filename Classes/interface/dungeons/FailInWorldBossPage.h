#pragma once
// The world boss death screen (page-table slot 96, layout
// "failinworldbosspage.xml"): a countdown to the free revive and a revive
// button with its price. It closes itself in the frame the main player has
// hit points again.

#include "vxUI/vxDialog.h"

class CFailInWorldBossPage : public vx::ui::Dialog {
public:
    ~CFailInWorldBossPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;

    // Seconds left until the free revive.
    float m_fWait = 0.0f;
    // Price kind of the revive button (2 gold, 4 the item "fuhuobi") and price.
    // Nothing sets them yet: they stay 0 and the button asks a revive at price 0.
    int m_nReviveType = 0;
    unsigned int m_nReviveCost = 0;
    // The free revive was asked for during this death.
    bool m_bFreeReviveAsked = false;
    // The countdown line as last drawn: the seconds in red within the text.
    char m_szWait[256] = {};

private:
    void AskFreeRevive();

    unsigned int m_hBackground = 0;
    unsigned int m_hBanner = 0;
    vx::ui::Window* m_pRevive = nullptr;
    vx::ui::Window* m_pWaitText = nullptr;
};

// The world boss fight's scene.
constexpr int kWorldBossScene = 10;

// A fallen main player in the world boss fight gets this page, not the fail
// page: opens it (when hidden) and answers true there; false elsewhere.
bool OpenWorldBossDeathPage();
