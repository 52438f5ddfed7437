#pragma once
// Page of page-table slot 59 (layout "unionhallpage.xml").

#include "vxUI/vxDialog.h"

class CUnionHallPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
