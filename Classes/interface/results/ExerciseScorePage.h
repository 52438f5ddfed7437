#pragma once
// Page of page-table slot 123 (layout "exercisescorepage.xml").

#include "vxUI/vxDialog.h"

class CExerciseScorePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
