#pragma once
// Page of page-table slot 32 (layout "equipcombinpage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CEquipCombinPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Loads the recipe of a blueprint goods: 1 when one was loaded, else 0.
    int SetEquipCombin(const char* pszUUID);
    std::string m_strGoodsID;
};
