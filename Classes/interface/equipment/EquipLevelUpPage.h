#pragma once
// Page of page-table slot 60 (layout "equipleveluppage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CEquipLevelUpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the page for the goods when the goods table names its next-level
    // goods; otherwise notice 30402.
    void Open(const char* pszUUID);
    using vx::ui::Dialog::Open;
    std::string m_strGoodsID;
};
