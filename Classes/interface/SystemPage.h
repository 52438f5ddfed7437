#pragma once
// The settings page (page-table slot 38).

#include "vxUI/vxDialog.h"

class CSystemPage : public vx::ui::Dialog {
public:
    void Open(bool bRefresh) { (void)bRefresh; vx::ui::Dialog::Open(); }
    using vx::ui::Dialog::Open;
};
