#pragma once
// Page of page-table slot 128 (layout "shopconvertpage.xml").

#include "vxUI/vxDialog.h"

class CShopConvertPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
