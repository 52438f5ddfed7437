#pragma once
// Page of page-table slot 127 (layout "exercisefailpage.xml").

#include "vxUI/vxDialog.h"

class CExerciseFailPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
