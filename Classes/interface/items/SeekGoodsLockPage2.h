#pragma once
// Page of page-table slot 200 (layout "seekgoodslock2page.xml").

#include "vxUI/vxDialog.h"

class CSeekGoodsLockPage2 : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
