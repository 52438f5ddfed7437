#pragma once
// Page of page-table slot 123 (layout "exercisescorepage.xml"): the result
// of an exercise fight.

#include "vxUI/vxDialog.h"

class CExerciseScorePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // 1 won, 0 lost: the result the page was last opened with.
    int m_nWon = -1;
};

// Script function: opens the exercise result page, won (1) or lost (0).
void OpenExerciseOverPage(int nWon);
