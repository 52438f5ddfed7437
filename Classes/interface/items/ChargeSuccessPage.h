#pragma once
// Page of page-table slot 174 (layout "chargesuccesspage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CChargeSuccessPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    // The top-up result: text, VIP level to show, VIP experience the counter
    // starts from and the amount charged. 1 when filled; 0 for a null text or
    // without a main player or the VIP table.
    int InitData(const char* pszText, int nVipLevel, int nVipExp, int nAmount);
    std::string m_strText;
    int m_nVipLevel = 0;
    int m_nVipExp = 0;
    int m_nAmount = 0;
};
