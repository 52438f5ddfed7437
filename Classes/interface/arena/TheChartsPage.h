#pragma once
// The rankings (page-table slot 34, layout "thechartspage.xml"): a strip of
// tabs on the left picks a list (level, money, fighting power, tower, unions,
// ladder; the two arena lists when opened from the arena hub); ten rows show
// at a time in a drag-scrolled, coasting view under the player's own value
// and position. It opens in two steps: Open empties the lists and sends the
// ranking requests; the handlers of the replies add rows and own rows and
// call TrueOpen, which shows the page. A tapped player row asks for that
// player's details. Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CTheChartsPage : public vx::ui::Dialog {
public:
    // One ranking row of a player (also the page's own row of a list).
    struct _CHARTS_ {
        // Position in its list, 1 first; 0 or less: not ranked.
        int32_t nRank = 0;
        // Ids from kRobotFirst to kRobotLast are robots.
        int32_t nRoleID = 0;
        std::string strName;
        // List 1 value; the ladder list's level column.
        int32_t nLevel = 0;
        // List 2 value (money).
        int32_t nKind2 = 0;
        // List 3 value (fighting power).
        int32_t nKind3 = 0;
        int32_t nVipLevel = 0;
        // List 4 value.
        int32_t nOnlineHours = 0;
        // Arena lists: the dan, 1-21.
        int32_t nLadderDan = 0;
        // Arena lists: the figure column.
        int32_t nLadderValue = 0;
        // Arena lists: points including the base of the dan.
        int32_t nLadderPoints = 0;
        // List number 1-10.
        int32_t nList = 0;
        // List 5 value (tower floor).
        int32_t nTrialFloor = 0;
        // Occupation 1-4.
        int32_t nRowValue = 0;
        // Ladder and tower lists: the figure column.
        int32_t nTrialExtra = 0;
    };
    // One row of the union ranking.
    struct _UNIONS_ {
        uint32_t dwUnionID = 0;
        int32_t nRank = 0;
        std::string strName;
        std::string strLeader;
        // [0] and [3] are drawn in the last two columns.
        int32_t nValue[4] = {0, 0, 0, 0};
    };
    // One tab of the strip.
    struct tagchapterInfo {
        int nKind = 0;
        std::string strTitle;
    };

    static constexpr int kLists = 7;
    static constexpr int kOwnRows = 9;
    static constexpr int kUnionsShown = 20;
    static constexpr float kRowPitch = 41.0f;
    static constexpr int kViewRows = 9;
    static constexpr int32_t kRobotFirst = 2000000000;
    static constexpr int32_t kRobotLast = 2000001000;

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Sends the ranking requests and empties the lists; nothing while the
    // page is visible or before the VIP table is loaded.
    void Open(int nKind);
    using vx::ui::Dialog::Open;
    // Refreshes the selected list; shows the page when hidden.
    void TrueOpen();
    void Close() override;
    void Init();
    // The page was opened from the arena hub, which it reopens when it closes.
    void SetGOTheArena(bool bFlag);
    // 1 while the page is open.
    int GetPageOpen() const { return m_bPageOpen ? 1 : 0; }
    void SetShowSize(int nList, int nCount);
    // Appends the row unless an equal row (all but rank and name) is held.
    void AllPlayerRefresh(_CHARTS_ row);
    void SetTianTiListInfo(const _CHARTS_& row);
    void PlayerOneselfRefresh(const _CHARTS_& row, int nList);
    int ConversionVIPLevel(int nValue) const;
    void ClearUnionList() { m_mapUnions.clear(); }
    // Stores the union under its rank, replacing one of the same rank.
    void SetUnionListInfo(const _UNIONS_& info) { m_mapUnions[info.nRank] = info; }
    // Shows the first 20 unions by rank.
    void SortUnionList();
    void GetData();
    void GetUnionData();
    void FreShCurSelChapter();
    void CheckLeftScrollUpDownPos();

    // The row count of the selected view (unions for kind 8).
    int ShownCount() const;
    float MaxScroll() const;
    // Row i's band (page coordinates) at the current scroll.
    RECTF RowBand(int nRow) const;

    std::vector<_CHARTS_> m_vecRows;
    std::vector<_CHARTS_> m_vecShow;
    std::vector<_UNIONS_> m_vecUnionShow;
    std::map<int32_t, _UNIONS_> m_mapUnions;
    _CHARTS_ m_ownRow[kOwnRows];
    int m_nShowSize[kLists] = {};
    // The selected kind: the page shows list kind + 1.
    int m_nOpenTab = 0;
    bool m_bPageOpen = false;
    bool m_bGoTheArena = false;
    // Set: list 6; clear: list 7.
    bool m_bArenaToggle = true;
    int m_nPressedRow = -1;
    int m_nTouchID = -1;
    bool m_bDragging = false;
    float m_fLastX = 0.0f, m_fLastY = 0.0f;
    int m_nInertia = 0;
    float m_fLastStep = 0.0f;
    float m_fScroll = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fDownX = 0.0f, m_fDownY = 0.0f;
    uint32_t m_dwLastTap = 0;
    uint32_t m_dwNextTap = 0;
    uint32_t m_dwNextUnionAsk = 0;
    float m_fTabDownX = 0.0f, m_fTabDownY = 0.0f;
    float m_fTabClickX = 0.0f, m_fTabClickY = 0.0f;
    bool m_bTabDragged = false;
    float m_fTabScroll = 0.0f;
    std::map<int, tagchapterInfo> m_mapTabs;

private:
    // The fields two rows are compared by (all but rank and name).
    using RowKey = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                              int32_t, int32_t, int32_t, int32_t>;
    static RowKey KeyOf(const _CHARTS_& row);
    void AppendRow(const _CHARTS_& row);
    void SelectRows(int nList);
    void SetScrollBar(int nCount);
    void ResetScroll();
    void SetOwnCaptions();
    void SetDanCaption();
    void ShowHeads(int nKind);
    void SendRequests();
    void SendDetails(const _CHARTS_& row);
    void BackgroundRender();
    void RenderTabs();
    void ChartsNewsOutput(int nFirst);
    void UnionListOutput(int nFirst);
    void RankCell(const RECTF& rc, int nRank, uint32_t dwColor);
    RECTF Column(unsigned int nID, const RECTF& rcBand) const;

    std::set<RowKey> m_setKeys;
    char m_szText[256] = {};
    unsigned int m_hBack[2] = {0, 0};
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wButton2[9] = {};
    uint16_t m_wStatic[9] = {};
    uint16_t m_wStatic1[9] = {};
    // The gold outline that marks the selected tab (the sample's pushed tab looks as the others).
    uint16_t m_wSelectedTab[9] = {};
    uint16_t m_wScrollbar[9] = {};
    uint16_t m_wGroupBox[9] = {};
    char m_szCurrency[3][32] = {};
};
