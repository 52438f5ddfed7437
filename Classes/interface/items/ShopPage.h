#pragma once
// Page of page-table slot 45 (layout "shoppage.xml"): an NPC's shop, its goods
// from the shop-goods table by shop id, listed by shop position, with the
// selected goods' details, held count buttons and a confirmed purchase.

#include <cstdint>
#include <map>
#include <string>

#include "interface/framework/FlingScroll.h"
#include "interface/items/ShopCount.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CShopPage : public vx::ui::Dialog {
public:
    static constexpr float kRowStep = 98.0f;
    static constexpr int kRowsShown = 5;

    struct _SHOP_GOODS_ {
        std::string origname;
        int32_t nameid = 0;
        int32_t levellimit = 0;
        int32_t occ = 0;
        int32_t descid = 0;
        int32_t goodstype = 0;
        int32_t iconid = 0;
        int32_t imagesetid = 0;
        int32_t unitprice = 0;
        int32_t pinzhi = 0;
        int32_t pricenum = 0;
        int32_t maxcount = 0;
        int32_t pricenum2 = 0;  // kept, not used
        int32_t tablegoodstype = 0;  // the goods table's type: whether a quality frame is drawn
    };

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Close() override;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nShopID);
    using vx::ui::Dialog::Open;
    // Builds the goods map of the shop and selects its first row.
    void ShopRefresh(int nShopID);
    // Draws the list rows from the row.
    void ShopNewsOutput(int nFirst);
    // The confirmed purchase of the selection.
    void BuySelected();

    // The row's rectangle of a row template control, as drawn now (y up).
    RECTF RowRect(unsigned int nTemplate, int nRow) const;
    int Count() const { return m_nCount; }
    float MaxOffset() const;

    std::map<int32_t, _SHOP_GOODS_> m_mapGoods;
    int m_nSelected = 0;
    // The selection's details.
    std::string m_strOrigName;
    int m_nCurrencyText = 0;
    int m_nCount = 0;
    int m_nNameID = 0;
    int m_nQuality = 0;
    int m_nUnitPrice = 0;
    int m_nDescID = 0;
    int m_nLevelLimit = 0;
    int m_nOcc = 0;
    int m_nMaxCount = 0;
    uint32_t m_dwNameColor = 0xFFFFFFFFu;
    char m_szText[256] = {};
    shopui::HeldCount m_hold;
    loginui::FlingScroll m_scroll;
    int m_nTouchID = -1;
    float m_fDownX = 0.0f, m_fDownY = 0.0f;

private:
    void ShowSelection(const _SHOP_GOODS_& g);
    void ClearSelection();
    void TapRows(float x, float y);

    vx::ui::TypeFont* m_pFont = nullptr;
    shopui::FrameArt m_art;
};

// The confirmation box's answers (one untyped pointer each).
void ShopBuyGoods(void* pParam);
void ShopNotBuy(void* pParam);
