#pragma once
// The activity list (page-table slot 85, layout "huodongpage.xml"): the daily
// activities the role's level has unlocked, five rows in view, each with its
// icon, name and today's count, level and energy cost; the selected one's
// description and reward goods (three columns, two rows in view) and a go
// button that opens the activity's page or walks to its NPC. Entries are
// built by Open; drawing does not allocate.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/framework/FlingScroll.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CPlayer;

class CHuodongPage : public vx::ui::Dialog {
public:
    // One reward goods of an activity.
    struct OUTPUT {
        std::string name;
        uint32_t iconId = 0;
        uint32_t imageSetId = 0;
        bool framed = false;
        uint32_t quality = 0;
    };
    // One activity row.
    struct EXERCISE {
        int32_t id = 0;
        int32_t imageSetId = 0;
        int32_t iconId = 0;
        uint32_t descId = 0;
        std::vector<OUTPUT> rewards;
        uint32_t energy = 0;
        std::string name;
        uint32_t level = 0;
        int32_t mapId = 0;
        std::string goalNpc;
        std::string activityName;
    };

    ~CHuodongPage() override;
    bool Create(const char* pszFile) override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;

    // With the team question and the player in a team: the question only.
    void Open(bool bCheckTeam);
    using vx::ui::Dialog::Open;
    // Selects the first entry of the activity, scrolls it into view and points
    // the guide at its row; false when the list has no such entry.
    bool OpenGuideNow(int nActivityID, int nGuideValue, bool bFlagA, bool bFlagB);

    static bool my_sort(const EXERCISE& a, const EXERCISE& b) { return a.level < b.level; }
    // The activity's count suffix for the role ("" for none), cut to the buffer.
    static void CountSuffix(CPlayer* pMain, const std::string& strActivity, char* pszOut, size_t nSize);
    // Whether the activity has entries left today (the row's badge).
    static bool HasEntriesLeft(CPlayer* pMain, const std::string& strActivity);
    // The goods tooltip's mode (1 or 2) and text id for a reward of the activity.
    static int TooltipOf(const std::string& strActivity, const std::string& strGoods, int* pTextID);

    // Row k's rectangle at the current scroll (screen places): control
    // nCell's rectangle moved by the scroll less 91 per row.
    RECTF RowRect(int nRow, unsigned int nCell) const;
    // Goods k's cell at the current goods scroll (screen places).
    RECTF GoodsRect(int nGoods) const;
    // The scroll's upper limits.
    float ListLimit() const;
    float GoodsLimit() const;

    std::vector<EXERCISE> m_entries;
    int m_nSelected = 0;
    int m_nTouchID = -1;
    loginui::FlingScroll m_list;
    loginui::FlingScroll m_goods;
    bool m_bListDown = false;
    bool m_bGoodsDown = false;
    float m_fGoodsRowHeight = 0.0f;
    vx::ui::Manager::tagSequecenAnim m_slideHint;

private:
    void ShowDescription();
    void Go();
    void DrawRow(int k, float dx, float dy);
    void DrawGoods(int k, float dx, float dy);

    char m_szText[256] = {};
    uint16_t m_wGroupBox[9] = {};
    uint16_t m_wStatic6[9] = {};
    uint16_t m_wStatic8[9] = {};
    uint16_t m_wScrollbar[9] = {};
    uint16_t m_wRow[9] = {};
    uint16_t m_wRowLit[9] = {};
    unsigned int m_hLeft = 0;
    unsigned int m_hRight = 0;
};

// The leave-team question's yes: the team left, the list opened without asking.
void OnYesLeaveTeamAndHuodongPage(void* pParam);
