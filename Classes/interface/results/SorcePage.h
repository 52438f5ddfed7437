#pragma once
// The scene result page (page-table slot 18, layout "scorepage.xml"): the
// score view (portrait, value lines, dropping reward icons, grade stars, the
// fighting general's experience) and the card view (eight cards, a free and a
// paid draw decided by the server, reveal, back to town or fight again).
// Animation runs on the game clock and per drawn frame; the frame path does
// not allocate once the page is filled.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CGoods;
namespace vx {
namespace ui {
class ParticleSystemQuad;
}  // namespace ui
}  // namespace vx

// One entry of the reward list, in order of arrival.
struct tagScorePageReward {
    // The settlement's goods flag.
    uint8_t byValue = 0;
    // "money", "exp", "molijinghua" or a goods key.
    std::string strName;
    int32_t nAmount = 0;
    float fZoom = 100.0f;
    bool bLanded = false;
    // 2000 + 500 x entries before it; kept, not consulted by the drawing.
    int32_t nDelay = 0;
};

class CSorcePage : public vx::ui::Dialog {
public:
    typedef tagScorePageReward tagReward;
    static constexpr int kCardCount = 8;
    static constexpr int kRewardCount = 10;
    static constexpr int kLineCount = 4;

    // One card slot; 0-3 the top row, 4-7 the bottom row.
    struct tagCard {
        uint8_t byKind = 0;  // 3 a goods shown by name, else "+amount"
        int32_t nPrice = 0;
        int32_t nCurrency = 0;  // 1 money, 2 gold
        int32_t nAmount = 0;
        int32_t nState = 0;  // 0 normal, 1 won (pulses), 2 face down
        std::string strName;
        int32_t nIcon = 0;
        int32_t nImageSet = 0;
        int32_t nQuality = 0;
        int32_t nNameID = 0;
        int32_t nIndex = 0;
        bool bRevealed = false;
        int32_t nPulse = 255;
        int32_t nPulseDir = -10;
        float fOffset = 0.0f;  // fly-in offset
        int32_t nTurn = 0;     // turn frames done (0-20)
        RECTF rcLayout = {};
        char szLabel[64] = {};
    };

    CSorcePage();
    ~CSorcePage() override;

    bool Create(const char* pszFile) override;
    void Close() override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Nothing without a game connection; bDirect opens the card view alone.
    void Open(bool bDirect);
    using vx::ui::Dialog::Open;

    // Result byte and the 22 values of the settlement (see the handler).
    void SetSorce(char cGrade, const int32_t* pValues, int nCount);
    // The stay flag and the rewards of a settlement record of nLen bytes.
    void SetRewardByMsg(const void* pCmd, int nLen);
    // A drop picked up in a fight scene; nothing for null.
    void SetRewardByGoods(const CGoods* pGoods);
    // An entry of the same key grows by the amount (held within int); a new one
    // is kept only with an amount of at least 1.
    void SetReward(const tagScorePageReward& reward);
    // A fight scene starts with no rewards.
    void ClearRewards()
    {
        m_vReward.clear();
        m_bSettled = false;
    }
    // Card nIndex (0-7; others ignored) from a card record; looks the goods up.
    void SetPai(int nIndex, uint8_t byKind, int32_t nPrice, int32_t nAmount, const char* pszName, int32_t nCurrency,
                int32_t nState);
    void SetWuJiangEXP(int nGeneralID, int nExp);
    // Works out the fight-again-allowed flag (kept, not consulted).
    void CheckShowFightAgainBt();

    // Score view to card view.
    void ShowCardView();
    // The card-draw step of one frame: dealing, shuffles, reveal and turns.
    void UpdateCards(uint32_t dwNow);
    // The score-view step of one frame.
    void UpdateScore(uint32_t dwNow, uint32_t dwElapse);
    // Lines shown in the score view: 4 with exactly two rewards, else 3.
    int LineCount() const { return m_vReward.size() == 2 ? 4 : 3; }
    bool IsScoreComplete(uint32_t dwNow) const;
    int StarsShown(uint32_t dwNow) const;
    // Whether card i is drawn face down this frame.
    bool IsFaceDown(int i) const;
    // The tap-to-skip hint shows while a touch skips something: the highlight runs.
    bool ShowsSkipHint() const { return m_nPhase == 1 || m_nPhase == 3; }

