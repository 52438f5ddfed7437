#pragma once
// The fight result page (page-table slot 18, layout "scorepage.xml"): grade,
// values, rewards and the eight cards of the card draw.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CGoods;

class CSorcePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    struct tagCard {
        uint8_t byState = 0;
        int32_t nValue1 = 0;
        int32_t nValue2 = 0;
        std::string strName;
        int32_t nValue3 = 0;
        int32_t nValue4 = 0;
    };
    struct tagReward {
        // The settlement's goods flag.
        uint8_t byValue = 0;
        std::string strName;
        // The amount the scene reports: a picked-up count, 1 for a goods won.
        int32_t nAmount = 0;
    };
    static constexpr int kCardCount = 8;
    static constexpr int kRewardCount = 10;

    // Reads the reward entries of the scene-result command (and its byte at 6).
    void SetRewardByMsg(const void* pCmd, int nLen);
    void SetSorce(char cGrade, const int32_t* pValues, int nCount);
    void SetPai(int nIndex, uint8_t byState, int32_t n1, int32_t n2, const char* pszName, int32_t n3, int32_t n4);
    void Open(bool bFlag);
    using vx::ui::Dialog::Open;

    char m_cGrade = 0;
    uint8_t m_byRewardFlag = 0;
    std::vector<int32_t> m_vValues;
    std::vector<tagReward> m_vReward;

    // Role data: a drop picked up in a fight scene is a reward of the scene:
    // its amount joins the entry of the same goods key, or a new entry when
    // the amount is at least 1.
    void SetRewardByGoods(const CGoods* pGoods);
    // Scene rewards: an entry of the same key grows by the amount; a new one
    // is kept only with an amount of at least 1.
    void SetReward(const tagReward& reward);
    // A fight scene starts with no rewards.
    void ClearRewards() { m_vReward.clear(); }
    tagCard m_cards[kCardCount];
    int m_nCardsSet = 0;
    int m_nDrawCounter = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    bool m_bOpenPtCard = false;
    bool m_bOpenGoldCard = false;
};
