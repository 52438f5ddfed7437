#pragma once
// Page of page-table slot 175 (layout "qianghuamsgbox.xml").

#include "vxUI/vxDialog.h"

class CQiangHuaMsgBoxPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
