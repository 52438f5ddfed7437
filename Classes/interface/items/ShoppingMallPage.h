#pragma once
// Page of page-table slot 83 (layout "shoppingmallpage.xml"): the mall. Four
// tabs filled from the server's JSON (top-ups, item, VIP and material
// offers), a two-column list of 170-unit rows that scrolls past six offers,
// live discount countdowns and purchase limits, the VIP header and the
// currency strip. Buy buttons ask for a number and call the player's script
// (gold tabs) or request a top-up order that the platform bridge pays.
// Drawing does not allocate once the lists are filled.

#include <cstdint>
#include <string>
#include <vector>

#include <jansson.h>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CShoppingMallPage : public vx::ui::Dialog {
public:
    static constexpr int kTabs = 4;
    static constexpr float kRowHeight = 170.0f;
    static constexpr int kOffersInView = 6;
    // No pending top-up request.
    static constexpr int32_t kNoTopUp = INT32_MIN;

    // One top-up offer (tab 0).
    struct SELLGOODS {
        int32_t index = 0;
        std::string origname;
        uint32_t type = 0;
        uint32_t rewardper = 0;
        std::string appproductid;
        std::string selkaproductid;
        int32_t nameid = 0;
        int32_t liunumber = 0;
        float sellcost = 0.0f;
        uint32_t buybacknum = 0;
        uint32_t sellnum = 0;
        int32_t goodstype = 0;
        int32_t pinzhi = 0;
        int32_t imagesetid = 0;
        int32_t iconid = 0;
        int32_t firstimageid = 0;
        int32_t firsticonid = 0;
        bool guide = false;
    };

    // One offer of the item, VIP and material tabs.
    struct SELLVIP {
        int32_t index = 0;
        std::string origname;
        int32_t nameid = 0;
        int32_t pinzhi = 0;
        int32_t goodstype = 0;
        int32_t viplevel = 0;
        int32_t saletype = 0;  // 0 normal, 1 timed discount, 2 discount
        int32_t costtype = 0;  // 0 gold, 1 money
        int32_t cost = 0;
        int32_t costless = 0;
        uint32_t timelimite = 0;
        uint32_t limittype = 0;  // 0 none, 1 day, 2 week, 3 month, 4 lifetime
        uint32_t numlimit = UINT32_MAX;
        int32_t remain = -1;
        int32_t imagesetid = 0;
        int32_t iconid = 0;
        bool guide = false;
    };

    // The purchase record the top-up confirmation hands to its yes button.
#pragma pack(push, 1)
    struct tagPurchaseRecord {
        char szAppProductID[64];
        char szSelkaProductID[64];
        char szName[64];
        char szOrderID[65];
        char szNotifyURL[256];
        char pad[3];
        float fPrice;
        int32_t nAmount;
    };
