#pragma once
// The daily task page (page-table slot 44, layout "dailytaskpage.xml"): the
// player's daily tasks that are not done yet and the built-in month-card,
// stamina and time-limited rows, three rows in view, each with its progress
// and its rewards spelled out (amounts and goods with their icons). Rows are
// built by Refresh; drawing does not allocate.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/DailyRows.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CDailyTaskPage : public vx::ui::Dialog {
public:
    using tagrewardgoodsimpinfo = CDailyActivityPointPage::tagrewardgoodsimpinfo;
    // One list row.
    struct _TASK_NEWS_ : CDailyActivityPointPage::TaskFields {
        int32_t star = 0;
        int32_t progress = 0;
        int32_t state = 0;
        uint8_t flag = 0;
        vx::ui::Manager::tagSequecenAnim anim;
    };

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // With the team question and the player in a team: the question only.
    void Open(bool bCheckTeam);
    // The dialog's own opening (a page opener without arguments) opens the
    // page as the leave-team answer does: rows built, no question.
    void Open() override { Open(false); }
    // Rebuilds the rows from the player's daily tasks, the built-in rows and the clock.
    void Refresh();
    static void GeTaskRewardStringGoodsList(const std::string& strText, std::vector<tagrewardgoodsimpinfo>& out)
    {
        CDailyActivityPointPage::GeTaskRewardStringGoodsList(strText, out);
    }
    static void GeTaskRewardStringGoodsListByOcc(const std::string& strText, std::vector<tagrewardgoodsimpinfo>& out)
    {
        CDailyActivityPointPage::GeTaskRewardStringGoodsListByOcc(strText, out);
    }
    static bool DailyTaskPageCompareShowIndex(const _TASK_NEWS_& a, const _TASK_NEWS_& b) { return a.order < b.order; }
    // The language id of the row button's caption; 0 for none.
    int CaptionOf(const _TASK_NEWS_& row) const;
    // The row's rectangle at the current offset (screen places).
    RECTF RowRect(int nRow) const;
    // Its button: 150 x 49, 30 in from the row's right, centred.
    static RECTF ButtonOf(const RECTF& rcRow) { return dailyrows::RowButton(rcRow); }

    // Display key (1, 2, ...) to row.
    std::map<int, _TASK_NEWS_> m_mapTask;
    float m_fRowHeight = 0.0f;
    float m_fRowWidth = 0.0f;
    float m_fFirstX = 0.0f;
    float m_fFirstY = 0.0f;
    float m_fOffset = 0.0f;
    dailyrows::ListPress m_press;

private:
    void CheckUpDownLinimt();
    void DrawRow(int nKey, _TASK_NEWS_& row, int nRow, float dx, float dy);

    char m_szText[256] = {};
    uint16_t m_wRow[9] = {};
    uint16_t m_wScrollbar[9] = {};
    uint16_t m_wButton[36] = {};
    bool m_bClickPending = false;
    int m_nClickKey = 0;
};

// The leave-team question's yes: the team left, the page opened without asking.
void OnYesLeaveTeamAndDailyTaskPage(void* pParam);
