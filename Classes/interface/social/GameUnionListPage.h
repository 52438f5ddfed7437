#pragma once
// Page of page-table slot 91 (layout "gameunionlistpage.xml"): the full-screen
// list of the server's unions, eight a page, with the selected union's
// details, the join and found buttons, the resource bar and the side function
// bar. The server's union list (1/151) fills it through SetUnionListInfo and
// SortUnionList. Drawing allocates nothing: every row text is made when the
// list arrives.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "interface/FunctionBar.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

class CGameUnionListPage : public vx::ui::Dialog {
public:
    // One union of the list.
    struct tagUnionDetelInfo {
        uint32_t unionId = 0;
        std::string unionIdText;
        uint32_t rank = 0;
        std::string rankText;
        uint32_t memberCount = 0;
        std::string memberText;
        uint32_t power = 0;
        std::string powerText;
        std::string name;
        uint32_t level = 0;
        std::string levelText;
        uint32_t joinPower = 0;
        std::string joinPowerText;
        std::string notice;
        uint32_t rankingValue = 0;
        uint32_t createTime = 0;
        bool isFull = false;
        std::string rankingText;
        uint32_t hallLevel = 0;
    };
    // The shown list's key: rank, then union id, so that two unions of one
    // rank both keep a row.
    using UnionKey = std::pair<uint32_t, uint32_t>;

    static constexpr int kRows = 8;

    ~CGameUnionListPage() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;

    // Empties the collection list (the handler does so before a new list).
    void ClearTempList() { m_listTemp.clear(); }
    // Collects one union; nothing without the "unioninfo" table.
    void SetUnionListInfo(tagUnionDetelInfo info);
    // Orders the collected unions into the shown list and selects the first;
    // an empty collection leaves the shown list, pages and selection alone.
    void SortUnionList();
    // The member maximum of a hall level; the result is untouched without the
    // "unionbuildingupgrade" table.
    void GetGameUnionLevelAndPeopleMax(uint32_t dwLevel, uint32_t dwHallLevel, uint32_t& dwResult) const;
    // Shows the union of that id (as text) and selects it; "" or an unknown id clears.
    void SetCurSelUnionInfo(const char* pszUnionID);
    // The join check: false (with its message box) when the selected union
    // asks for more fight power or is full, or nothing is selected.
    bool ChangePlayerIsCanRequestInto();
    // The found check against row 1 of "unioninfo"; a failing check shows
    // every condition with its verdict.
    bool ChangeIsCanCreateUnion();
    // Sends the join request for the selected union and closes the page.
    void SendMsgIntoUnion();

    // The selected union's record; null when none is selected.
    const tagUnionDetelInfo* SelectedUnion() const;
    // The shown union at position i of the current page (0-7); null when none.
    const tagUnionDetelInfo* RowUnion(int i) const;

    uint32_t m_nCurPage = 0;
    uint32_t m_nPageCount = 0;
    uint32_t m_dwSelectUnion = 0;
    std::map<UnionKey, tagUnionDetelInfo> m_mapUnion;
    std::list<tagUnionDetelInfo> m_listTemp;

private:
    void BackgroundRender();
    void RenderUnionList();
    void ShowPageText();
    void ShowPageButtons(bool bShow);
    void MsgBox(const char* pszText, bool bYesNo, void (*pfnYes)(void*));

    unsigned int m_hBack[2] = {0, 0};
    int m_nTouchID = -1;
    FunctionBar m_bar{20000, "GoToGuildPage"};
    vx::ui::ColorAnim m_selectAnim;
    vx::ui::TypeFont* m_pFont = nullptr;
    uint16_t m_wStatic1[18] = {};
    uint16_t m_wStatic6[18] = {};
    uint16_t m_wStatic8[18] = {};
    uint16_t m_wStatic12[18] = {};
    uint16_t m_wScrollbar[18] = {};
    uint16_t m_wGroupBox[18] = {};
    char m_szValues[3][32] = {};
};

// Message-box answer: the join request of the page in slot 91.
void RequestIntoUnion(void* pParam);
