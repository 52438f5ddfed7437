#pragma once
// The failure page (page-table slot 70), a script-driven page with its own
// drawing and input; they come with the result pages.

#include "interface/framework/DialogBase.h"

class CFailPage : public CDialogBase {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void Render() override { ParentRender(); }
    void HandleInput() override {}

    // bTimeOut: the time-out picture, no revival.
    void Open(bool bTimeOut)
    {
        m_bTimeOut = bTimeOut;
        ++m_nOpenCount;
        ShowWindow(true);
    }
    using CDialogBase::Open;

    // A countdown meant to end in the result ran out while this page was up.
    bool m_bCountdownEnded = false;
    bool m_bTimeOut = false;
    // The player left by the be-stronger button: the next scene opens that page.
    bool m_bBeStronger = false;
    int m_nOpenCount = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    bool m_bNotOpen = false;
    bool m_bGiveUpRelive = false;
};
