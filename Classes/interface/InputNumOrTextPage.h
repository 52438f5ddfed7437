#pragma once
// Page of page-table slot 102 (layout "inputnumortextpage.xml").

#include "vxUI/vxDialog.h"

class CInputNumOrTextPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
