#pragma once
// Page of page-table slot 171 (layout "sidouroom.xml").

#include "vxUI/vxDialog.h"

class CSiDouRoomPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
