#pragma once
// The trial land (page-table slot 188, layout "testplacepage.xml"): a
// sideways-scrolling strip of up to ten stage cards (boss picture, name,
// difficulty stars, recommended power, description, rewards, passed stamp)
// with enter (scene 978), refresh and help buttons. The stage list is the
// JSON of the role variable "DW_SHILIANZHIDI_DATA" (asked for with a notify
// when absent); the stages' layout data is the table "testplacebossinfo".
// In result mode (back from a trial fight) the just-passed stamp is
// animated before the page settles. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CTestPlacePage : public vx::ui::Dialog {
public:
    // One reward of a card.
    struct Reward {
        std::string strName;
        int nNameID = 0;
        int nImageSet = 0;
        int nIcon = 0;
        int nType = 0;
        bool bFramed = false;
        int nFrameIcon = 0;
        uint32_t dwColor = 0xFFFFFFFF;
        std::string strAmount;
    };
    // One stage card.
    struct BossListInfo {
        int nStage = 0;
        int nBadgeSet = 28;
        int nBadgeIcon = 0;
        int nBossSet = 0;
        int nBossIcon = 0;
        int nNameID = 0;
        int nDiffc = 1;
        bool bPass = false;
        bool bJustPassed = false;
        std::vector<std::string> vecDesc;
        std::vector<Reward> vecReward;
    };

    static constexpr int kMaxStages = 10;

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Builds the cards and shows the page; nothing is shown when they can't be built.
    void Open() override;
    void Close() override;
    int InitData();
    int InitBossData();
    // All cards passed (true without cards).
    bool JudgeAllPass() const;
    // The difficulty of the card of the stage to fight next, 0 past the cards.
    int GetCurStageStar() const;
    void RenderInfo(int nFirst);

    // The strip scrolls: it is longer than its area.
    bool Scrolls() const;
    float AreaWidth() const;
    // Card i's rectangle (control 2000 moved along the strip).
    RECTF CardRect(int i) const;
    // Reward cell k of card i.
    RECTF RewardCell(int i, int k) const;

    // Result mode, as given to OpenTestPlacePage.
    bool m_bOpenFlag = false;
    // The last fight: 1 won, 0 lost, -1 none yet.
    int m_nWinState = -1;

    std::vector<BossListInfo> m_vecStages;
    int m_nUnlocked = 0;
    int m_nCurStage = 1;
    int m_nFreshUsed = 0;
    int m_nFreshLimit = 0;
    int m_nFreshCost = 0;
    float m_fPitch = 0.0f;
    float m_fStripLength = 0.0f;
    int m_nGlowAlpha = 255;
    bool m_bGlowRising = false;
    bool m_bSettled = false;
    int m_nStampAlpha = 0;
    float m_fStampGrowth = 0.0f;
    int m_nPressedCard = -1;
    int m_nPressedReward = -1;
    bool m_bDragging = false;
    float m_fStartX = 0.0f, m_fStartY = 0.0f;
    float m_fLastX = 0.0f;
    float m_fLastDelta = 0.0f;
    int m_nMomentum = 0;
    float m_fGlide = 0.0f;
    float m_fOffset = 0.0f;
    uint32_t m_dwLastFrame = 0;

private:
    int CountUnlocked() const;
    void SetEnterButton(int nTextID);
    void SettleResult();
    void RenderCard(int i, const RECTF& rcCard);
    RECTF Element(unsigned int nID, const RECTF& rcCard) const;
    void FreeTextures();

    unsigned int m_hBack[2] = {0, 0};
    vx::ui::TypeFont* m_pFont = nullptr;
};

// Message-box answers of the refresh's gold question.
void TestGoToBuyGold(void* pData);
void TestCancelGoToBuyGold(void* pData);
