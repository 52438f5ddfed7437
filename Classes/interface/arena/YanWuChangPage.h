#pragma once
// The drill ground (page-table slot 196, layout "yanwuchangpage.xml"): three
// challenge cards the server dealt to the role (the first three drill tasks by
// challenge id), each with picture, title, description, required power,
// rewards and experience; a card opens a confirmation box and its yes answer
// enters the challenge (1/247 sub-id 402). The refresh button buys a new deal
// (sub-id 400) within the VIP limit; the token button opens the token shop.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CYanWuChangPage : public vx::ui::Dialog {
public:
    // One card; challenge id -1 is an empty card.
    struct YANWUCHANGDATA {
        int nChallengeID = -1;
        std::string strName;
        unsigned int hPicture = 0;
        std::string strTitle;
        std::string strDesc;
        // The description broken into lines of the title's width.
        std::vector<std::string> descLines;
        int nDifficulty = 0;
        int nPower = 0;
        int nRewardSet[4] = {-1, -1, -1, -1};
        int nRewardIcon[4] = {-1, -1, -1, -1};
        int nRewardCount[4] = {0, 0, 0, 0};
        int nRewardQuality[4] = {0, 0, 0, 0};
        int nState = 0;
        int nExp = 0;
    };
    static constexpr int kCards = 3;
    static constexpr int kRewardSlots = 4;

    ~CYanWuChangPage() override;
    bool Create(const char* pszFile) override;
    // Opens the page when the main player and the VIP and drill tables exist.
    void Open(bool bFlag);
    using vx::ui::Dialog::Open;
    void Close() override;
    void Init();
    // Rebuilds the cards from the main player's drill tasks; returns 1.
    int RefreshData();
    void HandleInput() override;
    void Render() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // The power of the difficulty in a "difficulty:power@..." cell times the
    // rate; 0 when no piece of two parts names the difficulty.
    static int PowerFor(const char* pszCell, int nDifficulty, float fRate);
    // Fills reward slots nFirst + j from the pieces j of a "goods:count@..."
    // cell (count times the rate when bRated, else as written) while the slot
    // is below 4 and the piece has two parts; returns the number of pieces.
    static size_t PutRewards(YANWUCHANGDATA& card, size_t nFirst, const char* pszCell, float fRate, bool bRated);
    // A reward count as drawn: "%d", or tens of thousands with one decimal
    // and text 160142 above 9,999.
    static void CountText(int nCount, char* pszOut, size_t nSize);

    // Enter card 0, 1 or 2 (the confirmation box's yes answers).
    void GetEnterLeftYanWuChang();
    void GetEnterMiddleYanWuChang();
    void GetEnterRightYanWuChang();

    YANWUCHANGDATA m_cards[kCards];
    int m_nEntriesLeft = 0;
    int m_nRefreshesBought = 0;
    int m_nRefreshesAllowed = 0;
    // The challenge id of the last card entered, reported with the drill result.
    int m_nCurValue = 0;
    int m_nRefreshPrice = 20;

private:
    void EmptyCard(YANWUCHANGDATA& card);
    void FillCard(YANWUCHANGDATA& card, int nChallengeID, int nDifficulty, int nState);
    void Enter(int nCard);
    void ReadCounters();
    void DrawCard(int i);
    void DrawCount(const RECTF& slot, int nCount);

    RECTF m_rcDraw{};
    vx::ui::TypeFont* m_pFont = nullptr;
    unsigned int m_hLeft = 0;
    unsigned int m_hRight = 0;
    int m_nTouchID = -1;
    int m_nTokenHeld = -1;
    int m_nPressedCard = -1;
    uint16_t m_wGroupBox[9] = {};
};

// Confirmation box answers of the drill ground.
void EnterLeftYanWuChang(void* p);
void EnterMiddleYanWuChang(void* p);
void EnterRightYanWuChang(void* p);
void CancelEnterYanWuOperation(void* p);
