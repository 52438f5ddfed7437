#pragma once
// Page of page-table slot 120 (layout "myunionexercisespage.xml").

#include "vxUI/vxDialog.h"

class CMyUnionExercisesPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};

// Message-box callback of the mobile-data question: pParam holds the scene id
// (4 bytes); opens the trial entry page for it.
void OpenHuoDongPage(void* pParam);
