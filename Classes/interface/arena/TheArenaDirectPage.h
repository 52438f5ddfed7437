#pragma once
// Page of page-table slot 104 (layout "thearenadirectpage.xml"): the offline
// arena's hub inside the arena scene. Rank, dan badge with the points bar (or
// the wins at the top dan, or the five-fight promotion series), challenges
// left with their recovery countdown, the week's dates and countdown, the
// reward buttons and the scrolling list of recent fights. Opens in two steps:
// Open sends the history-rank query, TrueOpen (from the reply or the loaded
// arena scene) builds and shows the page.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace cc {
class CCEvent;
class CCTouch;
}  // namespace cc

struct sArenaReocrd;

namespace vx::ui {
class ParticleSystemQuad;
class TypeFont;
}  // namespace vx::ui

// The history-rank query (1/223): 228 bytes, three 74-byte blocks each with
// the 32-bit value 1 at block offset 48.
namespace Cmd {
struct tagQustHistoryArenaRank {
    uint8_t bytes[228];
    tagQustHistoryArenaRank();
};
}  // namespace Cmd

class CTheArenaDirectPage : public vx::ui::Dialog {
public:
    // One list row is 41 units high.
    static constexpr float kRowPitch = 41.0f;

    CTheArenaDirectPage();
    ~CTheArenaDirectPage() override;

    bool Create(const char* pszFile) override;
    // Sends the history-rank query; the page shows when its answer comes.
    void Open(bool bFlag);
    using vx::ui::Dialog::Open;
    // Builds and shows the page; back to town when it cannot be built.
    void TrueOpen();
    // Prepares the content; 0 without a main player or font 0.
    int Init();
    // Hides the page; the player stays in the arena scene.
    void Close() override;
    // Leaves the arena for town.
    void TrueClose();
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // The challenge button: the challenge command, or the purchase flow when
    // no challenge is left.
    void TouchChangeBt();
    // The purchase flow; nGateText is the VIP gate's text.
    void BuyChallenges(int nGateText);
    // Claimable marks: 0 king reward, 1 rank reward, 2 dan rewards; other indexes are ignored.
    void SetRewarState(int nIndex, bool bFlag)
    {
        if (nIndex >= 0 && nIndex < 3) {
            m_bRewardState[nIndex] = bFlag;
        }
    }
    void SetCanAwardState(bool bFlag) { m_bCanAward = bFlag; }
    // The days-left text of the week; also sets the dates of control 1007 and next midnight.
    std::string GetWeeksEndTime();
    // Rebuilds the fight lines from the main player's arena history.
    void ToObtainGrandInformation();
    // Wraps one text to the width and appends its lines.
    void StringParsing(const std::string& strText, float fWidth);
    // Draws the visible fight lines from the first one.
    void TheGrandRecordDraw(int nFirst);

    // The history line's text id for a record (present values and result).
    static int RecordTextId(const sArenaReocrd& record);
    // The gold price of the next challenge purchase.
    static int BuyPrice(int nBought) { return nBought == 0 ? 10 : nBought * 5 + 10; }

    // Set by TouchChangeBt, cleared by TrueOpen; read by scripts.
    bool m_bChangeBtTouched = false;
    // Who sent the last history-rank query: 0 this page, 1 its reward buttons.
    int m_nViewMode = 0;
    bool m_bRewardState[3] = {false, false, false};
    bool m_bCanAward = false;

    // What Init built (read by tests).
    bool m_bNormalView = true;
    int m_nPressed = -1;
    int m_nTouchID = -1;
    int m_nVisibleRows = 0;
    int m_nTopDanWins = 0;
    int m_nDanNameID = 0;
    int m_nDanIcon = 0;
    int m_nDanImageSet = 0;
    float m_fPoints = 0.0f;
    float m_fPointsNeeded = 0.0f;
    int m_nCountdownRef = 0;
    int m_nNextRecover = 0;
    std::string m_strWeek;
    int m_nNextMidnight = 0;
    loginui::FlingScroll m_scroll;
    std::vector<std::string> m_vecLines;
    // The texts the last frame drew (kept to draw without allocating).
    std::string m_strRecover;
    bool m_bRecoveryShown = false;
    std::string m_strWeekLine;

private:
    void ShowRange(unsigned int nFirst, unsigned int nLast, bool bShow);
    // Recovery countdown text and the list's coasting, once a frame.
    void StepRecovery();
    void StepScroll();
    float MaxOffset() const;
    bool Overflows() const { return static_cast<int>(m_vecLines.size()) > m_nVisibleRows; }
    void DrawPoints(vx::ui::TypeFont* pFont);
    void DrawPromotion(vx::ui::TypeFont* pFont);

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::Manager::tagSequecenAnim m_flash[3];
    vx::ui::Manager::tagSequecenAnim m_banner;
    vx::ui::ParticleSystemQuad* m_pFire = nullptr;
    vx::ui::ParticleSystemQuad* m_pSmoke = nullptr;
    uint16_t m_wStatic6[9] = {};
    uint16_t m_wStatic8[9] = {};
    uint16_t m_wStatic7[9] = {};
    uint16_t m_wStatic14[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wScrollbar[9] = {};
};

// A fight level as its dan's row of the advance table (held to 1-21).
int ArenaDanRow(int nFightLevel);

// Message-box answers of the purchase flow.
void TheArenaAddNumber(void* p);
void CancelCurPromptBox(void* p);
void ArenaShowVipPage(void* p);
void ArenaCancelShowVipPage(void* p);
void TADBuyGold(void* p);
void TADCancelBuyGold(void* p);