#pragma pack(pop)
    static_assert(sizeof(tagPurchaseRecord) == 524, "the purchase record is 524 bytes");

    ~CShoppingMallPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Data ----
    // Fills the page from the server's answer; 1 on success, 0 without the
    // goods table or the object and on the first missing key (what was read
    // before it stays).
    int InitData(json_t* pRoot);
    // Offers tab n shows: its count, clamped to the list's length.
    int ShownCount(int nTab) const;
    int CurTab() const { return m_nShopType >= 0 && m_nShopType < kTabs ? m_nShopType : 0; }
    const std::vector<SELLGOODS>& TopUps() const { return m_vecGold; }
    // The list of tab 1, 2 or 3 (tab 1 for any other value).
    const std::vector<SELLVIP>& GoldOffers(int nTab) const;
    std::vector<SELLVIP>& GoldOffers(int nTab);

    // ---- Opening and the list ----
    void OpenDestPos();
    void SetOpenGoodsName(const char* pszName);
    void SetButtonInSight(const std::string& strGoods);
    // The buy button of the first shown offer of the tab named so, in screen
    // coordinates; all 0 when the tab is not the current one or none is shown.
    RECTF GetButtonRectByOrgName(const char* pszName, int nTab) const;
    void Reset();
    float MaxScrollOffset() const;
    // The discount countdown: every whole second of game clock since the last step.
    void CountDown();
    // The limit text of an offer: purchases left or used up by limit type; 0 for none.
    static int LimitTextID(const SELLVIP& offer);
    // A top-up offer's first-purchase badge (never on the month cards).
    static bool ShowsFirstPurchaseBadge(const SELLGOODS& offer);
    // The VIP header's progress text.
    void ProgressText(char* psz, size_t n) const;
    // Inertia, clamping and the scrollbar, once a frame.
    void ScrollStep();
    // The drawn rectangle of cell control nID (a layout pair member) for offer i.
    RECTF CellRect(unsigned int nLeftID, int i) const;
    // The buy button of offer i, taken dy above the row's cell-frame top.
    RECTF BuyRect(int i, float dy) const;
    bool CanBuy(const SELLVIP& offer) const;

    // ---- Purchases ----
    // The number the number-input page confirmed, for the offer waiting on the current tab.
    void BuyGoodsByGold(int nCount);
    void GetSellGoodsInfo(int nIndex, SELLGOODS& out) const;
    // The server's answer to a top-up request.
    void OnRetBuyProduct(int nIndex, const char* pszOrderID, const char* pszNotifyURL, float fPrice, int nAmount);
    // Whether a top-up request of that offer index waits for its answer.
    bool IsTopUpPending(int32_t nIndex) const { return m_nPendingTopUp != kNoTopUp && m_nPendingTopUp == nIndex; }
    // The purchase order for the platform bridge (one line of JSON).
    static std::string BuildPurchaseOrder(const tagPurchaseRecord& record, const char* pszUserID, int nServerID);
    // An http(s) address on the host of the configured account service.
    static bool NotifyAddressAllowed(const char* pszURL);

    // Set while the page's purchase dialog is up: goods drops wait for it.
    bool m_bDialogFlag = false;
    vx::ui::Dialog* m_pParent = nullptr;
    std::string m_strOpenGoods;
    bool m_bOpenAtGoods = false;
    // Goods key whose guided offers the next Open marks.
    std::string m_strGuideKey;

    int m_nShopType = 0;
    int m_nOfferCount[kTabs] = {};
    int m_nPressedIndex = -1;
    int m_nItemBuyIndex = 0;
    int m_nVipBuyIndex = 0;
    int m_nMaterialBuyIndex = 0;
    int32_t m_nPendingTopUp = kNoTopUp;
    float m_fScrollOffset = 0.0f;
    bool m_bDrag = false;
    float m_last[2] = {0.0f, 0.0f};
    float m_down[2] = {0.0f, 0.0f};
    float m_fLastMove = 0.0f;
    int m_nInertiaFrames = 0;
    float m_fInertiaStep = 0.0f;
    int m_nTouchID = -1;
    uint32_t m_dwLastTick = 0;
    // Icon rectangles of guided offers drawn in the last frame (relative to the list frame).
    std::vector<RECTF> m_guideRects;
    std::vector<std::string> m_guideNames;

private:
    void RenderHeader();
    void RenderCurrencies();
    void RenderTabs();
    void RenderList();
    void RelatedOutput(int nFirst);
    void RenderGoldTab(int nFirst);
    void RenderCellCommon(int i, int nImageSet, int nIcon, int nQuality, int nGoodsType, int nNameID, bool bGuide);
    void RenderBuyButton(int i, int nLook, int nVipBadge);
    void RenderGuideArrows();
    void MarkGuides();
    void ReleaseBuy();
    void ReleaseTopUp();
    void ReleaseGoldOffer();
    void TapIcon(float x, float y);
    void Refreshremain(SELLVIP& offer, int nTab) const;

    std::vector<SELLGOODS> m_vecGold;
    std::vector<SELLVIP> m_vecItem;
    std::vector<SELLVIP> m_vecVip;
    std::vector<SELLVIP> m_vecMaterial;
    unsigned int m_hBack = 0;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wButton[36] = {};
    uint16_t m_wName[9] = {};
    uint16_t m_wPlate[9] = {};
    RECTF m_frame = {0, 0, 0, 0};
};

// Message-box answers of the mall's purchases.
void OnYsePurchaseGold(void* pParam);
void OnNoPurchaseGold(void* pParam);
void GoToBuyGold(void* pParam);
void CancelGoToBuyGold(void* pParam);
void VipShopPrayMoney(void* pParam);
void VipShopCancelPrayMoney(void* pParam);
void ShowVipPage(void* pParam);
void CancelShowVipPage(void* pParam);
