#pragma once
// Page of page-table slot 39 (layout "praypage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CPrayPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Opened for a caller page (null from the town).
    void Open(vx::ui::Dialog* pParent)
    {
        m_pOpener = pParent;
        vx::ui::Dialog::Open();
    }
    vx::ui::Dialog* m_pOpener = nullptr;
    using vx::ui::Dialog::Open;
    // The prayer reward message (1,247)/90 as received; the handler has checked
    // that its entries lie inside it.
    void SetReward(const char* pCmd, int nLen) { m_strReward.assign(pCmd, nLen > 0 ? static_cast<size_t>(nLen) : 0); }
    std::string m_strReward;
};
