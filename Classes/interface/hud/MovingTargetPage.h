#pragma once
// Page of page-table slot 130 (layout "movingtargetpage.xml"): the scene
// objective caption of three language lines.

#include "vxUI/vxDialog.h"

class CMovingTargetPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Shows the caption as a popup; nothing when all three texts are empty.
    bool Open(int nLine1, int nLine2, int nLine3);
    using vx::ui::Dialog::Open;

    int m_nLine[3] = {0, 0, 0};
};
