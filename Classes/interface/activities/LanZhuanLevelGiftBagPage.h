#pragma once
// The level gift-bag page (page-table slot 204, layout
// "lanzhuanlevelgiftbag.xml"): two gift bags of the player's level bracket
// (table "lvgiftgoods"), side by side, each with its prices and a buy button.
// Buying runs the player script's "s_BuyLvGiftBag"; the server marks the row
// bought ("LVGIFTGOODS_%d"). Drawing does not allocate.

#include <string>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}

class CLanZhuanLevelGiftBagPage : public vx::ui::Dialog {
public:
    struct LvGiftInfo {
        int nRow = 0;
        int nOpenLevel = 0;
        int nEndLevel = 0;
        int nOriginalPrice = 0;
        int nSalePrice = 0;
        int nVipPrice = 0;
        int nVipLevel = 0;
        int nImageSetID = 0;
        int nIconID = 0;
        std::string strName;
        bool bBought = false;
        bool bAvailable = false;
        std::string strDesc;
    };

    CLanZhuanLevelGiftBagPage();
    ~CLanZhuanLevelGiftBagPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // 1 when the player's level has a bracket (both offers filled), else 0.
    int InitData();
    // 1 when an offer of the bracket can be bought now.
    int IsHaveLvGigtCanBuy();
    // The buy button of offer i (offer 1 one column step to the right).
    RECTF BuyRect(int i);

    LvGiftInfo m_info[2];
    bool m_bPressed[2] = {false, false};
    float m_fColumnStep = 0.0f;
    // Animation 47 per offer (not bought), then 16 per offer (over the buy button).
    vx::ui::Manager::tagSequecenAnim m_anim[4];

private:
    void FillOffer(int i, uint32_t nRow, int nLevel);
    void DrawOffer(int i);
    void DrawStruck(float x, float y, float w, float fScale);

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hPicture = 0;
    uint16_t m_wPanel[9] = {};
    uint16_t m_wDesc[9] = {};
    uint16_t m_wFrame[9] = {};
    uint16_t m_wPlate[9] = {};
    char m_szText[1024] = {};
};

// Message-box answers of the page.
void GBGoToBuyGold(void* pParam);
void ConfirmBuy(void* pParam);
void CcancelBuyGold(void* pParam);
