#pragma once
// Page of page-table slot 108 (layout "shoppingscorepage.xml"): the score
// shop, selling up to six offers for the points of "TOTALSCORES".

#include "interface/items/PointShopPage.h"

class CShoppingScorePage : public CPointShopPage {
public:
    CShoppingScorePage();

protected:
    void Request(int a, int b) override;
    void LookUp(const char* pszName) override;
};
