#pragma once
// The frame the score shop and the token shop share: six offer cells in two
// columns, the points read live from a role variable, a renewal countdown
// that asks the server again when it runs out, a paid refresh and the buy
// buttons. Each shop sets its differences in a Kind.

#include <cstdint>

#include "interface/items/ScoreShopData.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxDialog.h"

class zConfigTable;
namespace vx::ui {
class TypeFont;
}

// The frame pieces the point shops and the black market share.
namespace pointshop {

// The two backdrop halves: created afresh (earlier handles deleted), deleted, drawn.
void LoadBackdrop(unsigned int hBack[2]);
void FreeBackdrop(unsigned int hBack[2]);
void DrawBackdrop(const unsigned int hBack[2]);
// The frame pieces' style indices: "ButtonNormal" (image set 0),
// "StaticNormal2" (16), "GroupBoxNormal" and "StaticNormal1" (0).
void QueryStyles(uint16_t wButton[36], uint16_t wStatic2[9], uint16_t wGroupBox[9], uint16_t wStatic1[9]);
// Hides the page, frees its backdrop and gives the modal state back to the
// page it was opened from when that is still shown.
void ClosePage(vx::ui::Dialog* pPage, unsigned int hBack[2], vx::ui::Dialog*& pParent);
// The title banner on the control (icon 24 of image set 25, its right half
// mirrored) with the title text.
void DrawBanner(vx::ui::Dialog* pPage, unsigned int nID, const char* pszTitle, vx::ui::TypeFont* pFont);
// One frame of the renewal countdown: true when the shop is to be asked again
// (the count ran out; at 0 this repeats once a second).
bool TickCountdown(uint32_t& dwCountdown, uint32_t& dwLastTick, uint32_t dwNow);
// The countdown text of the format text id in the control; formatted again
// only when the count changed.
struct Countdown {
    uint32_t dwShown = UINT32_MAX;
    char szText[128] = {};
    void Draw(vx::ui::Dialog* pPage, unsigned int nID, int nFormatID, uint32_t dwCountdown, vx::ui::TypeFont* pFont);
};
// The refresh label in the button: the label, icon 29 of image set 0 at the
// size, then the cost and text 180266, centred together, black.
void DrawRefresh(vx::ui::Dialog* pPage, unsigned int nID, vx::ui::TypeFont* pFont, const char* pszLabel, float fIconW,
                 float fIconH, int nCost);

// One offer cell as drawn, in the coordinates it is drawn at.
struct CellView {
    RECTF rc{};
    const uint16_t* pBack = nullptr;    // "StaticNormal2" (image set 16)
    const uint16_t* pButton = nullptr;  // "ButtonNormal" (image set 0)
    bool bFrame = false;
    int nFrameIcon = 0;
    int nImageSet = 0;
    int nIcon = 0;
    bool bStamp = false;     // sold out: icon 8 of image set 27 over the goods
    bool bDiscount = false;  // icon 73 of image set 25 at 70 x 44 on the goods
    int nCostIcon = -1;      // image set 0; -1 none
    float fCostW = 33.0f, fCostH = 33.0f;
    const char* pszName = "";
    uint32_t dwColour = 0xFFFFFFFFu;
    const char* pszCost = "";
    vx::ui::Button::BTNSTATUS eButton = vx::ui::Button::BTN_NORMAL;
    const char* pszBuy = "";
};
void DrawCell(const CellView& v, vx::ui::TypeFont* pFont);
// The buy button's look: disabled when sold out, pushed while held.
vx::ui::Button::BTNSTATUS BuyStatus(bool bSold, bool bHeld);
// The goods icon's touch area and the buy button of a cell rectangle.
RECTF IconArea(const RECTF& rc);
RECTF BuyArea(const RECTF& rc);
// Goods types drawn with their quality frame.
bool FramedType(int nType);

// What the black market and the union shop show of an offer, read from the
// goods table when the offer arrives.
struct OfferLook {
    int nFrameIcon = 0;
    int nGoodsType = 0;
    bool bFrame = false;
    uint32_t dwColour = 0xFFFFFFFFu;
    int nImageSet = 0;
    int nIcon = 0;
    int nNameID = 0;
    // The texts as drawn.
    char szName[160] = {};
    char szCost[16] = {};
};
// The look of goods pszGoods sold nSellNum at a time for nCost: its quality
// colour and frame, icon, name (with the number past one, text 180498) and
// cost; pfnText gives the language texts.
void ReadOffer(const zConfigTable* pGoods, const char* pszGoods, int nSellNum, int nCost, const char* (*pfnText)(int),
               OfferLook& look);
// Cell i of the two-column list (templates 1008 and 1009), rows fStep apart,
// scrolled by fOffset, in page coordinates.
RECTF OfferCell(vx::ui::Dialog* pPage, int i, float fStep, float fOffset);
// The list's bar 1006 when it scrolls (its maximum for nRows rows, three in
// view, at the top), hidden otherwise.
void ShowOfferBar(vx::ui::Dialog* pPage, int nRows, bool bScrolls);
// The group box over 1000 and the list's frame over 2000.
void DrawListBoxes(vx::ui::Dialog* pPage, const uint16_t wGroupBox[9], const uint16_t wStatic1[9]);
// The rules box with the texts named (sound 2 first).
void OpenRules(vx::ui::Dialog* pPage, const char* pszIDs);
// A shop page still shown takes the modal state back (a box's answer).
void PopUpAgain(vx::ui::Dialog* pPage);

}  // namespace pointshop

