#pragma once
// The daily activity page (page-table slot 163, layout
// "dailyactivitypointpage.xml"): the main player's daily tasks of the day with
// the built-in month-card, stamina and time-limited rows in a scrolling list,
// and below the activity-point bar with up to five gift boxes. Rows are built
// by Refresh (on open and on the task refresh) and never change as the clock
// passes; drawing does not allocate.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interface/activities/DailyRows.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class zConfigTable;
namespace vx::ui {
class TypeFont;
}

class CDailyActivityPointPage : public vx::ui::Dialog {
public:
    // One reward goods of a task: name, count and icon (-1 when none).
    struct tagrewardgoodsimpinfo {
        std::string name;
        int32_t count = 0;
        int32_t imagesetid = -1;
        int32_t iconid = -1;
    };
    // A task's fixed data from the task table, as the task lists show it.
    struct TaskFields {
        int32_t id = 0;
        int32_t type = 0;
        int32_t nameid = 0;
        std::string name;
        int32_t descid = 0;
        std::string desc;
        int32_t money = 0, exp = 0, gold = 0;
        int32_t mljh = 0, ryz = 0, tl = 0;
        int32_t total = 0;
        int32_t order = 0;
        std::vector<tagrewardgoodsimpinfo> goods;
        std::vector<tagrewardgoodsimpinfo> occgoods;
    };
    // Row nID of the task table: texts through the language table, rewards,
    // order and the reward goods (the occupation's own among them).
    static void ReadTaskFields(const zConfigTable* pTask, int nID, TaskFields& row);
    // One list row.
    struct _TASK_NEWS_ : TaskFields {
        int32_t star = 0;
        int32_t points = 0;
        int32_t progress = 0;
        int32_t state = 0;
        uint8_t flag = 0;
        vx::ui::Manager::tagSequecenAnim anim;
        _TASK_NEWS_() { anim.dwAnimID = 16; }
    };
    // One gift box.
    struct tagActivityPointReward {
        int32_t id = 0;
        bool claimed = false;
        bool unlocked = false;
        int32_t threshold = 0;
        std::string name;
        std::string goods;
        int32_t imagesetid = 0;
        int32_t iconclose = 0;
        int32_t iconopen = 0;
        vx::ui::Manager::tagSequecenAnim anim;
        // A claim was sent and its reply has not come: further taps send nothing.
        bool pending = false;
        tagActivityPointReward() { anim.dwAnimID = 47; }
    };
    // Show-order group: the ids of one chain, in chain order.
    struct taglstaskshoworder {
        std::vector<int32_t> ids;
    };

    ~CDailyActivityPointPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Close() override;

    // With the team question and the player in a team: the question only.
    void Open(bool bCheckTeam);
    using vx::ui::Dialog::Open;

    // The button rectangle of the row of the task (after scrolling it into
    // view); all zeros when no row has it.
    RECTF GetTaskRenderRect(unsigned int nTaskID);
    // The same for the first row that can be handed in.
    RECTF GetCurCanFinishTaskRectf();
    // 0 while the page is open; else, rebuilt, whether a row can be handed in.
    int GetIsHavaTaskCanShellout();

    // Rebuilds the rows from the player's daily tasks, the built-in rows and the clock.
    void Refresh();
    // Rebuilds the gift boxes from the table and the role's points and claims.
    void ReloadPointRewards();
    // Claimed true marks the box claimed and unlocked; false clears the claim.
    void SetGiftHaveGet(int nIndex, bool bGot);
    bool IsGiftHaveGet(int nIndex) const;

    // The goods of a reward text "name:count:enable:set:icon@..." (and with a
    // leading occupation field for the player's occupation).
    static void GeTaskRewardStringGoodsList(const std::string& strText, std::vector<tagrewardgoodsimpinfo>& out);
    static void GeTaskRewardStringGoodsListByOcc(const std::string& strText,
                                                 std::vector<tagrewardgoodsimpinfo>& out);
    static bool DailyActivityPointPageCompareShowIndex(const _TASK_NEWS_& a, const _TASK_NEWS_& b);
    // The language id of the row button's caption; 0 for none.
    int CaptionOf(const _TASK_NEWS_& row) const;

    // Display key (1, 2, ...) to row.
    std::map<int, _TASK_NEWS_> m_mapTask;
    // Box id to box.
    std::map<int, tagActivityPointReward> m_mapPointRewards;
    float m_fMaxPoint = 0.0f;
    float m_fRowHeight = 0.0f;
    float m_fRowWidth = 0.0f;
    float m_fFirstX = 0.0f;
    float m_fFirstY = 0.0f;
    float m_fOffset = 0.0f;
    dailyrows::ListPress m_press;
    int m_nGuideTaskID = 0;

private:
    void CheckUpDownLinimt();
    RECTF GuideRect(bool bCanFinish, unsigned int nTaskID);
    // The row's place in list-area coordinates.
    RECTF RowPlace(unsigned int nTemplate, int nRow) const;
    void DrawRows();
    void DrawRowTexts(const _TASK_NEWS_& row, int nRow, bool bInClip);
    void PressAndClick(int nKey, const RECTF& rcButton);
    void RenderPointGift();

    vx::ui::TypeFont* m_pFont = nullptr;
    vx::ui::Manager::tagSequecenAnim m_guideAnim;
    char m_szText[256] = {};
    unsigned int m_hLeft = 0;
    unsigned int m_hRight = 0;
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wStatic1[9] = {};
    uint16_t m_wScrollbar[9] = {};
    uint16_t m_wRow[9] = {};
    uint16_t m_wPanel[9] = {};
    uint16_t m_wBarFrame[9] = {};
    uint16_t m_wButton[36] = {};
    // Rows whose texts are drawn outside the clip (kept for its capacity).
    std::vector<int> m_vWholeRows;
    bool m_bClickPending = false;
    int m_nClickKey = 0;
};

// The leave-team question's yes: the team left, the page opened without asking.
void OnYesLeaveTeamAndDailyActivityPointPage(void* pParam);
