#pragma once
// Page of page-table slot 66 (layout "jingjichangpage2.xml").

#include "vxUI/vxDialog.h"

class CJingJiChangPage2 : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
