#pragma once
// Page of page-table slot 73 (layout "daojishipage.xml").

#include "vxUI/vxDialog.h"

class CDaojishiPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
