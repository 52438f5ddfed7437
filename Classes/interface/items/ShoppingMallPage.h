#pragma once
// Page of page-table slot 83 (layout "shoppingmallpage.xml").

#include "vxUI/vxDialog.h"

class CShoppingMallPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Set while the page's purchase dialog is up: goods drops wait for it.
    bool m_bDialogFlag = false;
    // Buys the chosen number of the selected offer with gold.
    void BuyGoodsByGold(unsigned int nNum) { m_nBuyNum = nNum; }

    unsigned int m_nBuyNum = 0;
};
