#pragma once
// Page of page-table slot 63 (layout "mercenarynamebarpage.xml").

#include "vxUI/vxDialog.h"

class CMercenaryNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Clears the bars.
    void Reset() {}
};
