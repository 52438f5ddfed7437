#pragma once
// Page of page-table slot 1 (layout "comresultpage.xml").

#include "vxUI/vxDialog.h"

class CComResultPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
