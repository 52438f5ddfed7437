#pragma once
// Page of page-table slot 136 (layout "conversioncodepage.xml").

#include <string>

#include "vxUI/vxDialog.h"

class CConversionCodePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Empties the gift-code input after a refused code.
    void EmplyInputBox() { m_strCode.clear(); }
    // The gift code typed in.
    std::string m_strCode;
};
