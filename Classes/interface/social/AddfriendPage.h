#pragma once
// Page of page-table slot 61 (layout "addfriendpage.xml").

#include "vxUI/vxDialog.h"

class CAddfriendPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
