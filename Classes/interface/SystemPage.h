#pragma once
// The settings page (page-table slot 38).

#include "vxUI/vxDialog.h"

class CSystemPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void Open(bool bRefresh)
    {
        (void)bRefresh;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;

    // The exit confirmation: a message box (language string 180107) whose
    // confirmation ends the game.
    void MyExit();
    // Other players to show (user default "showplayernum"; 15 when 0).
    int GetShowPlayerNum() const;
    bool IsMusicOn() const { return m_bMusicOn; }
    bool m_bMusicOn = true;
};
