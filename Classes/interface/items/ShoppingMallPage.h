#pragma once
// Page of page-table slot 83 (layout "shoppingmallpage.xml").

#include <string>
#include <map>
#include "interface/framework/PageRects.h"
#include "vxUI/vxDialog.h"

class CShoppingMallPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Set while the page's purchase dialog is up: goods drops wait for it.
    bool m_bDialogFlag = false;
    // Buys the chosen number of the selected offer with gold.
    void BuyGoodsByGold(unsigned int nNum) { m_nBuyNum = nNum; }

    unsigned int m_nBuyNum = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    // The page re-opened when the mall closes, and the goods it opens at.
    vx::ui::Dialog* m_pParent = nullptr;
    void SetOpenGoodsName(const char* pszName) { m_strOpenGoods = pszName ? pszName : ""; }
    std::string m_strOpenGoods;
    // The buy button of an offer's goods; all zeros when not shown.
    RECTF GetButtonRectByOrgName(const char* pszName, int) const { return m_buttonRects.Find(pszName ? pszName : ""); }
    PageRects<std::string> m_buttonRects;
};
