#pragma once
// Page of page-table slot 150 (layout "elvesmappage.xml").

#include "vxUI/vxDialog.h"

class CElvesMapPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
