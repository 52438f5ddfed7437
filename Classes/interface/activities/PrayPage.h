#pragma once
// The prayer page (page-table slot 39, layout "praypage.xml"): prays for
// money once or up to ten times, shows each result as a line of a scrolling
// log and collects the pending prayer money. Prices and bonuses come from the
// bless-addon table, the paid prayers allowed from the VIP list. A request
// puts the page in its praying state (0 idle, 1 praying, 2 showing results);
// the buttons answer only in state 0. Drawing allocates only when a result
// line is added.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "net/RoleCommand.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CPrayPage : public vx::ui::Dialog {
public:
    // One pending result.
    struct RewardMoney {
        int32_t nMoney = 0;
        bool bDoubled = false;
    };

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // Does nothing without font 0, the main player, the VIP list or the
    // bless-addon table; otherwise collects pending money, resets the state
    // and pops up over the parent (null from the town).
    void Open(vx::ui::Dialog* pParent);
    using vx::ui::Dialog::Open;
    // A blessing result: replaces the pending results (null only empties them).
    void SetReward(const Cmd::tagBless* pResult);
    // Empties the log (log-out).
    void ClearShowData();

    // The money, price and bonus of the next prayer from the role level and
    // "PAY_BLESS_COUT".
    void RecomputeNextPrayer();
    // Sends a blessing request of the kind (0 one, 1 several, 2 collect).
    static void SendBless(int32_t nKind);
    // Whether the two-button layout is in use ("show_vip_lev" of VIP function 12).
    bool TwoButtons() const;
    // The first and second buttons' rectangles (the second is zeros in the
    // one-button layout).
    RECTF FirstButton();
    RECTF SecondButton();
    // The log's visible line count and its scroll range.
    int VisibleLines();
    float MaxOffset();

    vx::ui::Dialog* m_pOpener = nullptr;
    int m_nState = 0;
    int m_nPayAllowed = 0;
    int m_nNextDouble = 0;
    float m_fNextPercent = 0.0f;
    int m_nNextMoney = 0;
    std::list<RewardMoney> m_listReward;

    std::vector<std::string> m_vLines;
    float m_fLineHeight = 0.0f;
    float m_fOffset = 0.0f;
    int m_nInertia = 0;
    float m_fInertiaStep = 0.0f;
    float m_fLastStep = 0.0f;
    bool m_bDrag = false;
    float m_fLastY = 0.0f;
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    int m_nTouchID = -1;

    int m_nPressed = -1;
    bool m_bVipHint = false;
    bool m_bVipHintPressed = false;

    float m_fSpeed = 0.0f;
    float m_fSpin = 0.0f;
    bool m_bOutward = true;
    bool m_bResultArrived = false;
    bool m_bMinSpeed = false;
    bool m_bCollected = false;
    bool m_bRecomputed = false;
    bool m_bLineShown = false;

private:
    void ResetSpin();
    void AddLines(const char* pszText);
    void ScrollToEnd();
    void Release(float x, float y);
    void StepPraying();
    void StepResults();
    void StepLog();
    void DrawHeader();
    void DrawButton(const RECTF& rc, bool bPressed, bool bDisabled);
    void DrawPriceRow(const RECTF& rc, const char* pszFirst, bool bVipIcon, bool bGray);
    void DrawButtons();
    void DrawTexts();
    void DrawLog();
    int BlessPay(int nRow) const;

    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wButton[9] = {};
    uint16_t m_wDisabled[9] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wGroupBox[9] = {};
};

// Message-box answers of the page.
void PrayGoToBuyGold(void* pParam);
void PrayCancelGoToBuyGold(void* pParam);
void PrayShowVipPage(void* pParam);
void PrayCancelShowVipPage(void* pParam);
void PrayNumNotEnough(void* pParam);
