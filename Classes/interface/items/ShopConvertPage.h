#pragma once
// Page of page-table slot 128 (layout "shopconvertpage.xml"): the exchange
// shop. The server's offers each give one goods for a number of cost goods;
// the player picks one, sets the count with held buttons and confirms.

#include <jansson.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "interface/items/ShopCount.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CShopConvertPage : public vx::ui::Dialog {
public:
    static constexpr float kRowStep = 98.0f;
    static constexpr int kRowsShown = 5;

    struct ConverGoods {
        int32_t nIndex = 0;
        std::string strOrgName;
        int32_t nNameID = 0;
        int32_t nLevelLimit = 0;
        int32_t nOcc = 0;
        int32_t nDescID = 0;
        std::string strCostOrgName;
        int32_t nIconID = 0;
        int32_t nImageSetID = 0;
        int32_t nCostIconID = 0;
        int32_t nCostImageSetID = 0;
        int32_t nUnitCost = 0;
        int32_t nQuality = 0;
        int32_t nGoodsType = 0;
        int32_t nFrame = 0;
        int32_t nFrameIcon = 0;
        uint32_t dwColor = 0xFFFFFFFFu;
        int32_t nInitCount = 0;
        int32_t nMaxCount = 0;
        int32_t nLimit = 0;
    };

    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void HandleInput() override;
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // The server's offers: 1 when the page may open, 0 when the data is refused
    // (the object is neither kept nor freed).
    int InitData(json_t* pRoot);
    void ShopNewsOutput(int nFirst);
    void RenderInfo(int nFirst);
    // Rebuilds the description lines of the selection.
    void InitStr();

    // The row's rectangle of a row template control, as drawn now (y up).
    RECTF RowRect(unsigned int nTemplate, int nRow) const;
    float MaxOffset() const;
    float MaxDescOffset() const;
    int VisibleLines() const;

    std::vector<ConverGoods> m_vGoods;
    int m_nCellNum = 0;
    int m_nSelected = 0;
    uint32_t m_dwNameColor = 0xFFFFFFFFu;
    char m_szText[256] = {};
    int m_nTouchID = -1;
    float m_fDownX = 0.0f, m_fDownY = 0.0f;
    loginui::FlingScroll m_list;
    loginui::FlingScroll m_desc;
    std::vector<std::string> m_vLines;
    int m_nLineCount = 0;
    float m_fLineHeight = 0.0f;
    shopui::HeldCount m_hold;

private:
    void Select(int nRow);

    vx::ui::TypeFont* m_pFont = nullptr;
    shopui::FrameArt m_art;
};

// The selected offer, shared by the page and its message-box answers.
struct _GOODSRELATE_ {
    int32_t nIndex = 0;
    std::string strOrgName;
    int32_t nCostNameID = 0;
    std::string strCostOrgName;
    int32_t nCount = 0;
    int32_t nNameID = 0;
    int32_t nQuality = 0;
    int32_t nUnitCost = 0;
    int32_t nDescID = 0;
    int32_t nLevelLimit = 0;
    int32_t nOcc = 0;
    int32_t nMaxCount = 0;
};
extern _GOODSRELATE_ g_GoodsConve;

// The confirmation box's answers (one untyped pointer each).
void ShopConvertGoods(void* pParam);
void ShopNotConvertGoods(void* pParam);
