#pragma once
// Page of page-table slot 141 (layout "physicalbuying.xml").

#include "vxUI/vxDialog.h"

class CPhysicalBuying : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
