#pragma once
// Page of page-table slot 116 (layout "unionbuildingpage.xml").

#include "vxUI/vxDialog.h"

class CUnionBuildingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