    // Settlement values.
    char m_cGrade = 0;
    uint8_t m_byRewardFlag = 0;  // stay flag: 0 sends any touch to town
    std::vector<int32_t> m_vValues;
    std::vector<tagScorePageReward> m_vReward;
    // A settlement filled the list: the next one starts a new list.
    bool m_bSettled = false;
    char m_szLine[kLineCount][32] = {};
    int m_nGeneralID = 0;
    int m_nGeneralExp = 0;
    char m_szGeneralExp[16] = {};

    tagCard m_cards[kCardCount];
    int m_nCardsSet = 0;
    // Fight-again-allowed flag; no part of the page consults it.
    int m_nDrawCounter = 0;

    // Views and draw phases.
    bool m_bCardView = false;
    int m_nPhase = 0;
    bool m_bFreeDone = false;
    bool m_bPaidDone = false;
    bool m_bOpenPtCard = false;    // free draw requested
    bool m_bOpenGoldCard = false;  // paid draw requested
    bool m_bReshuffle = false;
    bool m_bPhaseEntered = false;
    int m_nHighlight = 0;
    uint32_t m_dwHighlightStep = 0;
    uint32_t m_dwPhaseStart = 0;
    bool m_bTurning = false;
    int m_nSecondList[4] = {0, 0, 0, 0};

    // Score-view timers.
    bool m_bTiming = false;  // the score view's timers run (set by Open)
    uint32_t m_dwOpenTime = 0;
    float m_fPortraitOffset = 0.0f;
    bool m_bPortraitArrived = false;
    uint32_t m_dwPortraitArrived = 0;
    int m_nLine = 0;
    int m_nGlow = 0;
    bool m_bLinesDone = false;
    uint32_t m_dwLinesDone = 0;
    bool m_bRewardsDropping = false;
    int m_nStarSparkles = 0;
    // The reward row's dark panel as last drawn (all zero before), and the
    // shift of the row from its layout place that keeps it off the main
    // player's name plate.
    RECTF m_rcRewardPanel = {};
    float m_fRowDx = 0.0f;
    float m_fRowDy = 0.0f;

    unsigned int m_hPortrait = 0;
    unsigned int m_hBanner = 0;
    unsigned int m_hGlow = 0;
    unsigned int m_hTitle = 0;
    vx::ui::ParticleSystemQuad* m_pParticle[4] = {nullptr, nullptr, nullptr, nullptr};
    RECTF m_rcDrawPressed = {};
    bool m_bDrawPressed = false;

    // The shuffle's order table; lives as long as the program.
    static int s_nOrder[kCardCount];

private:
    void ShowGroups(bool bCardView);
    void SendDraw();
    void PressDraw();
    void EnterPhase(int nPhase, uint32_t dwNow);
    void DrawScoreView(uint32_t dwNow);
    // The panel moved the least way off the main player's name plate, the
    // value lines' panel and the score view's pictures and button; as it is
    // when it covers none of them.
    RECTF RewardPanelClearOfPlate(const RECTF& rcPanel, const RECTF& rcLines);
    void DrawCardView(uint32_t dwNow);
    void DrawCard(tagCard& card, bool bFaceDown, bool bTopRow);
    RECTF CardRect(const tagCard& card) const;

    uint16_t m_wButton[9] = {};
    uint16_t m_wButton4[9] = {};
    uint16_t m_wHighlight[9] = {};
    uint16_t m_wPulse[9] = {};
};

// Callbacks of the not-enough-gold box.
void ScoreBuyGold(void* pParam);
void ScoreCancelBuyGold(void* pParam);
