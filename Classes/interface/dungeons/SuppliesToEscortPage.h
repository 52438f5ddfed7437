#pragma once
// Page of page-table slot 119 (layout "suppliestoescortpage.xml").

#include "vxUI/vxDialog.h"

class CSuppliesToEscortPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // 1 from entering the convoy scene until the page closes.
    int IsEnterScene() const { return m_bEnterScene ? 1 : 0; }

    bool m_bEnterScene = false;
};
