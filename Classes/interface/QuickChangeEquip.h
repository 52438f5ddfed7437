#pragma once
// Page of page-table slot 5 (layout "quickchangeequip.xml").

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CQuickChangeEquip : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Offers the item for a quick change.
    void AddGoods(const char* pszUUID, bool bFlag)
    {
        (void)bFlag;
        m_listUUID.emplace_back(pszUUID ? pszUUID : "");
    }

    std::vector<std::string> m_listUUID;
};
