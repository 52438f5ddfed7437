#pragma once
// Page of page-table slot 204 (layout "lanzhuanlevelgiftbag.xml").

#include "vxUI/vxDialog.h"

class CLanZhuanLevelGiftBagPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    // A level gift the role may buy now.
    bool IsHaveLvGigtCanBuy() const { return m_nCanBuy > 0; }
    int m_nCanBuy = 0;
};
