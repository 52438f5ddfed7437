#pragma once
// The in-scene information overlay (page-table slot 74). Only the three
// display values that the game-server login and reconnection replies reset
// are here.

#include "vxUI/vxDialog.h"

class CEssentialInformation : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void ResetDisplayValues(int a, int b, int c)
    {
        m_nDisplayValue[0] = a;
        m_nDisplayValue[1] = b;
        m_nDisplayValue[2] = c;
    }

    int m_nDisplayValue[3] = {255, 0, 0};
};
