#pragma once
// Page of page-table slot 47 (layout "seekgoodslockpage.xml").

#include "vxUI/vxDialog.h"

class CSeekGoodsLockPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
