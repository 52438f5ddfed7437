#pragma once
// Page of page-table slot 132 (layout "gamepointlinepage.xml").

#include "vxUI/vxDialog.h"

class CGamePointLinePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
