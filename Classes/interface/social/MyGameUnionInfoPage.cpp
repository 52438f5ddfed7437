// The player's union page.
//   Records: AddMember, SortMembers, AddRecord, position rules, OfflineText
//   Data: SetUnionMemberInfo, SortMemberList, SortRecordList, SetMyUnionInfo
//   Tabs: Open, TrueOpen, Close, FreshPageShow, HandleInput, leave and dissolve
//   Frame: Render and its parts; touches: the side function bar

#include "interface/social/MyGameUnionInfoPage.h"

#include <ctime>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/InputNumOrTextPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/CreateGameUnionPage.h"
#include "interface/social/GameUnionListPage.h"
#include "interface/social/MyUnionExercisesPage.h"
#include "interface/social/UnionPageParts.h"
#include "interface/social/UnionBuildingPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxRichText.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"

namespace {

// The declaration as the text box's markup: the player's text kept from
// forming tags, each colour code "#RRGGBB" (as the chat draws it) a colour run.
std::string DeclarationMarkup(const std::string& strText)
{
    // Escaping comes first, so that only the tags added below reach the text box as markup.
    // Escaped after the loop, the colour tags themselves would show as text.
    const std::string strSafe = vx::ui::EscapeRichText(strText);
    std::string out;
    bool bOpen = false;
    for (size_t i = 0; i < strSafe.size();) {
        // Seven characters must remain before any digit is read, so the test of i + 1 to i + 6
        // cannot run past the end. A short or non-hex code such as "#12" or "#12345G" stays
        // ordinary text.
        bool bCode = strSafe[i] == '#' && strSafe.size() - i >= 7;
        for (size_t k = 1; bCode && k <= 6; ++k) {
            bCode = std::isxdigit(static_cast<unsigned char>(strSafe[i + k])) != 0;
        }
        if (!bCode) {
            out += strSafe[i++];
            continue;
        }
        // A new code first ends the run before it, so runs never nest: "a#ff0000b#00ff00c" becomes
        // "a<C FF0000>b</C><C 00FF00>c</C>".
        out += bOpen ? "</C><C " : "<C ";
        for (size_t k = 1; k <= 6; ++k) {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(strSafe[i + k])));
        }
        out += '>';
        bOpen = true;
        i += 7;
    }
    // The last run has no code after it to end it, so it is closed here; text without codes gets
    // no tag at all.
    if (bOpen) {
        out += "</C>";
    }
    return out;
}

using UnionMember = CMyGameUnionInfoPage::tagUnionMemberInfo;

constexpr uint32_t kUnionBlack = 0xFF000000u;
constexpr uint32_t kUnionOffline = 0xFF33332Au;
constexpr uint32_t kUnionOwnRow = 0xFF682828u;
// The top byte is the opacity: 0x40 of 0xFF is about a quarter, so the separating lines are a
// faint black.
constexpr uint32_t kUnionLine = 0x40000000u;
// First of the kRows row controls, 6200 to 6207. The member and record tabs share them, so their
// texts are cleared on each tab change.
constexpr unsigned int kUnionRow0 = 6200;

using pages::Clicked;
using pages::Show;

using unionpages::CentreX;
using unionpages::PageCount;

// A square mark right after a text control, as high as the control.
RECTF UnionMark(const RECTF& rc) { return RECTF{rc.right, rc.right + hud::Height(rc), rc.top, rc.bottom}; }

// For the message box callbacks, which are free functions without a page at hand. They test the
// result for null before closing the page.
CMyGameUnionInfoPage* UnionPage() { return pages::Get(&CInterface::GetMyGameUnionInfoPage); }

}  // namespace

// ---- Records and position rules ----

int CMyGameUnionInfoPage::PositionTextID(int nPositionType)
{
    // Types 1-5 name texts 100157 down to 100153.
    return nPositionType >= 1 && nPositionType <= 5 ? 100158 - nPositionType : 0;
}

// Type 1 has no case of its own: it and every unknown number take the default. These texts are a
// different set from those of PositionTextID, which answers 0 for an unknown type.
int CMyGameUnionInfoPage::PositionNameID(int nPositionType)
{
    switch (nPositionType) {
    case 2: return 30539;
    case 3: return 30540;
    case 4: return 30537;
    case 5: return 30536;
    default: return 30538;
    }
}

// Appends a copy and sets the position name on that copy, so the caller's record stays as it was.
// Ids are not compared: a role added twice is listed twice, unlike in SetUnionMemberInfo.
void CMyGameUnionInfoPage::AddMember(std::vector<tagUnionMemberInfo>& list, const tagUnionMemberInfo& member)
{
    list.push_back(member);
    const char* pszPosition = vx::language::GetStringByID(PositionNameID(member.nPositionType));
    list.back().strPosition = pszPosition ? pszPosition : "";
}

