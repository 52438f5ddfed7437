#pragma once
// Page of page-table slot 83 (layout "shoppingmallpage.xml").

#include <cstdint>
#include <string>
#include <map>
#include <vector>

#include <jansson.h>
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
    void SetOpenGoodsName(const char* pszName)
    {
        if (pszName) {
            m_strOpenGoods = pszName;
            m_bOpenAtGoods = true;
        }
    }
    std::string m_strOpenGoods;
    // Goods key whose guide names are marked when the page next opens.
    std::string m_strGuideKey;
    bool m_bOpenAtGoods = false;

    // Tabs: 0 top-up, 1 item, 2 VIP, 3 material.
    static constexpr int kTabs = 4;
    // Fills the offers from the server's answer: "shoptype", the four counts
    // and the four offer arrays (elements without "origname" are skipped).
    // 0 without the goods table or the object, or when a count is missing.
    int InitData(json_t* pRoot);
    // Opens the page scrolled to the remembered goods, then forgets it.
    void OpenDestPos();
    // Scrolls the current tab so that the goods' row is at the top.
    void SetButtonInSight(const std::string& strGoods);
    // The largest scroll offset of the current tab (0 for six offers or fewer).
    float MaxScrollOffset() const;

    int m_nShopType = 0;
    int m_nOfferCount[kTabs] = {};
    std::vector<std::string> m_vecOffers[kTabs];
    float m_fScrollOffset = 0.0f;
    // The buy button of an offer's goods; all zeros when not shown.
    RECTF GetButtonRectByOrgName(const char* pszName, int) const { return m_buttonRects.Find(pszName ? pszName : ""); }
    PageRects<std::string> m_buttonRects;

    // The purchase reply: result, the two texts and the two values.
    struct tagBuyReply {
        int32_t nResult = 0;
        std::string strText1;
        std::string strText2;
        float fValue = 0.0f;
        int32_t nValue = 0;
    };
    void OnRetBuyProduct(int32_t nResult, const char* pszText1, const char* pszText2, float fValue, int32_t nValue)
    {
        m_lastBuy = tagBuyReply{nResult, pszText1 ? pszText1 : "", pszText2 ? pszText2 : "", fValue, nValue};
        ++m_nBuyReplies;
    }
    tagBuyReply m_lastBuy;
    int m_nBuyReplies = 0;
};
