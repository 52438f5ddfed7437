#pragma once
// Page of page-table slot 37 (layout "gooddesc2page.xml").

#include "vxUI/vxDialog.h"

class CGoodDesc2Page : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Uses (or composes) the chosen number of the shown goods.
    void UseMyNumGoods(unsigned int nNum) { m_nUseNum = nNum; }
    void UseMyNumSpecialPLHeChengGoods(unsigned int nNum) { m_nComposeNum = nNum; }

    unsigned int m_nUseNum = 0;
    unsigned int m_nComposeNum = 0;
};
