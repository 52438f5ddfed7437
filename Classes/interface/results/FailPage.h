#pragma once
// The defeat page (page-table slot 70, layout "failpage.xml"): shown when the
// main player has died or the fight has timed out. It works out what a
// revival costs from the relive-cost and VIP tables and the role's counters,
// offers it (free, money, gold, revival coins, or after a wait), and leaves
// the scene by the button or when its countdown runs out. The revival itself
// is the player script's ("s_reliveEx"); the page closes when HP is above 0.

#include <cstdint>

#include "interface/framework/DialogBase.h"

class CFailPage : public CDialogBase {
public:
    bool Create(const char* pszFile) override;
    void Render() override;
    void ShowWindow(bool bShow) override { vx::ui::Dialog::ShowWindow(bShow); }
    void HandleInput() override;
    void Close() override;

    // bTimeOut: the time-out picture, no revival offered.
    void Open(bool bTimeOut);
    using CDialogBase::Open;
    // Works out the relive offer; without the table, a main player or a
    // current scene the previous offer stays.
    void InitData();
    // Whether one more free (money) revival is allowed under the limit.
    bool CheckFreeRelive(int nResetType, int nVarID, int nLimit);
    bool CheckMoneyRelive(int nResetType, int nVarID, int nLimit);
    // One countdown step (every second of game time).
    void Step();

    // 1 free, 2 money, 3 gold, 5 revival coins.
    int m_nReliveType = 1;
    int32_t m_nReliveCost = 0;
    // 0 none, 2 coins instead of money, 3 coins instead of gold.
    int m_nCoinKind = 0;
    int m_nCoins = 0;
    bool m_bCanRelive = false;
    bool m_bTimeRelive = false;
    int m_nWait = 0;
    int m_nCountdown = 30;
    uint32_t m_dwLastStep = 0;
    bool m_bTimeOut = false;
    bool m_bNotOpen = false;
    bool m_bGiveUpRelive = false;
    // The player left by the button: the next scene opens the be-stronger page.
    bool m_bBeStronger = false;
    // A countdown meant to end in the result ran out while this page was up.
    bool m_bCountdownEnded = false;
    unsigned int m_hPicture = 0;
    // The countdown line drawn last (tests read it).
    char m_szCountdown[64] = {};

private:
    // Hides the boss bar and returns to town unless the scene keeps the page.
    void LeaveScene();
    // Revives through the player script.
    void Revive(int nType, int nCost, int nCoinKind);
};

// The yes answer of the pay-gold-instead box.
void GoldReplaceMoney(void* pParam);