// Sorts in place and returns the page count rounded up: 17 members give (17 + 7) / 8 = 3 pages, 8
// give 1 and an empty list gives 0.
int CMyGameUnionInfoPage::SortMembers(std::vector<tagUnionMemberInfo>& list)
{
    if (list.size() >= 2) {
        // Each key decides only when all keys before it are equal. Members equal in all five keep
        // their order in the list, since the sort is stable.
        std::stable_sort(list.begin(), list.end(), [](const tagUnionMemberInfo& a, const tagUnionMemberInfo& b) {
            // The numbers compare unsigned, as the server sends them.
            const auto u = [](int32_t n) { return static_cast<uint32_t>(n); };
            if (a.bOnline != b.bOnline) return a.bOnline;
            // As unsigned numbers a stored -1 counts as 4294967295 and so sorts ahead of every
            // other value.
            if (a.nPositionType != b.nPositionType) return u(a.nPositionType) > u(b.nPositionType);
            if (a.nLevel != b.nLevel) return u(a.nLevel) > u(b.nLevel);
            if (a.nValue56 != b.nValue56) return u(a.nValue56) > u(b.nValue56);
            return a.strName > b.strName;
        });
    }
    return static_cast<int>((list.size() + kMembersPerPage - 1) / kMembersPerPage);
}

int CMyGameUnionInfoPage::GetMemZhiWeiById(uint32_t dwMemberID) const
{
    for (const tagUnionMemberInfo& m : m_vMemberList) {
        if (m.dwRoleID == dwMemberID) return m.nPositionType;
    }
    return -1;
}

// Counts by a walk through the list on each call, so the answer is only as full as the list: after
// Close it is 0 for every position until members are added again.
int CMyGameUnionInfoPage::GetZhiWeiNumByZhiWei(int nPosition) const
{
    return static_cast<int>(std::count_if(m_vMemberList.begin(), m_vMemberList.end(),
                                          [nPosition](const tagUnionMemberInfo& m) { return m.nPositionType == nPosition; }));
}

// The answer -1 means no limit, so a caller has to test for it before comparing a member count
// with the result.
int CMyGameUnionInfoPage::GetZhiWeiMaxNumByZhiWei(int nPosition) const
{
    if (nPosition == 5) return 1;
    if (nPosition == 1) return -1;
    // Indexed by position minus 2, and the column numbers do not follow the positions: position 2
    // reads effectd_param3, 3 reads effectd_param2 and 4 reads effectd_param4.
    static const char* const kColumns[3] = {"effectd_param3", "effectd_param2", "effectd_param4"};
    const zConfigTable* pTable = GetUnionBuildingUpgrade();
    // Without the table positions 2-4 have room for none: every one reads as full.
    if (nPosition < 2 || nPosition > 4 || !pTable) return 0;
    CInterface* pPages = gm::GetInterface();
    const CUnionBuildingPage* pBuilding = pPages ? pPages->GetUnionBuildingPage() : nullptr;
    // The hall's level is the table row. With no building page to ask, level 1 stands in.
    const int nHall = pBuilding ? pBuilding->GetBuildingLevel(EU_BUILDING_HALL) : 1;
    return pTable->cellToInt32(static_cast<uint32_t>(nHall), kColumns[nPosition - 2]);
}

