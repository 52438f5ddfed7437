#pragma once
// Page of page-table slot 37 (layout "gooddesc2page.xml"): the goods
// description popup. One goods in a left column, or the worn item (left) and
// a bag item (right) side by side; star and gem rows, sell values, the
// where-to-get list and the function buttons of the place it was opened from.
// The popup keeps goods ids, never goods pointers: every frame looks the
// shown goods up again and closes when it is gone. Descriptions are built
// once per show; drawing only walks the finished lines and does not allocate.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

class CGoods;
namespace vx::ui {
class TypeFont;
}

class CGoodDesc2Page : public vx::ui::Dialog {
public:
    // Where the popup was opened from.
    enum GOODDESCPAGETYPE { GOODDESC_BAG = 0, GOODDESC_EQUIP = 1, GOODDESC_OTHER = 2, GOODDESC_OBJECT = 3 };
    // The function buttons, shown as controls 5000 + k in key order.
    enum BUTTONFUNCTIONTYPE {
        BT_NONE = 0,
        BT_WEAR = 1,
        BT_TAKEOFF = 2,
        BT_SELL = 3,
        BT_USE = 4,
        BT_USEALL = 5,
        BT_UPSTAR = 6,
        BT_QIANGHUA = 7,
        BT_COMPOSE = 8,
        BT_INLAY = 9,
        BT_LEVELUP = 10,
        BT_WASH = 11,
        BT_DECOMPOSE = 12,
        BT_INHERIT = 13,
        BT_SPECIALCOMPOSE = 14,
        BT_SPECIALBATCH = 15,
        BT_EXCHANGE = 16,
    };

    // One run of a description line: text (type 1) or icon (type 0) at x.
    struct tagDescContent {
        int type = 1;
        int iconId = -1;
        int imageSetId = -1;
        std::string text;
        uint32_t color = 0xFFFFFFFF;
        int x = 0;
    };
    using DescLine = std::list<tagDescContent>;
    using Description = std::list<DescLine>;

    // One piece of StringChange's output.
    struct tagstringAndColor {
        uint32_t color = 0xFFFFFFFF;
        std::string text;
        bool newLine = false;
        float x = 0.0f;
    };

    // One where-to-get entry of the shown goods.
    struct GoodsInfoGuide {
        int imagesetid = -1;
        int iconid = -1;
        int name = -1;
        int mapid = -1;
        int sceneid = -1;
        int touchbttext = -1;
        int level = -1;
        std::string touchfunction;
    };

    ~CGoodDesc2Page() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void HandleInput() override;
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Showing ----
    // A goods the main player holds; nothing without a player or such goods.
    void ShowGoodDesc(const char* pszUUID, int nPageType);
    // A goods object outside the bag (copied: the popup keeps no pointer).
    void ShowGoodDesc(const CGoods* pGoods, int nPageType);
    void MoveControlPlace();
    // 0 when the button is not shown, else 5000 + its place in key order.
    int GetFunctionControlIndex(int nKind) const;
    // Runs the shown button's action (1-15) while visible; 16 and others do nothing.
    void TouchFunctionBt(int nKind);
    std::string GetCurSeeGoodsUUID() const { return m_strSeeUUID; }
    std::string GetCurSeeGoodsUUID2() const { return m_strSeeUUID2; }

    // ---- Goods actions (on the shown goods id; each clears the pressed button) ----
    void TakeUpEquip();
    void TrueTakeUpEquip();
    void TakeDownEquip();
    void AskToSellGoods();
    void SellGoods();
    void UseGoods();
    void AskToAllUseGoods();
    void UpStarGoods();
    void QiangHuaGoods();
    void HeChengGoods();
    void InlayGoods();
    void UpLevelGoods();
    void XiLianGoods();
    void FenJieGoods();
    void InheritGoods();
    void SpecialHeChengGoods();
    void SpecialPLHeChengGoods();
    void DuiHuanGoods();
    // Sends wear (17) or take off (18) for the goods id, 70 bytes; an id of
    // 64 bytes or more is refused (a cut id would name another item).
    static void SendMountCommand(uint8_t byParam, const std::string& strUUID);
    // Runs where-to-get entry nIndex of the shown goods.
    void TouchGuide(int nIndex);
    // Numbers chosen in the number box for use and batch compose.
    void UseMyNumGoods(unsigned int nNum);
    void UseMyNumSpecialPLHeChengGoods(unsigned int nNum);

    // ---- Description lines and rich text ----
    // Splits a text with FONT colour tags and BR breaks into positioned,
    // wrapped pieces (replaces out). Results are cached per text and layout.
    void StringChange(const char* pszText, std::vector<tagstringAndColor>& out, unsigned int dwDefaultColor,
                      float fLineStartX, float fStartX, float fMaxX, float fScale);
    // Up to eight hex digits to ARGB (0xFF000000 + value, saturated).
    unsigned int ChangeStringColor2Uint(const char* pszHex) const;
    // "#rrggbb" of the goods' quality, "#FFFFFF" for none.
    std::string GetGoodsPinZhiColorString(const CGoods* pGoods) const;
    // Pieces to description lines.
    static void PiecesToLines(const std::vector<tagstringAndColor>& pieces, Description& out);

