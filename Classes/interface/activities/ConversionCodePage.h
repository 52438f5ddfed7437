#pragma once
// Page of page-table slot 136 (layout "conversioncodepage.xml").

#include "vxUI/vxDialog.h"

class CConversionCodePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