void CMyGameUnionInfoPage::AddRecord(std::vector<tagUnionRecord>& list, uint32_t dwTime, const char* pszText)
{
    if (!pszText || !*pszText) {
        return;
    }
    const time_t t = static_cast<time_t>(dwTime);
    struct tm local {};
    localtime_r(&t, &local);
    char szDate[48];
    // The calendar fields count years from 1900 and months from 0: a tm_year of 124, tm_mon of 0
    // and tm_mday of 5 give "2024-01-05".
    std::snprintf(szDate, sizeof(szDate), "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    list.push_back(tagUnionRecord{dwTime, szDate, pszText});
}

// Takes the first unit whose rounded-up count fits its limit: up to 24 hours, 30 days, 12 months
// of 30 days, then years. 5000 seconds read as 2 hours, 90000 seconds (25 hours begun) as 2 days
// and 40 days as 2 months.
std::string CMyGameUnionInfoPage::OfflineText(uint32_t s)
{
    // Rounds up by the remainder instead of adding n - 1 first, which could overflow for values
    // near the top of the 32-bit range. Zero seconds stay 0.
    const auto up = [s](uint32_t n) { return s / n + (s % n != 0 ? 1u : 0u); };
    // The fallback when no unit fits, which is from 48 begun months on: its own text with the
    // number 3.
    int nText = 40046;
    uint32_t n = 3;
    if (up(3600) <= 24) {
        nText = 30555, n = up(3600);
    } else if (up(86400) <= 30) {
        nText = 30556, n = up(86400);
    } else if (up(2592000) <= 12) {
        nText = 30557, n = up(2592000);
    } else if (up(2592000) <= 47) {
        // Whole years, rounded down this time: 13 to 23 begun months give 1, 24 to 35 give 2 and
        // 36 to 47 give 3.
        nText = 40047, n = up(2592000) / 12;
    }
    char sz[128];
    FormatCut(sz, sizeof(sz), hud::Text(nText), static_cast<int>(n));
    return sz;
}

// ---- Data ----

CMyGameUnionInfoPage::CMyGameUnionInfoPage() = default;

CMyGameUnionInfoPage::~CMyGameUnionInfoPage() { m_look.Release(); }

bool CMyGameUnionInfoPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    for (unsigned int nID : {3100u, 5801u}) {
        // The cast yields null both for a control the layout lacks and for one of another kind, so
        // either is passed over.
        if (auto* t = dynamic_cast<vx::ui::TextEx*>(GetControl(nID))) {
            t->SetLineHeight(36);
        }
    }
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    m_bar.ResetMarker();
    // The page only borrows the font and never frees it. The list drawing checks the pointer
    // before use.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Room for any 32-bit number, at most 11 characters with its sign, so the assignment in
    // RenderMemberInfo does not allocate during a frame.
    m_strContribution.reserve(32);
    return true;
}

// Works on a copy, fills its texts, then either updates the entry with the same role id or appends
// a new one. The list is not sorted here; SortMemberList has to follow once the members are in.
void CMyGameUnionInfoPage::SetUnionMemberInfo(const tagUnionMemberInfo& member)
{
    tagUnionMemberInfo m = member;
    m.strSceneText.clear();
    unionpages::FillMemberTexts(m);
    if (!m.bOnline) {
        // Measured when the record arrives. The text is then fixed, and does not advance while the
        // page stays open, until the member is set again.
        const uint32_t dwAway = static_cast<uint32_t>(gm::GetServiceTimeUN()) - static_cast<uint32_t>(m.nLogoutTime);
        m.strSceneText = OfflineText(dwAway);
    }
    for (tagUnionMemberInfo& old : m_vMemberList) {
        if (old.dwRoleID == m.dwRoleID) {
            // These four numbers are saved because the assignment below overwrites the whole
            // entry; they are then put back, so an update leaves them as first listed. The entry
            // also keeps its place in the list.
            const int32_t nLogout = old.nLogoutTime, nOcc = old.nOccupation, n68 = old.nValue68, n56 = old.nValue56;
            old = m;
            old.nLogoutTime = nLogout;
            old.nOccupation = nOcc;
            old.nValue68 = n68;
            old.nValue56 = n56;
            old.strValue56Text = m.strValue56Text;
            return;
        }
    }
    m_vMemberList.push_back(m);
}

void CMyGameUnionInfoPage::SortMemberList()
{
    m_nMemberPages = SortMembers(m_vMemberList);
    // m_dwPageCount serves whichever list is on show, so this replaces a count that SortRecordList
    // left there. m_nMemberPages keeps the members' own count.
    m_dwPageCount = static_cast<unsigned int>(m_nMemberPages);
    // Pages count from 1. The 0 that Open sets means no page chosen yet and becomes the first
    // page.
    if (m_dwCurPage == 0) {
        m_dwCurPage = 1;
    }
    ShowPageText();
}

void CMyGameUnionInfoPage::SortRecordList()
{
    // Writes the same page count as SortMemberList: the later of the two calls wins, until
    // FreshPageShow works it out again for the tab it shows.
    m_dwPageCount = unionpages::SortRecords(m_vRecord);
    if (m_dwCurPage == 0) {
        m_dwCurPage = 1;
    }
    ShowPageText();
}

void CMyGameUnionInfoPage::ShowPageText() { unionpages::ShowPageText(this, m_dwCurPage, m_dwPageCount); }

