#pragma once
// Page of page-table slot 93 (layout "mygameunioninfopage.xml").

#include "vxUI/vxDialog.h"

class CMyGameUnionInfoPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
