#pragma once
// The player's union, page-table slot 93 (layout "mygameunioninfopage.xml"):
// tabs for the union's information with the actions the player's position
// allows (join threshold, declaration, leave or dissolve), the members and
// the event records eight a page, three battle entries and a text page; the
// side function bar and a button to the union buildings. Opening takes two
// steps: Open asks the server, the union information shows the page. The
// records and the position rules here serve the training page and the
// member pop-up too. Once warm a frame allocates nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "interface/FunctionBar.h"
#include "interface/social/UnionPageLook.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

namespace vx::ui {
class TypeFont;
}

class CMyGameUnionInfoPage : public vx::ui::Dialog {
public:
    static constexpr int kRows = 8;
    static constexpr size_t kMaxRecords = 100;

    CMyGameUnionInfoPage();
    ~CMyGameUnionInfoPage() override;

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    bool Create(const char* pszFile) override;
    // Asks for the union information (1/149) and the members (1/156); the page
    // stays hidden until the information arrives.
    void Open() override;
    void Close() override;
    // Shows the page at the information tab (only in the main loop).
    void TrueOpen();
    void FreshPageShow();
    void SortRecordList();

    int GetTab() const { return m_nTab; }
    unsigned int GetCurPage() const { return m_dwCurPage; }
    unsigned int GetPageCount() const { return m_dwPageCount; }
    uint32_t GetSelectedMember() const { return m_dwSelectMember; }
    // The time since a member was last online in the place column's words.
    static std::string OfflineText(uint32_t dwSeconds);

    // What this page and the training page share: the tab marks of tabs
    // 0-2 (none past them), the lines under the eight rows, and the side
    // bar's part of the touch handlers (one finger followed by its id).
    static void RenderTabMarks(vx::ui::Dialog* pPage, int nTab);
    static void RenderRowLines(vx::ui::Dialog* pPage);
    static void BarTouchBegan(vx::ui::Dialog* pPage, FunctionBar& bar, int& nTouchID, cc::CCTouch* pTouch);
    static void BarTouchMoved(vx::ui::Dialog* pPage, FunctionBar& bar, int nTouchID, cc::CCTouch* pTouch);
    static void BarTouchEnded(FunctionBar& bar, int& nTouchID, cc::CCTouch* pTouch);

    // Role data: the role counts the listed members.
    struct tagUnionMemberInfo {
        uint32_t dwRoleID = 0;
        std::string strName;
        std::string strPosition;
        int32_t nPower = 0;
        int32_t nLevel = 0;
        int32_t nPositionType = 0;
        int32_t nSceneID = 0;
        int32_t nValue56 = 0;
        bool bOnline = true;
        int32_t nOccupation = 0;
        int32_t nLogoutTime = 0;
        int32_t nValue68 = 0;
        // Display texts of the numbers and the scene ("%d", the map name or the
        // hours offline).
        std::string strRoleIDText;
        std::string strPowerText;
        std::string strLevelText;
        std::string strSceneText;
        std::string strValue56Text;
    };
    std::vector<tagUnionMemberInfo> m_vMemberList;

    // ---- Members and event records (the training union page shares them) ----
    static constexpr int kMembersPerPage = 8;
    // One dated event line.
    struct tagUnionRecord {
        uint32_t dwTime = 0;
        std::string strDate;
        std::string strText;
    };
    // Language text of a member's position name (0 for an unknown position).
    static int PositionTextID(int nPositionType);
    // Name of the position in the member list (unknown positions read as members).
    static int PositionNameID(int nPositionType);
    // The member with its texts; a listed id is updated in place.
    void SetUnionMemberInfo(const tagUnionMemberInfo& member);
    // Online members first, then higher position, level and contribution, then
    // the greater name; pages of eight.
    void SortMemberList();
    void ClearUnionMemberInfo() { m_vMemberList.clear(); }
    // The line dated "%d-%02d-%02d" (local calendar) from the Unix time; an
    // empty text is ignored.
    void SetUnionRecord(uint32_t dwTime, const char* pszText) { AddRecord(m_vRecord, dwTime, pszText); }
    void ClearUnionRecord() { m_vRecord.clear(); }
    std::vector<tagUnionRecord> m_vRecord;
    int m_nMemberPages = 0;

    static void AddMember(std::vector<tagUnionMemberInfo>& list, const tagUnionMemberInfo& member);
    static int SortMembers(std::vector<tagUnionMemberInfo>& list);
    static void AddRecord(std::vector<tagUnionRecord>& list, uint32_t dwTime, const char* pszText);

    // The player's union, as the union information reply gives it; a new
    // record has empty texts, zeros and no ranking place (-1).
    struct tagMyGameUnionInfo {
        std::string strFirstText;
        uint32_t dwBadge = 0;
        std::string strName;
        uint32_t dwLevel = 0;
        uint32_t dwExp = 0;
        uint32_t dwMoney = 0;
        uint32_t dwMemberNum = 0;
        int32_t nRank = -1;
        uint32_t dwValue[3] = {0, 0, 0};
        std::string strDeclaration;
        // The player's own member entry in its wire form.
        uint8_t byMemberInfo[78] = {};
    };
    tagMyGameUnionInfo m_stUnionInfo;
    // Position of the listed member; -1 (0xffffffff) when the id is not listed.
    int GetMemZhiWeiById(uint32_t dwMemberID) const;
    // Members listed with the position.
    int GetZhiWeiNumByZhiWei(int nPosition) const;
    // Most members the position may have at the hall's level (level 1 before
    // the page table exists): 5 one, 1 no limit (-1), 2-4 from the building
    // table; 0 otherwise or without the table.
    int GetZhiWeiMaxNumByZhiWei(int nPosition) const;
    // Fills the information tab, keeps the record and shows the page.
    void SetMyUnionInfo(const tagMyGameUnionInfo& info);
    // While set, union information replies reach SetMyUnionInfo (the rankings
    // page clears it while it asks for its own).
    bool m_bReady = true;

private:
    void ShowPageText();
    void BackgroundRender();
    void RenderMemberInfo();
    void RenderRecordInfo();
    void RenderInfoPageInfo();
    int PositionRight(const char* pszColumn) const;

    int m_nTab = 0;
    unsigned int m_dwCurPage = 0;
    unsigned int m_dwPageCount = 0;
    uint32_t m_dwSelectMember = 0;
    uint32_t m_dwBadge = 0;
    int m_nTouchID = -1;
    FunctionBar m_bar{40000, "GoToGuildPage"};
    vx::ui::ColorAnim m_colorAnim;
    unionpages::Look m_look;
    vx::ui::TypeFont* m_pFont = nullptr;
    std::string m_strContribution;
};
