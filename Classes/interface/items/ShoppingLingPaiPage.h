#pragma once
// Page of page-table slot 197 (layout "shoppinglingpaipage.xml"): the token
// shop, selling six offers for the points of "FM_YANWU_POINT".

#include "interface/items/PointShopPage.h"

class CShoppingLingPaiPage : public CPointShopPage {
public:
    CShoppingLingPaiPage();
    void Open() override;
    // Set while the page's purchase dialog is up: goods drops wait for it.
    bool m_bDialogFlag = false;
    // Whether a refused answer is told: always while the page is closed, once
    // per opening while it is open (its countdown keeps asking).
    bool TakeRefusalNotice();

protected:
    void Request(int a, int b) override;
    void LookUp(const char* pszName) override;

private:
    bool m_bRefusalShown = false;
};
