#pragma once
// Page of page-table slot 134 (layout "equipgooddescpage.xml").

#include <map>
#include "interface/items/GoodDescFunctionButtons.h"
#include "vxUI/vxDialog.h"

class CEquipGoodDescPage : public vx::ui::Dialog, public CGoodDescFunctionButtons {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
};
