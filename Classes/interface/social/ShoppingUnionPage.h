#pragma once
// The union shop, page-table slot 155 (layout "shoppingunionpage.xml"):
// offers the server chose for the player, two to a row, sold for union
// contribution; a countdown to the automatic renewal and a paid refresh whose
// price grows by 10 gold with each refresh of the day. The list arrives as
// JSON through the player's script; buying goes through the script too.

#include <jansson.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "interface/items/PointShopPage.h"
#include "vxUI/vxDialog.h"

class CShoppingUnionPage : public vx::ui::Dialog {
public:
    struct GoodsPinZhi : pointshop::OfferLook {
        int32_t nIndex = 0;
        std::string strGoods;
        int32_t nSellNum = 0;
        int32_t nCostType = 0;  // 1 union contribution
        int32_t nCost = 0;
        bool bSold = false;
        // The buy button's text, made when the offer is read.
        char szBuy[64] = {};
    };
    static constexpr float kRowStep = 125.0f;
    static constexpr int kRowsShown = 7;
    // Without a new list, the renewal is asked again after this long.
    static constexpr uint32_t kRenewRetryMs = 5000;

    ~CShoppingUnionPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // The server's offers; 1 only when every offer parsed and "totalnum"
    // matches them (the object is neither kept nor freed).
    int InitData(json_t* pRoot);
    // Remembers the page to pop up again on closing; a null page is ignored.
    void SetCurOpenPage(vx::ui::Dialog* pParent)
    {
        if (pParent) m_pCurOpenPage = pParent;
    }

    // The paid refresh's price after n refreshes of the day.
    static int RefreshPrice(int nCount) { return nCount * 10 + 10; }
    int Rows() const { return (m_nGoodsNum + 1) / 2; }
    bool Scrolls() const { return m_nGoodsNum >= 7; }
    float MaxOffset() const { return static_cast<float>(Rows() - 3) * kRowStep; }
    RECTF CellRect(int i);
    RECTF BuyRect(int i) { return pointshop::BuyArea(CellRect(i)); }
    RECTF IconRect(int i) { return pointshop::IconArea(CellRect(i)); }
    int FirstRow() const { return static_cast<int>(m_scroll.fOffset / kRowStep); }

    std::vector<GoodsPinZhi> m_vGoods;
    int m_nGoodsNum = 0;
    uint32_t m_dwCountdown = 0;
    uint32_t m_dwLastTick = 0;
    int m_nRefreshPrice = 0;
    bool m_bReady = false;
    // When the renewal was last asked for (game clock ms); 0 while a list is fresh.
    uint32_t m_dwRenewAsked = 0;
    int m_nHeldCell = -1;
    int m_nTouchID = -1;
    loginui::FlingScroll m_scroll;
    vx::ui::Dialog* m_pCurOpenPage = nullptr;

private:
    void RelatedOutput(int nFirstRow);
    // One offer in its cell (rectangle relative to the list's clip).
    void UnionShopCell(const GoodsPinZhi& g, const RECTF& rc, bool bHeld);
    void TickCountdown(uint32_t dwNow);
    void Buy(const GoodsPinZhi& g);

    pointshop::Countdown m_countdown;
    unsigned int m_hBack[2] = {};
    uint16_t m_wButton[36] = {};
    uint16_t m_wStatic2[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wStatic1[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
};

// Message-box answers of the union shop.
void UnionGoToBuyGold(void* p);
void UnionCancelGoToBuyGold(void* p);
void GotoUnionHallPage(void* p);
