#pragma once
// The training-union page, page-table slot 112 (layout
// "mytrainunioninfopage.xml"): the union's name, the fight power the next
// training level needs against the player's, the time left of the training
// period; tabs list the members (a tap opens the member pop-up) and the
// union's event records; further views offer the training exercises and lead
// to the union activities and the union list. Opening takes two steps: Open
// asks the server, the training-union info shows the page. Once warm a frame
// allocates nothing.

#include <cstdint>
#include <vector>

#include "interface/FunctionBar.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/UnionPageLook.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}

class CMyTrainUnionInfoPage : public vx::ui::Dialog {
public:
    static constexpr int kRows = 8;
    static constexpr size_t kMaxRecords = 100;

    CMyTrainUnionInfoPage();
    ~CMyTrainUnionInfoPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    // Asks for the server time, the union info and the members; the page
    // stays hidden until the info arrives.
    void Open() override;
    void Close() override;
    // Shows the page at the info view (only in the main loop).
    void TrueOpen();

    // The training union's header: name, needed and own fight power, time left; then TrueOpen.
    void SetMyUnionInfo(const CMyGameUnionInfoPage::tagMyGameUnionInfo& info);
    // One member (a listed id takes the new values); then SortMemberList.
    void SetUnionMemberInfo(CMyGameUnionInfoPage::tagUnionMemberInfo member);
    void SortMemberList();
    void ClearUnionMemberInfo() { m_vMemberList.clear(); }
    // One event record, dated by the local calendar; an empty text is ignored.
    void SetUnionRecord(uint32_t dwTime, const char* pszText);
    // Newest first, at most 100 kept.
    void SortRecordList();
    void ClearUnionRecord() { m_vRecord.clear(); }
    void FreshPageShow();
    void FreshTrainLastTime();

    int GetView() const { return m_nView; }
    unsigned int GetCurPage() const { return m_dwCurPage; }
    unsigned int GetPageCount() const { return m_dwPageCount; }
    uint32_t GetSelectedMember() const { return m_dwSelectMember; }

    // Role data: the role counts the listed members.
    std::vector<CMyGameUnionInfoPage::tagUnionMemberInfo> m_vMemberList;
    std::vector<CMyGameUnionInfoPage::tagUnionRecord> m_vRecord;
    CMyGameUnionInfoPage::tagMyGameUnionInfo m_info;
    // While set, the training-union info reaches SetMyUnionInfo.
    bool m_bReady = true;

private:
    void SetView(int nView);
    void ShowPageText();
    void BackgroundRender();
    void RenderMemberInfo();
    void RenderRecordInfo();
    void RenderInfoPageInfo();

    int m_nView = 0;
    unsigned int m_dwCurPage = 0;
    unsigned int m_dwPageCount = 0;
    uint32_t m_dwSelectMember = 0;
    uint32_t m_dwTrainEndTime = 0;
    bool m_bUnionType = false;
    vx::ui::Manager::tagSequecenAnim m_btnAnim;
    FunctionBar m_bar{20000, "GoToGuildPage"};
    int m_nTouchID = -1;
    vx::ui::ColorAnim m_colorAnim;
    unionpages::Look m_look;
    vx::ui::TypeFont* m_pFont = nullptr;
};
