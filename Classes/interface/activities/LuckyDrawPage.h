#pragma once
// The lucky draw (page-table slot 139, layout "luckydrawpage.xml"): three
// card-like panels, money (kind 0), small gold (1) and big gold (2), each
// sliding from its front face (featured goods, look button) to its back face
// (draw once, draw ten, back). A draw runs the player's script function
// through PrayReward; the result comes back to the reward pop-up. Each kind
// has its own free draw on a server-kept timer. Drawing does not allocate.

#include <cstddef>
#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}

class CLuckyDrawPage : public vx::ui::Dialog {
public:
    static constexpr int kKinds = 3;

    CLuckyDrawPage();
    ~CLuckyDrawPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Opens unless the function is locked (notice 30665) or a table, the main
    // player or the font is missing. The flag changes nothing here.
    void Open(bool bFlag);
    using vx::ui::Dialog::Open;
    // A guide's press of a button id, without the unlocked test.
    void OnTouchBt(int nControlID);
    // The 3,000 ms block after a draw request.
    void SetUpCoolingTime();
    // The free state of one kind from its server timer.
    void SetMoneyFreeTime() { SetFreeTime(0); }
    void SetGoldSmallFreeTime() { SetFreeTime(1); }
    void SetGoldBigFreeTime() { SetFreeTime(2); }
    // A pop-up over the page closed: fresh free states, and the page is the
    // current pop-up again (only while it is visible).
    void TakeBackPopup();
    void OntouchGetOne(int nKind);
    void OntouchGetTen(int nKind);
    // Free-draw texts of the three kinds (at most 255 characters); they may
    // end a finished count-down.
    void GetMoneySinglePumpText(char* pszOut, size_t nSize);
    void GetGoldSmallSinglePumpText(char* pszOut, size_t nSize) { GoldPumpText(1, pszOut, nSize); }
    void GetGoldBigSinglePumpText(char* pszOut, size_t nSize) { GoldPumpText(2, pszOut, nSize); }
    // Hides every control of the kind, then shows those of the state (1-3).
    void SetControlsType(int nKind, int nState);

    bool m_bUnlocked[kKinds] = {true, false, false};
    int m_nPanelState[kKinds] = {1, 1, 1};
    bool m_bOpening[kKinds] = {true, true, true};
    float m_fSlide[kKinds] = {};
    float m_fSlideMax[kKinds] = {};
    int m_nFreeState[kKinds] = {};
    uint32_t m_dwFreeEnd[kKinds] = {};
    int32_t m_nOnceCost[kKinds] = {};
    int32_t m_nTenCost[kKinds] = {};
    int m_nPressedBt[kKinds] = {-1, -1, -1};
    std::string m_strGoods[kKinds];
    uint32_t m_dwGoodsColor[kKinds] = {};
    unsigned int m_nIconID[kKinds] = {};
    unsigned int m_nImageSetID[kKinds] = {};
    unsigned int m_nQuality[kKinds] = {};
    bool m_bFrame[kKinds] = {};
    vx::ui::Manager::tagSequecenAnim m_backAnim[kKinds];
    bool m_bCooling = false;
    uint32_t m_dwCoolEnd = 0;
    float m_fDiscount = 1.0f;
    int m_nTouchID = -1;
    int m_nPressedGoods = -1;
    int m_nLevelKey = 0;
    float m_fLightAngle = 0.0f;

private:
    bool Init();
    void SetFreeTime(int nKind);
    void GoldPumpText(int nKind, char* pszOut, size_t nSize);
    void PumpText(int nKind, char* pszOut, size_t nSize);
    // True when the draw may go ahead; otherwise the refusal is shown.
    bool DrawAllowed(int nKind, bool bTen);
    void ShowGoodsInfo(int nKind);
    void Look(int nKind);
    void Back(int nKind);
    void DrawPanel(int nKind);
    void DrawFront(int nKind, float dy);
    void DrawBack(int nKind, float dy);
    void DrawPrice(int nKind, unsigned int nID, float dy, int nCost, bool bFree);
    void DrawLock(int nKind);
    void EndCoolDown();
    // A control's rectangle on a face: relative to the kind's clip control, moved by dy.
    RECTF Local(int nKind, unsigned int nID, float dy);

    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hTex[4] = {};
    uint16_t m_wButton[36] = {};
    uint16_t m_wButton4[36] = {};
    uint16_t m_wStatic5[9] = {};
    uint16_t m_wPanel[9] = {};
    std::string m_strTime;
};

// Message-box answers of the short-of-gold question.
void LuckDrawBuyGold(void* pParam);
void LuckDrawCancelBuyGold(void* pParam);
