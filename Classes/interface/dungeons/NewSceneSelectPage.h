#pragma once
// Page of page-table slot 181 (layout "newsceneselectpage.xml").

#include "vxUI/vxDialog.h"

class CNewSceneSelectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
