#pragma once
// Page of page-table slot 206 (layout "goldsupplementarymaterialshpage.xml").

#include "vxUI/vxDialog.h"

class CGoldSupplementaryMaterialshPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
