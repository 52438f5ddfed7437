#pragma once
// Page of page-table slot 120 (layout "myunionexercisespage.xml").

#include "vxUI/vxDialog.h"

class CMyUnionExercisesPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
