#pragma once
// Page of page-table slot 56 (layout "equipinheritpage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CEquipInheritPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the page for a bag equipment and the one worn at its position:
    // 1 when shown, 0 when it stays closed (no player, goods or worn item).
    int Open(const char* pszUUID);
    using vx::ui::Dialog::Open;
    std::string m_strNewID;
    std::string m_strWornID;
};
