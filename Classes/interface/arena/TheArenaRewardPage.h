#pragma once
// The arena reward browser (page-table slot 106, layout
// "thearenarewardpage.xml"): tabs 0-3 list the daily king brackets, the
// weekly ranking rewards, the dan rewards and the dan progression with their
// claims; modes 4-6 are the ladder view (the player's bracket and the ladder
// reward list), which returns to the ladder page when it closes.

#include <cstdint>
#include <string>
#include <vector>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class zConfigTable;

class CTheArenaRewardPage : public vx::ui::Dialog {
public:
    struct RewardGoods {
        std::string strName;
        uint32_t nNameId = 0;
        uint32_t nIconId = 0;
        uint32_t nImageSet = 0;
        uint32_t nQuality = 0;
        bool bFrame = false;
        int32_t nCount = 0;
    };
    struct CONTENT {
        int32_t nId = 0;
        int32_t nType = 0;
        uint32_t nNameId = 0;
        std::vector<RewardGoods> vecGoods;
    };

    ~CTheArenaRewardPage() override;
    bool Create(const char* pszFile) override;
    void Open(unsigned int nMode);
    using vx::ui::Dialog::Open;
    // Hides the page; with 4, 5 or 6 the ladder page opens again.
    using vx::ui::Dialog::Close;
    void Close(int nReason);
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    void SetDanReward(int nState);
    void SetKingReward(int nState);
    void SetRankReward(int nState);
    void RewardReceivePrompt(int nType, int nKind);
    void ButtonSwitch(unsigned int nTab);
    int Init();
    int InitTianTiInfo();
    std::string GetWeeksEndTime();

    // Goods of a reward text: "name:count" items joined by "@".
    static void ReadGoods(const char* pszText, std::vector<RewardGoods>& out);
    static void FillGoods(RewardGoods& g, const zConfigTable* pGoods);
    // The ladder bracket row holding the rank (the last bracket when none does).
    static int LadderRowOf(const zConfigTable* pTable, int nRank);
    // Sends the claim command (1/58).
    static void SendClaim(uint32_t nKind, uint32_t nDanBit);

    int32_t m_nDanState[4] = {2, 2, 2, 2};
    int32_t m_nWeekRank = 0;
    int32_t m_nDayRank = 0;
    bool m_bKingClaimed = false;
    bool m_bRankClaimed = false;
    bool m_bDanClaimed[4] = {false, false, false, false};
    bool m_bTopDan = false;
    uint32_t m_nCurTab = 0;
    int32_t m_nTouchId = -1;
    bool m_bShowTabMark = true;
    uint32_t m_nSelDan = 0;
    vx::ui::TypeFont* m_pFont = nullptr;
    std::string m_strWeekDays;
    uint32_t m_nWeekEndTime = 0;
    float m_fKingExtent = 0.0f;
    float m_fWeekExtent = 0.0f;
    std::vector<CONTENT> m_vecKing;
    std::vector<CONTENT> m_vecLadder;
    int32_t m_nLadderRow = 0;
    bool m_bDragWeek = false, m_bDragKing = false;
    float m_fWeekOffset = 0.0f, m_fKingOffset = 0.0f;
    float m_fWeekDelta = 0.0f, m_fKingDelta = 0.0f;
    int32_t m_nWeekInertia = 0, m_nKingInertia = 0;
    float m_fWeekStep = 0.0f, m_fKingStep = 0.0f;
    float m_ptWeekLast[2] = {0, 0}, m_ptKingLast[2] = {0, 0};
    float m_ptWeekDown[2] = {0, 0}, m_ptKingDown[2] = {0, 0};
    std::vector<CONTENT> m_vecWeek;
    std::vector<CONTENT> m_vecDan;
    uint16_t m_TabImg[36] = {};
    uint16_t m_StaticImg[9] = {};
    uint16_t m_GroupImg[9] = {};
    uint16_t m_ScrollImg[9] = {};
    uint16_t m_Static6Img[9] = {};

    // The states last shown on the three claim buttons.
    int m_nRankState = 0;
    int m_nDanButtonState = 0;
    int m_nKingState = 0;
    int m_nCloseReason = -1;
    // The midnight second the king tab last asked for the ranks (-1 none).
    int64_t m_nKingAskedDay = -1;

private:
    // One scrolling list: the king/ladder list or the weekly list.
    struct ListView {
        std::vector<CONTENT>* pList;
        unsigned int nView, nHeader, nRow, nBar;
        float* pExtent;
        float* pOffset;
        float* pDelta;
        int32_t* pInertia;
        float* pStep;
        float* ptLast;
        float* ptDown;
        bool* pDrag;
    };
    ListView KingView();
    ListView WeekView();
    // The list of the current tab; false on tabs without one.
    bool CurrentView(ListView* pOut);
    float EntryHeight(const CONTENT& c, unsigned int nHeader, unsigned int nRow);
    // A list longer than its view scrolls (its extent is what lies beyond the view).
    static bool Scrolls(const ListView& v) { return *v.pExtent > 0.0f; }
    void ComputeExtent(const ListView& v);
    void ResetBar(const ListView& v);
    void Glide(const ListView& v);
    void DrawList(const ListView& v);
    // The goods cell of the list under the point; null when none.
    const RewardGoods* GoodsUnder(const ListView& v, float x, float y);
    void DrawFrame();
    void DrawTabLabels();
    void DrawHeader(const char* pszTitle, const char* pszValue);
    void DrawDivider(unsigned int nID);
    void DrawLadderPanels();
    void DrawDanRow();
    void SetClaimButton(unsigned int nID, bool bEnabled, const char* pszText, uint32_t dwColor);
    void KingCountdown();
    void ResetCommon();
};