// Fills the controls, keeps the record and shows the page last. This is the second half of the
// opening that Open begins with its requests.
void CMyGameUnionInfoPage::SetMyUnionInfo(const tagMyGameUnionInfo& info)
{
    char sz[64];
    // The name keeps to its field's width.
    const std::string strName(info.strName.c_str(), strnlen(info.strName.c_str(), 32));
    hud::SetText(GetControl(5001), strName.c_str());
    // Without the table only the name is filled in. The record is still kept and the page still
    // opens, with the other texts as they were.
    if (GetUnionInfoTable()) {
        std::snprintf(sz, sizeof(sz), "%u", info.dwLevel);
        hud::SetText(GetControl(5101), sz);
        std::snprintf(sz, sizeof(sz), "%u", info.dwExp);
        hud::SetText(GetControl(5201), sz);
        std::snprintf(sz, sizeof(sz), "%u", info.dwMoney);
        hud::SetText(GetControl(5211), sz);
        // Stays 0 when there is no union list page to ask, so 12 members would then read "12/0".
        uint32_t dwMax = 0;
        CInterface* pPages = gm::GetInterface();
        const CUnionBuildingPage* pBuilding = pPages ? pPages->GetUnionBuildingPage() : nullptr;
        if (CGameUnionListPage* pList = pPages ? pPages->GetGameUnionListPage() : nullptr) {
            pList->GetGameUnionLevelAndPeopleMax(info.dwLevel,
                                                 static_cast<uint32_t>(pBuilding ? pBuilding->GetBuildingLevel(0) : 1), dwMax);
        }
        std::snprintf(sz, sizeof(sz), "%u/%u", info.dwMemberNum, dwMax);
        hud::SetText(GetControl(5301), sz);
        std::snprintf(sz, sizeof(sz), "%d", info.nRank);
        hud::SetText(GetControl(5401), sz);
        for (int i = 0; i < 3; ++i) {
            std::snprintf(sz, sizeof(sz), "%u", info.dwValue[i]);
            // The controls are 5501, 5601 and 5701. The third value does not last:
            // RenderInfoPageInfo writes the player's own contribution into 5701 on each frame of
            // the information tab.
            hud::SetText(GetControl(5501u + 100u * static_cast<unsigned>(i)), sz);
        }
        // Its colour codes draw as colours, as in the chat.
        if (auto* t = dynamic_cast<vx::ui::TextEx*>(GetControl(5801))) {
            t->SetWindowText(DeclarationMarkup(info.strDeclaration).c_str());
        }
        hud::SetText(GetControl(5851), info.strFirstText.c_str());
    }
    // Kept apart from the record for RenderInfoPageInfo, which looks up the big badge icon with it
    // on each frame.
    m_dwBadge = info.dwBadge;
    m_stUnionInfo = info;
    TrueOpen();
}

// ---- Tabs ----

void CMyGameUnionInfoPage::Open()
{
    // The old tab, page and selection go before anything can fail, so even an Open that stops
    // below leaves none of them behind.
    m_nTab = 0;
    m_dwCurPage = m_dwPageCount = 0;
    m_dwSelectMember = 0;
    if (!gm::GetMainPlayer() || !GetVipListTable()) {
        return;
    }
    // Set before the requests go out, so that the information reply is let through to
    // SetMyUnionInfo, which shows the page.
    m_bReady = true;
    unionpages::Send(149, 552);
    unionpages::Send(156, 18);
    // Sets up the controls and loads the look while the page is still hidden; TrueOpen does it
    // again with the data that has arrived.
    FreshPageShow();
}

void CMyGameUnionInfoPage::TrueOpen()
{
    // The reply can arrive after the game has left its main loop. The page is then closed instead
    // of shown, which also drops the members received so far.
    if (gm::GetGameState() != E_MAINLOOP) {
        Close();
        return;
    }
    // Each information reply leads back to the information tab, even when the page is already open
    // on another one.
    m_nTab = 0;
    BeginPopup();
    SortRecordList();
    FreshPageShow();
    gm::ClosFunctionPage(this);
    CInterface* pPages = gm::GetInterface();
    CMyUnionExercisesPage* pActivities = pPages ? pPages->GetMyUnionExercisesPage() : nullptr;
    if (pActivities && pActivities->IsVisible()) {
        pActivities->Close();
    }
}

void CMyGameUnionInfoPage::Close()
{
    ShowWindow(false);
    // Only the members go; event records and the union information stay. Until members are set
    // again, GetMemZhiWeiById answers -1 for every id.
    m_vMemberList.clear();
    // FreshPageShow loads the look again, so a closed page has to pass through it before it is
    // next drawn.
    m_look.Release();
}

// Reads the cell in the row of the player's own position: 1 for a right, 0 for none, -1 when the
// table or the player is missing. Callers that allow an action compare with 1, so -1 refuses as
// well.
int CMyGameUnionInfoPage::PositionRight(const char* pszColumn) const
{
    const zConfigTable* pPower = GetUnionMemPowerTable();
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pPower || !pMain) {
        return -1;
    }
    return pPower->cellToInt32(static_cast<uint32_t>(pMain->GetUnionInfo().nPosition), pszColumn) != 0 ? 1 : 0;
}

