#pragma once
// Page of page-table slot 71 (layout "jingjichangmyhppage.xml"): the own HP
// bar of the arena and the exercise duel.

#include "vxUI/vxDialog.h"

class CJingJiChangeMyHpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void SetShowBar(bool bShow) { m_bShowBar = bShow; }
    bool m_bShowBar = false;
};

// Script function: with 1 shows both arena HP pages (own and enemy), else hides them.
void ShowJingJiChangHpPage(int nShow);
