#pragma once
// Page of page-table slot 154 (layout "shoppingblackpage.xml"): the black
// market, a renewable list of offers each bought once for gold, money or the
// points of "FM_CANYE_POINT", scrolled two to a row, with a refresh whose
// price rises with each refresh of the day.

#include <jansson.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "interface/items/PointShopPage.h"
#include "vxUI/vxDialog.h"

class CShoppingBlackPage : public vx::ui::Dialog {
public:
    struct GoodsPinZhi : pointshop::OfferLook {
        int32_t nIndex = 0;
        std::string strGoods;
        bool bCostLess = false;
        int32_t nSellNum = 0;
        int32_t nCostType = 0;  // 1 gold, 2 money, 3 points
        int32_t nCost = 0;
        bool bSold = false;
    };
    static constexpr float kRowStep = 125.0f;
    static constexpr int kRowsShown = 7;
    // Parsed price texts (base, step, cap) are kept within 0 .. this.
    static constexpr int kPriceBound = 100000000;

    ~CShoppingBlackPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // The server's offers; 1 when accepted (the object is neither kept nor freed).
    int InitData(json_t* pRoot);
    // Remembers the page to return to; a null page is ignored.
    void SetCurOpenPage(vx::ui::Dialog* pParent)
    {
        if (pParent) m_pCurOpenPage = pParent;
    }

    // The refresh price of a day's refresh count: min(base + count x step,
    // cap) of texts 185010-185012.
    static int RefreshPrice(int nCount);
    // A language text as a whole number in 0 .. kPriceBound (0 when it is none).
    static int TextNumber(int nID);
    // The cost icon of image set 0 for a cost type: 29 gold, 30 money, 144
    // points; -1 (none) for any other type.
    static int CostIcon(int nCostType)
    {
        return nCostType == 1 ? 29 : nCostType == 2 ? 30 : nCostType == 3 ? 144 : -1;
    }
    int Rows() const { return (m_nGoodsNum + 1) / 2; }
    bool Scrolls() const { return m_nGoodsNum >= 7; }
    // The scroll bound: (rows - 3) rows.
    float MaxOffset() const;
    // Cell i where it is drawn now (scrolled), in page coordinates.
    RECTF CellRect(int i);
    RECTF BuyRect(int i) { return pointshop::BuyArea(CellRect(i)); }
    RECTF IconRect(int i) { return pointshop::IconArea(CellRect(i)); }
    // The first row drawn.
    int FirstRow() const { return static_cast<int>(m_scroll.fOffset / kRowStep); }

    std::vector<GoodsPinZhi> m_vGoods;
    int m_nGoodsNum = 0;
    uint32_t m_dwCountdown = 0;
    uint32_t m_dwLastTick = 0;
    int m_nRefreshPrice = 0;
    int m_nRefreshCount = 0;
    int m_nHeldCell = -1;
    int m_nTouchID = -1;
    loginui::FlingScroll m_scroll;
    vx::ui::Dialog* m_pCurOpenPage = nullptr;
    // Set while the page's purchase dialog is up: goods drops wait for it.
    bool m_bDialogFlag = false;

private:
    void RelatedOutput(int nFirstRow);
    // Buys the offer or tells what is lacking.
    void Buy(const GoodsPinZhi& g);
    void Ask(int nText, unsigned int nYes, void (*pfnYes)(void*), void (*pfnNo)(void*));
    void LeftText(unsigned int nID, const char* psz);

    pointshop::Countdown m_countdown;
    unsigned int m_hBack[2] = {};
    uint16_t m_wButton[36] = {};
    uint16_t m_wStatic2[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wStatic1[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
};

// Message-box answers of the black market.
void BlackGoToBuyGold(void* p);
void BlackCancelGoToBuyGold(void* p);
void BlackShopPrayMoney(void* p);
void BlackShopCancelPrayMoney(void* p);