void CMyGameUnionInfoPage::FreshPageShow()
{
    // Everything tied to a tab is hidden first and the current tab then shows its own. A control
    // added to one of the cases below must be listed here too, or it stays on screen after the tab
    // changes.
    static const unsigned int kAll[] = {4000, 4001, 4002, 3001, 3002, 3003, 3100, 5000, 5001, 5100, 5101, 5200,
                                        5201, 5210, 5211, 5300, 5301, 5400, 5401, 5500, 5501, 5600, 5601, 5700,
                                        5701, 5800, 5801, 5850, 5851, 5900, 5901, 5902, 5903, 6000, 6100, 6101,
                                        6102, 6103, 6104, 6105, 6300, 6301, 6302, 7000, 7001, 8000, 8001, 8002,
                                        8101, 10000};
    for (unsigned int nID : kAll) {
        Show(this, nID, false);
    }
    for (int i = 0; i < kRows; ++i) {
        Show(this, kUnionRow0 + static_cast<unsigned>(i), false);
        // The member tab leaves role ids in these controls, and they must not carry over to the
        // record tab.
        hud::SetText(GetControl(kUnionRow0 + static_cast<unsigned>(i)), "");
    }
    auto show = [this](std::initializer_list<unsigned int> ids) {
        for (unsigned int nID : ids) Show(this, nID, true);
    };
    // Common to both lists. Each refresh goes back to page 1, or to page 0 for an empty list.
    auto showRows = [this, &show](size_t nCount) {
        show({6000, 6300, 6301, 6302});
        for (int i = 0; i < kRows; ++i) Show(this, kUnionRow0 + static_cast<unsigned>(i), true);
        m_dwPageCount = PageCount(nCount);
        m_dwCurPage = nCount == 0 ? 0 : 1;
        ShowPageText();
    };
    switch (m_nTab) {
    case 0: {
        show({4000, 4001, 4002, 3001, 3002, 5000, 5001, 5100, 5101, 5200, 5201, 5210, 5211, 5300, 5301, 5400, 5401,
              5500, 5501, 5600, 5601, 5700, 5701, 5800, 5801, 5850, 5851, 8101, 10000});
        // With -1 the rights cannot be read, and all four action buttons stay hidden as the loop
        // above left them.
        const int nThreshold = PositionRight("power_setenjoypower");
        if (nThreshold >= 0) {
            Show(this, 5900, nThreshold == 1);
            Show(this, 5901, PositionRight("power_changgexuanyan") == 1);
            // Leave and dissolve exclude each other: a position that may dissolve the union is not
            // offered the leave button.
            const bool bDissolve = PositionRight("power_fireunion") == 1;
            Show(this, 5903, bDissolve);
            Show(this, 5902, !bDissolve);
        }
        break;
    }
    case 1:
        show({4000, 4001, 4002, 3001, 3002, 6100, 6101, 6102, 6103, 6104, 6105});
        showRows(m_vMemberList.size());
        break;
    case 2:
        show({4000, 4001, 4002, 3001, 3002, 7000, 7001});
        showRows(m_vRecord.size());
        break;
    case 3:
        // Tabs 3 and 4 lie below the information tab. They do not show the tab buttons 4000 to
        // 4002; button 1000 leads back.
        show({3003, 8000, 8001, 8002});
        break;
    case 4:
        show({3003, 3100});
        if (auto* t = dynamic_cast<vx::ui::TextEx*>(GetControl(3100))) {
            t->SetWindowText(hud::Text(30758));
        }
        break;
    default:
        break;
    }
    m_bar.ResetMarker();
    m_bar.Reset();
    // Lets go of the followed finger. One held down through a tab change no longer moves the bar.
    m_nTouchID = -1;
    // Runs on every tab change and not just once per opening, so Load must cope with a look that
    // is already loaded.
    m_look.Load();
}

void MyGameUnionInfoPageExitUnion(void* /*pParam*/)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    // 14 bytes: the command in byte 0, its parameter in byte 1, zeros in bytes 2 to 9 and the
    // player's id in bytes 10 to 13.
    uint8_t buf[14] = {};
    buf[0] = 1;
    buf[1] = 154;
    // Leave names the player's own id; the server acts on the connection's role.
    const uint32_t dwID = pMain->GetID();
    // Copied byte by byte because offset 10 is not aligned for a 32-bit write. The bytes go out in
    // the machine's own order.
    std::memcpy(buf + 10, &dwID, 4);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,roleid:%d]\n", 1, 154, static_cast<int>(dwID));
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(sizeof(buf)));
    if (CMyGameUnionInfoPage* p = UnionPage()) {
        p->Close();
    }
}

