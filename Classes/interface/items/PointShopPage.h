#pragma once
// The frame the score shop and the token shop share: six offer cells in two
// columns, the points read live from a role variable, a renewal countdown
// that asks the server again when it runs out, a paid refresh and the buy
// buttons. Each shop sets its differences in a Kind.

#include <cstdint>

#include "interface/items/ScoreShopData.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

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
    struct CellLook {
        int nNameID = 0;
        int nFrameIcon = 0;
        bool bFrame = false;
        uint32_t dwColour = 0xFFFFFFFFu;
        int nImageSet = 0;
        int nIcon = 0;
        char szName[160] = {};
        char szCost[16] = {};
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
    char m_szCountdown[128] = {};

protected:
    // Asks the server for the shop (first flag, refresh flag).
    virtual void Request(int a, int b) = 0;
    // Opens the look-up panel on the goods name.
    virtual void LookUp(const char* pszName) = 0;

private:
    void MakeLooks();
    void RelatedOutput();
    void RenderCountdown();
    void RenderRefresh();

    Kind m_kind;
    uint32_t m_dwShownCountdown = UINT32_MAX;
    unsigned int m_hBack[2] = {};
    uint16_t m_wButton[36] = {};
    uint16_t m_wStatic2[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wStatic1[9] = {};
    vx::ui::TypeFont* m_pFont = nullptr;
};
