#pragma once
// Page of page-table slot 112 (layout "mytrainunioninfopage.xml").

#include "vxUI/vxDialog.h"

class CMyTrainUnionInfoPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
