#pragma once
// The ladder fight's result (page-table slot 169, layout
// "highladderchallengerewardpage.xml"): a win or loss picture, the goods won
// and the two fighters' rank cards, which slide in and, after a win that
// changes the ranks, swap rows. Closing it opens the ladder page again.

#include <cstdint>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

class CHighLadderChallengeRewardPage : public vx::ui::Dialog {
public:
    struct tagreward {
        std::string strName;
        std::string strText;
        int nCount = 0;
    };

    // One rank card.
    struct tagPlayerDrawInfoAndOther {
        RECTF rcFrame {};
        RECTF rcIconBg {};
        RECTF rcHead {};
        RECTF rcName {};
        RECTF rcRank {};
        unsigned int nHeadSet = 0;
        unsigned int nHeadIcon = 0;
        std::string strName;
        unsigned int dwNameColor = 0xd8cab4u;
        std::string strRank;
        int nArrow = 0;
        bool bSliding = true;
        bool bWillSwap = true;
        float fSlideSpeed = 0.0f;
        float fSwapSpeed = 0.0f;
        float fSlideDistance = 0.0f;
        float fSwapDistance = 0.0f;
        float fSlid = 0.0f;
        float fSwapped = 0.0f;
        float fAlpha = 100.0f;
        float fAlphaSpeed = 0.0f;
        unsigned int nPauseTime = 0;
        bool bPausing = false;

        void Reset();
        // Advances the slide, pause and swap by the frame time.
        void CalculateCurPos(unsigned int nMillis);
        // Moves all five rectangles.
        void Move(float dx, float dy);
        bool Moving() const { return bSliding || bWillSwap; }
    };

    bool Create(const char* pszFile) override;
    ~CHighLadderChallengeRewardPage() override;
    // The opponent's occupation and name, written by the player's fight-end report.
    void SetFightResult(int nOccupation, const char* pszName)
    {
        m_nOpponentOcc = nOccupation;
        m_strOpponent = pszName ? pszName : "";
    }
    void Open(bool bWon);
    using vx::ui::Dialog::Open;
    void Close() override;
    void ClearRewardGoods() { m_vecReward.clear(); }
    void AddRewardGoods(const std::string& strText);
    void AddRewardGoods(const char* pszName, int nCount);
    void SetChangePlayerInfo(int nPlayerRank, int nOpponentRank, bool bSwap);
    void ResetPlayerInfoPos(bool bSwap);
    void Render() override;
    void HandleInput() override;
    // Only a touch that began while the page showed closes it: the release of
    // a finger held on the fight's buttons as the last blow landed does not.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    unsigned int m_hResult = 0;
    bool m_bWon = false;
    std::vector<tagreward> m_vecReward;
    tagPlayerDrawInfoAndOther m_cards[2];
    int m_nOpponentOcc = 0;
    std::string m_strOpponent;
    unsigned int m_hFrame = 0;
    uint32_t m_dwLastFrame = 0;
    // The touch that began on the page since it opened; -1 for none.
    int m_nOwnTouch = -1;

private:
    uint16_t m_Static8Img[9] = {};
    void RenderRewardGoods();
    void RenderPlayerInfo(unsigned int nMillis);
    void BlinkContinue();
    // Fills a card from the occupation's role-creation entry; false without one.
    bool FillCard(tagPlayerDrawInfoAndOther& card, int nOcc, const char* pszName, int nRank);
};