    // ---- Description builders ----
    void SetGoodDescLineInfoLeft(const char* pszUUID, Description& head, Description& body, unsigned int& nSellMoney,
                                 unsigned int& nSellGold, int nWidth, const CGoods* pGoods);
    void SetGoodDescLineInfoRight(const char* pszUUID, Description& head, Description& body, unsigned int& nSellMoney,
                                  unsigned int& nSellGold, int nWidth, const CGoods* pGoods);
    void GetJiChuShuXing(const CGoods* pGoods, Description& body);
    void GetXingJiShuXing(const CGoods* pGoods, Description& body);
    void GetBaoShiShuXing(const CGoods* pGoods, Description& body, bool bLeft);
    void GetJingShiShuXing(const CGoods* pGoods, Description& body, bool bLeft);
    void GetWuPinMiaoShu(const CGoods* pGoods, Description& body, int nWidth);
    void ClearDescContent();

    // Star caption numbers of a star level: tier and stars (10 for a full tier).
    static void StarTier(int nStar, int& nTier, int& nStars);
    // The outline the description's text runs are drawn with on the light
    // panels: none for a dark colour, black for a light or saturated one.
    static uint32_t DescOutline(uint32_t dwColor);

    // ---- State ----
    struct Column {
        Description head;
        Description body;
        bool bStar = false;
        int nStar = -1;
        bool bGem = false;
        int gemIcon[7][2];
        int nArea = 0;  // 0-3: the description area and scrollbar in use
        int nOffset = 0;
        float fSpeed = 0.0f;
        int nCounter = 0;
        unsigned int nSellMoney = 0;
        unsigned int nSellGold = 0;
        Column() { ClearGems(); }
        void ClearGems()
        {
            for (auto& g : gemIcon) g[0] = g[1] = -1;
        }
    };
    Column m_col[2];
    std::string m_strSeeUUID;
    std::string m_strSeeUUID2;
    // A goods shown by object (type 3): the popup's own copy.
    CGoods* m_pObject = nullptr;
    bool m_bObjectShown = false;
    int m_nPageType = 0;
    int m_nPriceLabel = 40526;
    std::map<int, int> m_buttons;
    int m_nPressedButton = 0;
    float m_press[2] = {-1.0f, -1.0f};
    float m_release[2] = {-1.0f, -1.0f};
    bool m_bSpecialStone = false;
    vx::ui::Dialog* m_pParent = nullptr;
    std::vector<GoodsInfoGuide> m_guides;
    float m_fListOffset = 0.0f;
    int m_nListCounter = 0;
    float m_fListStep = 0.0f;
    bool m_bListDrag = false;
    float m_listDown[2] = {0.0f, 0.0f};
    float m_listLast[2] = {0.0f, 0.0f};
    float m_fListLastStep = 0.0f;
    int m_nPressedGuide = -1;
    uint32_t m_dwTouchDown = 0;
    uint32_t m_dwTouchUp = 0;
    float m_fTouchDownY = 0.0f;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wGroupBox[9] = {};

    // The goods shown now: the bag's goods of the shown id, or the kept object.
    const CGoods* ShownGoods() const;
    // Line height of the body.
    float LineHeight() const;
    // The guide entry's caption and whether its button is active.
    bool GuideActive(const GoodsInfoGuide& g) const;
    // The entry can be pressed: role level and feature gates (scenes aside).
    bool GuideStillPressable(const GoodsInfoGuide& g) const;
    // Button band k (in key order).
    RECTF ButtonBand(int k) const;

private:
    void FillColumnsState(const CGoods* pShown, const CGoods* pCompared);
    void PriceTexts(const CGoods* pShown, const CGoods* pLeft);
    void ChooseButtons(const CGoods* pShown, const CGoods* pCompared);
    void ReadGuides(const CGoods* pShown);
    void SetUpColumn(int c);
    void RunFunction(int nKind);
    // The shown goods when the main player holds it.
    CGoods* HeldGoods() const;
    // Closes, then hands the held goods' id to a page opener.
    template <typename F>
    void CloseAndOpen(F&& fnOpen);
    // The blessing offer of a short-of-money compose; true when it took over.
    bool OfferBlessing();
    void RenderColumn(int c);
    void RenderGuides();
    void RenderButtons();

    // StringChange's cache: key = layout + text.
    std::unordered_map<std::string, std::vector<tagstringAndColor>> m_cache;
    // Pieces built while splitting (kept to reuse their storage).
    std::vector<tagstringAndColor> m_pass;
};

// Message box answers of the goods popup.
void CallSellGoods(void* pParam);
void GoodDescPrayMoney(void* pParam);
void GoodDescCancelBuyGold(void* pParam);