class CPointShopPage : public vx::ui::Dialog {
public:
    struct Kind {
        int nTitleText;
        const char* pszPointsVar;
        unsigned int nPointsIcon;
        int nHelpText;
        int nShortNotice;
        int nBuyType;
        unsigned int nCountdownID;
        unsigned int nRefreshID;
        bool bNamedCellsOnly;
        bool bClipCells;
        bool bTokenShop;
    };
    // A cell as drawn: its look and texts, made when the data is accepted.
    struct CellLook : pointshop::OfferLook {
        char szBuy[64] = {};
    };
    static constexpr float kRowStep = 125.0f;
    static constexpr int kRefreshCost = 10;

    explicit CPointShopPage(const Kind& kind) : m_kind(kind) {}
    ~CPointShopPage() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // ---- Script calls (openers, queries, setters, touches) ----
    // Remembers the page to return to; a null page is ignored.
    void SetCurOpenPage(vx::ui::Dialog* pParent)
    {
        if (pParent) m_pCurOpenPage = pParent;
    }
    // The server's offers; 1 when accepted (the object is neither kept nor freed).
    int InitData(json_t* pRoot);
    // Clears the last pressed offer index when it is positive.
    void BuyGoodsByScores(unsigned int nNum);

    // Whether cell i is drawn and can be pressed.
    bool CellShown(int i) const;
    RECTF CellRect(int i);
    RECTF BuyRect(int i);
    RECTF IconRect(int i);

    tagScoreShopData m_data;
    CellLook m_look[tagScoreShopData::kCells];
    vx::ui::Dialog* m_pCurOpenPage = nullptr;
    int m_nHeldCell = -1;
    int m_nPoints = 0;
    uint32_t m_dwCountdown = 0;
    uint32_t m_dwLastTick = 0;
    int m_nLastPressed = 0;
    int m_nRefreshCost = kRefreshCost;

protected:
    // Asks the server for the shop (first flag, refresh flag).
    virtual void Request(int a, int b) = 0;
    // Opens the look-up panel on the goods name.
    virtual void LookUp(const char* pszName) = 0;

private:
    void MakeLooks();
    void RelatedOutput();

    Kind m_kind;
    pointshop::Countdown m_countdown;
    unsigned int m_hBack[2] = {};
    uint16_t m_wButton[36] = {};
    uint16_t m_wStatic2[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wStatic1[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
};