void MyGameUnionInfoPageJieSanUnion(void* /*pParam*/)
{
    // Unlike leaving, this names no role. The page closes at once, without waiting for an answer.
    unionpages::Send(157, 6);
    if (CMyGameUnionInfoPage* p = UnionPage()) {
        p->Close();
    }
}

void CMyGameUnionInfoPage::HandleInput()
{
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    CInterface* pPages = gm::GetInterface();
    if (Clicked(this, 1000)) {
        // The same button goes back one level from tabs 3 and 4 and closes the page from the
        // others. After closing, the method returns so that no later check acts on the closed
        // page.
        if (m_nTab >= 3) {
            PlayUiSoundEffect(3);
            m_nTab = 0;
            FreshPageShow();
        } else {
            PlayUiSoundEffect(2);
            Close();
            return;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (Clicked(this, 4000u + static_cast<unsigned>(i))) {
            m_nTab = i;
            FreshPageShow();
        }
    }
    if (Clicked(this, 8101)) {
        PlayUiSoundEffect(3);
        m_nTab = 3;
        FreshPageShow();
    }
    if (Clicked(this, 10000)) {
        PlayUiSoundEffect(3);
        m_nTab = 4;
        FreshPageShow();
    }
    for (int i = 0; i < 3; ++i) {
        if (Clicked(this, 8000u + static_cast<unsigned>(i))) {
            unionpages::OpenBattle(this, pPages, i, 0);
        }
    }
    if (m_nTab == 1 || m_nTab == 2) {
        if (Clicked(this, 6300)) {
            unionpages::TurnPage(this, m_dwCurPage, m_dwPageCount, -1, m_nTab == 1);
        }
        if (Clicked(this, 6302)) {
            unionpages::TurnPage(this, m_dwCurPage, m_dwPageCount, 1, m_nTab == 1);
        }
    }
    // The record tab shows the same row controls, so a tap on a row may stand for a member only
    // here.
    if (m_nTab == 1) {
        unionpages::TapMemberRow(this, pPages, m_vMemberList, m_dwSelectMember, true);
    }
    CInputNumOrTextPage* pInput = pPages ? pPages->GetInputNumOrTextPage() : nullptr;
    if (Clicked(this, 5900)) {
        PlayUiSoundEffect(3);
        // The right is read again at the tap: the player's position may have changed since
        // FreshPageShow chose the buttons.
        if (PositionRight("power_setenjoypower") == 1 && pInput) {
            pInput->Open(0, hud::Text(30558), 10000000, 100, 100, this, 0);
        }
    }
    if (Clicked(this, 5901)) {
        PlayUiSoundEffect(3);
        if (PositionRight("power_changgexuanyan") == 1 && pInput) {
            pInput->Open(1, hud::Text(30559), 1, 1, 1, this, 0);
        }
    }
    CMsgBoxPage* pBox = pPages ? pPages->GetMsgBoxPage() : nullptr;
    if (Clicked(this, 5902)) {
        PlayUiSoundEffect(3);
        const zConfigTable* pInfo = GetUnionInfoTable();
        const uint32_t dwWait = pInfo ? pInfo->cellToUInt32(1, "re_in_time") : 0;
        char sz[256];
        // Divides by 60 and rounds up, so a started unit counts in full: 61 gives 2, 3600 gives 60
        // and a missing table gives 0.
        FormatCut(sz, sizeof(sz), hud::Text(30567), static_cast<int>((dwWait + 59) / 60));
        if (pBox) {
            // Nothing is sent yet; the leave message goes out from the callback. Its parameter is
            // null, which is why the callback looks up the page itself.
            pBox->Open(sz, EMSG_YESNO, MyGameUnionInfoPageExitUnion, nullptr, 30136, 30137, 30140, false, false);
            pBox->SetParentDlg(this);
        }
    }
    if (Clicked(this, 5903)) {
        PlayUiSoundEffect(3);
        if (pBox) {
            pBox->Open(hud::Text(30566), EMSG_YESNO, MyGameUnionInfoPageJieSanUnion, nullptr, 30136, 30137, 30140, false,
                       false);
            pBox->SetParentDlg(this);
        }
    }
    if (Clicked(this, 20000)) {
        CUnionBuildingPage* pBuilding = pPages ? pPages->GetUnionBuildingPage() : nullptr;
        if (pBuilding) {
            pBuilding->Open();
        }
        // Runs even when there is no building page, so the button leaves this page either way. It
        // stands last, so nothing here uses the page after closing it.
        Close();
    }
}

// ---- Frame ----

void CMyGameUnionInfoPage::Render()
{
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    BackgroundRender();
    // The order sets what lies on top. The tab's part also writes control texts, such as the role
    // ids and the contribution, and so has to run before DrawControl.
    vx::ui::Dialog::Render();
    unionpages::RenderFrames(this, m_look);
    if (m_nTab == 2) {
        RenderRecordInfo();
    } else if (m_nTab == 1) {
        RenderMemberInfo();
    } else if (m_nTab == 0) {
        RenderInfoPageInfo();
    }
    RenderTabMarks(this, m_nTab);
    DrawControl();
    if (m_nTab == 0) {
        // Drawn after the controls so that they cannot cover it, and once more limited to the
        // information tab, where 5701 is shown.
        hud::Icon(5, 45, UnionMark(hud::Rect(this, 5701)));
    }
}

void CMyGameUnionInfoPage::BackgroundRender()
{
    hud::Halves(m_look.hTextures[0], m_look.hTextures[1]);
    char sz[3][32];
    hud::ResourceBar(this, m_pFont, 30000, gm::GetMainPlayer(), sz);
    m_bar.Render(this, m_pFont);
}

void CMyGameUnionInfoPage::RenderRowLines(vx::ui::Dialog* pPage)
{
    for (int i = 0; i < kRows; ++i) {
        const RECTF rc = hud::Rect(pPage, kUnionRow0 + static_cast<unsigned>(i));
        // Each line is 2 high and ends at the row's top edge, so it lies between a row and the one
        // above. Any page passed in needs the row controls 6200 to 6207.
        vx::graphics::RenderSolidQuad(rc.left, rc.top - 2.0f, hud::Width(rc), 2.0f, kUnionLine);
    }
}

void CMyGameUnionInfoPage::RenderMemberInfo()
{
    unionpages::RenderListFrame(this, m_look);
    CPlayer* pMain = gm::GetMainPlayer();
    if (!m_vMemberList.empty() && m_pFont) {
        const float fHalf = static_cast<float>(m_pFont->GetFontSize()) / 2.0f;
        float fCols[6];
        // The columns follow the six headings 6100 to 6105, so moving a heading in the layout
        // moves its column too.
        for (int c = 0; c < 6; ++c) fCols[c] = CentreX(hud::Rect(this, 6100u + static_cast<unsigned>(c)));
        // Page 2 starts at member 8 and page 3 at 16. Page 0 is treated as page 1, since 0 - 1
        // would wrap to a huge unsigned index.
        const size_t nFirst = static_cast<size_t>(m_dwCurPage > 0 ? m_dwCurPage - 1 : 0) * kRows;
        // i walks the whole list while r counts the rows of this page; the loop ends at whichever
        // runs out first.
        for (size_t i = nFirst, r = 0; i < m_vMemberList.size() && r < static_cast<size_t>(kRows); ++i, ++r) {
            const tagUnionMemberInfo& m = m_vMemberList[i];
            vx::ui::Window* pRow = GetControl(kUnionRow0 + static_cast<unsigned>(r));
            if (!pRow) continue;
            const RECTF rc = hud::Rect(pRow);
            const bool bOwn = pMain && m.dwRoleID == pMain->GetID();
            // The player's own colour goes before the online state.
            const uint32_t dwColor = bOwn ? kUnionOwnRow : (m.bOnline ? kUnionBlack : kUnionOffline);
            // An id of 0 means nothing is selected, so a member with id 0 is never framed.
            if (m.dwRoleID == m_dwSelectMember && m_dwSelectMember != 0) {
                m_colorAnim.Calculate(vx::time::GetCurTime());
                hud::Frame(0, m_look.wStaticNormal12, rc, m_colorAnim.GetColor());
            }
            const char* pszContribution = m.strValue56Text.c_str();
            if (bOwn) {
                char sz[24];
                std::snprintf(sz, sizeof(sz), "%d", pMain->GetVarInt("UNION_CONTRIBUTE_VAL"));
                // Copied to a field because sz ends with this block, while the text pointer is
                // still used when the row is drawn below.
                m_strContribution.assign(sz);
                pszContribution = m_strContribution.c_str();
            }
            const char* texts[6] = {m.strName.c_str(),     m.strPowerText.c_str(), m.strLevelText.c_str(),
                                    m.strPosition.c_str(), m.strSceneText.c_str(), pszContribution};
            // Centres the line by half the font size: a row from 100 to 140 with size 24 gives 120
            // - 12 = 108.
            const float y = (rc.top + rc.bottom) / 2.0f - fHalf;
            unionpages::RenderCentred(m_pFont, fCols, texts, 6, y, dwColor);
            // Ties the row control to the member it now shows, so that the row can be traced back
            // to a role id.
            hud::SetText(pRow, m.strRoleIDText.c_str());
        }
    }
    RenderRowLines(this);
}

void CMyGameUnionInfoPage::RenderRecordInfo()
{
    unionpages::RenderListFrame(this, m_look);
    if (!m_vRecord.empty() && m_pFont) {
        unionpages::RenderRecords(this, m_pFont, m_vRecord, m_dwCurPage, kUnionOwnRow, kUnionBlack);
    }
    RenderRowLines(this);
}

void CMyGameUnionInfoPage::RenderInfoPageInfo()
{
    CInterface* pPages = gm::GetInterface();
    uint32_t dwSet = 0, dwIcon = 0;
    CCreateGameUnionPage* pCreate = pPages ? pPages->GetCreateGameUnionPage() : nullptr;
    // An unknown badge gives no icon numbers, and the picture is left out.
    if (pCreate && pCreate->GetGameUnionIconInfoBig(m_dwBadge, dwSet, dwIcon)) {
        hud::Icon(dwSet, dwIcon, hud::Rect(this, 5850));
    }
    const RECTF name = hud::Rect(this, 5001);
    for (unsigned int nID : {5001u, 5101u, 5201u, 5301u, 5401u, 5501u, 5601u, 5701u}) {
        const RECTF rc = hud::Rect(this, nID);
        // Each line starts at its own control but takes the width of the name control, so all
        // eight are equally long.
        vx::graphics::RenderSolidQuad(rc.left, rc.top - 2.0f, hud::Width(name), 2.0f, kUnionLine);
    }
    if (CPlayer* pMain = gm::GetMainPlayer()) {
        char sz[24];
        std::snprintf(sz, sizeof(sz), "%d", pMain->GetVarInt("UNION_CONTRIBUTE_VAL"));
        hud::SetText(GetControl(5701), sz);
    }
    hud::Icon(5, 47, UnionMark(hud::Rect(this, 5201)));
    hud::Icon(5, 48, UnionMark(hud::Rect(this, 5211)));
}

void CMyGameUnionInfoPage::RenderTabMarks(vx::ui::Dialog* pPage, int nTab)
{
    // Tabs 3 and 4 do not show the tab buttons, so there is nothing to mark.
    if (nTab > 2) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const RECTF rc = hud::Rect(pPage, 4000u + static_cast<unsigned>(i));
        if (i == nTab) {
            // RECTF takes left, right, top, bottom. The chosen mark reaches 5 past each side and 2
            // above and below: a button of 100 to 200 by 50 to 90 gets 95 to 205 by 48 to 92.
            hud::Icon(0, 53, RECTF{rc.left - 5.0f, rc.right + 5.0f, rc.top - 2.0f, rc.bottom + 2.0f});
        } else {
            hud::Icon(0, 108, rc);
        }
    }
}

