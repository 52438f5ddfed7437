#pragma once
// Page of page-table slot 173 (layout "scenesweeprewardpage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CSceneSweepRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Keeps the sweep result message; 1 when it holds more than its header.
    int InitData(const void* pCmd, int nLen)
    {
        if (!pCmd || nLen <= 10) {
            return 0;
        }
        m_strMsg.assign(static_cast<const char*>(pCmd), static_cast<size_t>(nLen));
        return 1;
    }

    std::string m_strMsg;
};
