#pragma once
// Page of page-table slot 138 (layout "spidercavespage.xml").

#include "vxUI/vxDialog.h"

class CSpiderCavesPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
