#pragma once
// The tower ranking (page-table slot 99, layout "endlesstrialrankpage.xml"):
// one row per player with rank, occupation, name and two values, eight rows
// visible; a tapped row asks the server for that player's information. It
// opens in two steps: Open empties the list and asks for the ranking; the
// ranking handler appends the rows (ObtainData) and shows the page
// (RelatedOperate), which replaces the tower page until it closes. Main
// thread only.

#include <cstdint>
#include <list>
#include <string>

#include "interface/framework/FlingScroll.h"
#include "vxUI/vxDialog.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CEndlessTrialRankPage : public vx::ui::Dialog {
public:
    // One ranking row of the tower.
    struct ENDLESSTRIALDATA {
        int32_t nRoleID = 0;
        int32_t nRank = 0;
        // The value the list is sorted by (descending), column 3003.
        int32_t nFloor = 0;
        // Occupation 1-4 (its icon beside the name).
        int32_t nRowValue = 0;
        // The second value, column 3002.
        int32_t nExtra = 0;
        std::string strName;
    };

    static constexpr float kRowHeight = 51.0f;
    static constexpr int kVisibleRows = 8;

    bool Create(const char* pszFile) override;
    void Render() override;
    void HandleInput() override;
    // UI sound 1; when hidden: Init and the ranking request (the page stays
    // hidden until RelatedOperate).
    void Open() override;
    // Hides the page and opens the tower page.
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Empties the list and resets touch, guard and scroll state; 1.
    int Init();
    // Appends a copy of the row.
    void ObtainData(ENDLESSTRIALDATA data);
    // Sorts (stable, by the ranked value descending), sets up the scroll bar,
    // shows the page and closes the tower page.
    void RelatedOperate();
    void RenderRankingList(int nFirstRow);

    // The largest scroll offset.
    float MaxOffset() const;
    // Row i's rectangle at the current offset (page coordinates).
    RECTF RowRect(int nRow) const;

    std::list<ENDLESSTRIALDATA> m_listData;
    int m_nTouchID = -1;
    // Game time from which the next row tap is accepted, and the last accepted one.
    uint32_t m_dwClickGuard = 0;
    uint32_t m_dwLastClick = 0;
    bool m_bGuardSet = false;
    loginui::FlingScroll m_scroll;
    int m_nScrollMax = 0;

private:
    void SendPlayerInfo(const ENDLESSTRIALDATA& row);
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wScrollbar[9] = {};
};

// Orders two rows: true when the first's ranked value is greater.
bool RankSort(const CEndlessTrialRankPage::ENDLESSTRIALDATA& a, const CEndlessTrialRankPage::ENDLESSTRIALDATA& b);