// ---- Touches ----

void CMyGameUnionInfoPage::BarTouchBegan(vx::ui::Dialog* pPage, FunctionBar& bar, int& nTouchID, cc::CCTouch* pTouch)
{
    // The bar follows one finger at a time: -1 means none, and while one is followed a second
    // finger's touch is ignored.
    if (!pTouch || (nTouchID != -1 && nTouchID != pTouch->getID())) {
        return;
    }
    nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    bar.TouchBegan(pPage, pt.x, pt.y);
}

void CMyGameUnionInfoPage::BarTouchMoved(vx::ui::Dialog* pPage, FunctionBar& bar, int nTouchID, cc::CCTouch* pTouch)
{
    // Only the finger taken in BarTouchBegan moves the bar. With none followed the id is -1.
    if (pTouch && pTouch->getID() == nTouchID) {
        const cc::CCPoint pt = pTouch->getLocation();
        bar.TouchMoved(pPage, pt.x, pt.y);
    }
}

void CMyGameUnionInfoPage::BarTouchEnded(FunctionBar& bar, int& nTouchID, cc::CCTouch* pTouch)
{
    if (pTouch && pTouch->getID() == nTouchID) {
        // Frees the place for the next finger. When another finger lifts, the followed one stays
        // followed.
        nTouchID = -1;
    }
    bar.TouchEnded();
}

bool CMyGameUnionInfoPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The dialog handles the touch first and its answer is what the caller gets. The bar sees the
    // touch whatever that answer is.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    BarTouchBegan(this, m_bar, m_nTouchID, pTouch);
    return bResult;
}

bool CMyGameUnionInfoPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    BarTouchMoved(this, m_bar, m_nTouchID, pTouch);
    return bResult;
}

bool CMyGameUnionInfoPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    BarTouchEnded(m_bar, m_nTouchID, pTouch);
    return bResult;
}
