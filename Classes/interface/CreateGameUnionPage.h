#pragma once
// Page of page-table slot 92 (layout "creategameunionpage.xml").

#include "vxUI/vxDialog.h"

class CCreateGameUnionPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
