// Training-union page.
//   Data: SetUnionMemberInfo, SortMemberList, SetUnionRecord, SortRecordList,
//         SetMyUnionInfo, FreshTrainLastTime
//   Views: Open, TrueOpen, Close, FreshPageShow, HandleInput
//   Frame: Render, BackgroundRender, the member, record and info drawing
//   Touches: the side function bar

#include "interface/social/MyTrainUnionInfoPage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/GameUnionListPage.h"
#include "interface/social/MyUnionExercisesPage.h"
#include "interface/social/UnionPageParts.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"

namespace {

using Member = CMyGameUnionInfoPage::tagUnionMemberInfo;

// Colours are written with alpha in the top byte: 0xFF000000 is solid black, while 0x40000000 is
// the same black at 64 of 255, about a quarter opacity.
constexpr uint32_t kTrainBlack = 0xFF000000u;
constexpr uint32_t kTrainOffline = 0x40000000u;
constexpr uint32_t kTrainOwnRow = 0xFFD47C25u;
constexpr uint32_t kTrainLine = 0x40000000u;
constexpr uint32_t kTrainGreen = 0xFF00FF00u;
constexpr uint32_t kTrainRed = 0xFFFF0000u;
// Id of the first list row. The rows are numbered in sequence, so with kRows at 8 they run from
// 6200 to 6207, and the drawing code finds row r by adding r.
constexpr unsigned int kTrainRow0 = 6200;

using pages::Clicked;
using pages::Show;
using unionpages::CentreX;
using unionpages::PageCount;

}  // namespace

CMyTrainUnionInfoPage::CMyTrainUnionInfoPage() { m_btnAnim.dwAnimID = 16; }

// Close releases the look as well; this covers a page that is destroyed without having been
// closed.
CMyTrainUnionInfoPage::~CMyTrainUnionInfoPage() { m_look.Release(); }

bool CMyTrainUnionInfoPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // The cast gives null for a missing control or one of another type, so a layout without these
    // two texts still loads.
    for (unsigned int nID : {3100u, 5401u}) {
        if (auto* t = dynamic_cast<vx::ui::TextEx*>(GetControl(nID))) {
            t->SetLineHeight(40);
        }
    }
    m_colorAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    m_btnAnim.dwAnimID = 16;
    m_btnAnim.dwCurTime = 0;
    m_bar.ResetMarker();
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// ---- Data ----

void CMyTrainUnionInfoPage::SetUnionMemberInfo(Member m)
{
    // The member comes in by value and serves as a work copy: its display texts are filled in here
    // first, and the finished copy is then stored in the list.
    unionpages::FillMemberTexts(m);
    char sz[128];
    // For an offline member the time away replaces the scene text. The logout time passes through
    // uint32_t before it is widened, so a value with its top bit set stays a large positive time
    // instead of turning negative.
    if (!m.bOnline) {
        // Whole hours since last online, rounded up.
        const int64_t nAway = gm::GetServiceTimeUN() - static_cast<int64_t>(static_cast<uint32_t>(m.nLogoutTime));
        // Adding 3599 before the division rounds up: 1 second and 3600 seconds both give 1 hour,
        // 3601 seconds give 2. A logout time equal to or later than the service time gives 0.
        const int64_t nHours = nAway <= 0 ? 0 : (nAway + 3599) / 3600;
        FormatCut(sz, sizeof(sz), hud::Text(30555), static_cast<int>(nHours));
        m.strSceneText = sz;
    }
    for (Member& old : m_vMemberList) {
        // A role id is listed once. For a known id the new record replaces the old one except for
        // four fields, which are saved first because the assignment overwrites the whole entry,
        // and are then put back.
        if (old.dwRoleID == m.dwRoleID) {
            const std::string strIDText = old.strRoleIDText;
            const int32_t nLogout = old.nLogoutTime, nOcc = old.nOccupation, n68 = old.nValue68;
            old = m;
            old.strRoleIDText = strIDText;
            old.nLogoutTime = nLogout;
            old.nOccupation = nOcc;
            old.nValue68 = n68;
            return;
        }
    }
    // A new id goes to the end of the list. Sorting and the page count are left to SortMemberList,
    // so that a batch of members needs only one sort.
    m_vMemberList.push_back(m);
}

// Sorts the list through the helper shared with the other union page and takes its result as the
// page count. Run it after the members have been stored, as SetUnionMemberInfo leaves the page
// count alone.
void CMyTrainUnionInfoPage::SortMemberList()
{
    m_dwPageCount = static_cast<unsigned int>(CMyGameUnionInfoPage::SortMembers(m_vMemberList));
    // Pages count from 1, and 0 means that none has been chosen since Open. A page already chosen
    // is kept when the list is refreshed.
    if (m_dwCurPage == 0) {
        m_dwCurPage = 1;
    }
    ShowPageText();
}

void CMyTrainUnionInfoPage::SetUnionRecord(uint32_t dwTime, const char* pszText)
{
    CMyGameUnionInfoPage::AddRecord(m_vRecord, dwTime, pszText);
}

// Uses the same m_dwCurPage and m_dwPageCount as SortMemberList, so the list sorted last decides
// the count until FreshPageShow sets it again for the member or record view.
void CMyTrainUnionInfoPage::SortRecordList()
{
    m_dwPageCount = unionpages::SortRecords(m_vRecord);
    if (m_dwCurPage == 0) {
        m_dwCurPage = 1;
    }
    ShowPageText();
}

void CMyTrainUnionInfoPage::ShowPageText() { unionpages::ShowPageText(this, m_dwCurPage, m_dwPageCount); }

// Fills the info view from the union header and then shows the page through TrueOpen. Without a
// main player or the training table it returns early: the page isn't opened and m_info keeps its
// old content.
void CMyTrainUnionInfoPage::SetMyUnionInfo(const CMyGameUnionInfoPage::tagMyGameUnionInfo& h)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    hud::SetText(GetControl(5000), h.strName.c_str());
    const zConfigTable* pTable = GetTrainUnionInfoTable();
    if (!pTable) {
        return;
    }
    const uint32_t dwPower = static_cast<uint32_t>(pMain->GetFightPowerValue());
    char sz[128];
    std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(dwPower));
    hud::SetText(GetControl(5201), sz);
    uint32_t dwColor = kTrainGreen;
    // From level 10 on no table row is read and text 30595 stands alone in green. Below that the
    // requirement comes from the row of the next level: at level 3 with power 5000 and a limit of
    // 6000 in row 4, the label is "6000" plus text 30013 in red. With power 6000 or more it is
    // "6000" plus text 30595 in green.
    if (h.dwLevel >= 10) {
        std::snprintf(sz, sizeof(sz), "%s", hud::Text(30595));
    } else {
        const uint32_t dwNeed = pTable->cellToUInt32(h.dwLevel + 1, "powerlimit");
        const bool bReached = dwPower >= dwNeed;
        std::snprintf(sz, sizeof(sz), "%d%s", static_cast<int>(dwNeed), hud::Text(bReached ? 30595 : 30013));
        dwColor = bReached ? kTrainGreen : kTrainRed;
    }
    if (vx::ui::Window* w = GetControl(5101)) {
        hud::SetText(w, sz);
        w->SetTextColor(dwColor, dwColor, dwColor);
    }
    // The end time is the four bytes at offset 64 of a raw byte block. memcpy reads them without
    // needing an aligned address. HandleInput reads the next field of the same block, at offset
    // 68.
    std::memcpy(&m_dwTrainEndTime, h.byMemberInfo + 64, sizeof(m_dwTrainEndTime));
    // Needs the end time copied just above. If another view is open it does nothing, and Render
    // brings the label up to date once view 0 is back.
    FreshTrainLastTime();
    if (auto* t = dynamic_cast<vx::ui::TextEx*>(GetControl(5401))) {
        t->SetWindowText(hud::Text(30007));
    }
    // Stored before the page is shown, because the click on 5800 reads its action count from
    // m_info.
    m_info = h;
    TrueOpen();
}

void CMyTrainUnionInfoPage::FreshTrainLastTime()
{
    // The time label belongs to view 0 only. Render calls this each frame, so the other views skip
    // the formatting.
    if (m_nView != 0) {
        return;
    }
    const int64_t nLeft = static_cast<int64_t>(m_dwTrainEndTime) - gm::GetServiceTimeUN();
    const char* pszDay = hud::Text(30592);
    const char* pszHour = hud::Text(30593);
    const char* pszMinute = hud::Text(30594);
    char sz[160];
    if (nLeft <= 0) {
        std::snprintf(sz, sizeof(sz), "0%s00%s00%s", pszDay, pszHour, pszMinute);
    } else {
        // Minutes round up: 90061 seconds are 1 day, 1 hour and 61 seconds, shown as 1, 01 and 02.
        // The cap at 59 keeps the last minute of an hour from showing as 60, since 3599 seconds
        // would otherwise round to that.
        const int64_t nDays = nLeft / 86400;
        int64_t nHours = (nLeft % 86400) / 3600;
        int64_t nMinutes = std::min<int64_t>((nLeft % 3600 + 59) / 60, 59);
        // 604799 is one second short of seven days. From seven full days on only the days count:
        // 734400 seconds, eight and a half days, show as 8, 00 and 00.
        if (nLeft > 604799) {
            nHours = nMinutes = 0;
        }
        std::snprintf(sz, sizeof(sz), "%d%s%02d%s%02d%s", static_cast<int>(nDays), pszDay, static_cast<int>(nHours),
                      pszHour, static_cast<int>(nMinutes), pszMinute);
    }
    hud::SetText(GetControl(5301), sz);
}

// ---- Views ----

void CMyTrainUnionInfoPage::Open()
{
    // Back to the info view with page 0, which the sort methods later turn into page 1.
    m_nView = 0;
    m_dwCurPage = m_dwPageCount = 0;
    m_dwSelectMember = 0;
    Show(this, 4100, false);
    // Without a player or the VIP table nothing is requested, so no answer follows that would show
    // the page.
    if (!gm::GetMainPlayer() || !GetVipListTable()) {
        return;
    }
    // The answers bring the records afresh.
    m_vRecord.clear();
    // Set before the requests go out, so that the union info they bring is let through to
    // SetMyUnionInfo.
    m_bReady = true;
    unionpages::Send(117, 10);
    unionpages::Send(149, 552);
    unionpages::Send(156, 18);
    // Only prepares the controls of view 0; this method never shows the window itself. That
    // happens in TrueOpen, once the info has arrived.
    FreshPageShow();
}

void CMyTrainUnionInfoPage::TrueOpen()
{
    // The server's answer can arrive after the game has left its main loop. The page is then
    // closed, which also frees the look that Open had loaded.
    if (gm::GetGameState() != E_MAINLOOP) {
        Close();
        return;
    }
    m_nView = 0;
    CPlayer* pMain = gm::GetMainPlayer();
    // Kept for Render, which draws the button animation over 5902 only when the type is 1.
    m_bUnionType = pMain && pMain->GetVarInt("UNION_TYPE") == 1;
    BeginPopup();
    // In view 0 FreshPageShow leaves the page numbers alone, so those set here last until a list
    // tab is chosen.
    SortRecordList();
    FreshPageShow();
    gm::ClosFunctionPage(this);
}

// Drops the members and the look but keeps the records, which the next Open clears.
void CMyTrainUnionInfoPage::Close()
{
    ShowWindow(false);
    m_vMemberList.clear();
    m_look.Release();
}

void CMyTrainUnionInfoPage::SetView(int nView)
{
    m_nView = nView;
    FreshPageShow();
}

// Sets the controls to match m_nView: everything is hidden first, then the current view shows its
// own set. It also returns both lists to page 1 and drops the selection, so calling it during
// paging loses the reader's place.
void CMyTrainUnionInfoPage::FreshPageShow()
{
    for (unsigned int nID : {4000u, 4001u, 4002u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->SetTextColor(kTrainBlack, kTrainBlack, kTrainBlack);
        }
    }
    // Every control that a view below shows must be listed here too, or it would stay visible
    // after a change to another view.
    static const unsigned int kAll[] = {4000, 4001, 4002, 3001, 3002, 3003, 3100, 4100, 5000, 5100, 5101, 5200,
                                        5201, 5300, 5301, 5400, 5401, 5500, 5800, 5900, 5901, 5902, 6000, 6100,
                                        6101, 6102, 6104, 6105, 6300, 6301, 6302, 7000, 7001, 8000, 8001, 8002};
    for (unsigned int nID : kAll) {
        Show(this, nID, false);
    }
    // RenderMemberInfo stores role ids as the text of these rows. Emptying them keeps ids from one
    // view or page from lingering in the next.
    for (int i = 0; i < kRows; ++i) {
        Show(this, kTrainRow0 + static_cast<unsigned>(i), false);
        hud::SetText(GetControl(kTrainRow0 + static_cast<unsigned>(i)), "");
    }
    auto show = [this](std::initializer_list<unsigned int> ids) {
        for (unsigned int nID : ids) Show(this, nID, true);
    };
    auto showRows = [this, &show]() {
        show({6000, 6300, 6301, 6302});
        for (int i = 0; i < kRows; ++i) Show(this, kTrainRow0 + static_cast<unsigned>(i), true);
    };
    switch (m_nView) {
    case 0:
        show({4000, 4001, 4002, 3001, 3002, 5000, 5100, 5101, 5200, 5201, 5300, 5301, 5400, 5401, 5500, 5900, 5901,
              5902});
        break;
    case 1:
        show({4000, 4001, 4002, 3001, 3002, 6100, 6101, 6102, 6104, 6105});
        showRows();
        // Both list views start at page 1, and an empty list still counts as one page, so the
        // display never reads page 1 of 0.
        m_dwCurPage = 1;
        m_dwPageCount = m_vMemberList.empty() ? 1 : PageCount(m_vMemberList.size());
        ShowPageText();
        break;
    case 2:
        show({4000, 4001, 4002, 3001, 3002, 7000, 7001});
        showRows();
        m_dwCurPage = 1;
        m_dwPageCount = m_vRecord.empty() ? 1 : PageCount(m_vRecord.size());
        ShowPageText();
        break;
    case 3:
        show({3003, 8001, 8002});
        break;
    case 4:
    case 5:
        show({3003, 3100});
        if (auto* t = dynamic_cast<vx::ui::TextEx*>(GetControl(3100))) {
            t->SetWindowText(hud::Text(m_nView == 4 ? 30599 : 30600));
        }
        break;
    default:
        break;
    }
    m_btnAnim.dwCurTime = 0;
    m_bar.ResetMarker();
    m_bar.Reset();
    // -1 means that no finger is being followed; a touch that began in the previous view is
    // forgotten.
    m_nTouchID = -1;
    m_dwSelectMember = 0;
    m_look.Load();
}

void CMyTrainUnionInfoPage::HandleInput()
{
    if (!IsVisible() || !gm::GetMainPlayer()) {
        return;
    }
    CInterface* pPages = gm::GetInterface();
    // One button with two meanings: in views 3 to 5 it leads back to the info view, in views 0 to
    // 2 it closes the page.
    if (Clicked(this, 1000)) {
        if (m_nView >= 3) {
            PlayUiSoundEffect(3);
            SetView(0);
        } else {
            PlayUiSoundEffect(2);
            Close();
        }
    }
    // The tab's index is also its view number: 4001 opens view 1, the members, and 4002 opens view
    // 2, the records.
    for (int i = 0; i < 3; ++i) {
        if (Clicked(this, 4000u + static_cast<unsigned>(i))) {
            PlayUiSoundEffect(3);
            SetView(i);
        }
    }
    // Shown in no view; the layout or a script may show it.
    if (Clicked(this, 5800)) {
        PlayUiSoundEffect(3);
        // The action count sits at offset 68, right behind the end time. With at least one left
        // the command is sent; with none, view 5 explains through text 30600.
        int32_t nActions = 0;
        std::memcpy(&nActions, m_info.byMemberInfo + 68, sizeof(nActions));
        if (nActions >= 1) {
            unionpages::Send(245, 6);
        } else {
            SetView(5);
        }
    }
    if (Clicked(this, 5900)) {
        PlayUiSoundEffect(3);
        SetView(3);
    }
    if (Clicked(this, 5901)) {
        PlayUiSoundEffect(3);
        SetView(4);
    }
    // Shown in no view, as 5800.
    if (Clicked(this, 4100)) {
        Close();
        PlayUiSoundEffect(3);
        if (CMyUnionExercisesPage* p = pPages ? pPages->GetMyUnionExercisesPage() : nullptr) {
            p->Open();
        }
    }
    if (Clicked(this, 5902)) {
        PlayUiSoundEffect(3);
        Close();
        if (CGameUnionListPage* p = pPages ? pPages->GetGameUnionListPage() : nullptr) {
            p->Open();
        }
    }
    // The index i goes to OpenBattle, so 8001 asks for battle 1. View 3 shows 8001 and 8002 but
    // not 8000.
    for (int i = 0; i < 3; ++i) {
        if (Clicked(this, 8000u + static_cast<unsigned>(i))) {
            unionpages::OpenBattle(this, pPages, i, 2);
        }
    }
    if (m_nView == 1 || m_nView == 2) {
        if (Clicked(this, 6300)) {
            unionpages::TurnPage(this, m_dwCurPage, m_dwPageCount, -1, m_nView == 1);
        }
        if (Clicked(this, 6302)) {
            unionpages::TurnPage(this, m_dwCurPage, m_dwPageCount, 1, m_nView == 1);
        }
    }
    if (m_nView == 1) {
        unionpages::TapMemberRow(this, pPages, m_vMemberList, m_dwSelectMember, false);
    }
}

// ---- Frame ----

void CMyTrainUnionInfoPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Runs before anything is drawn, so the time left is current in the same frame.
    FreshTrainLastTime();
    BackgroundRender();
    vx::ui::Dialog::Render();
    unionpages::RenderFrames(this, m_look);
    if (m_nView == 2) {
        RenderRecordInfo();
    } else if (m_nView == 1) {
        RenderMemberInfo();
    }
    CMyGameUnionInfoPage::RenderTabMarks(this, m_nView);
    DrawControl();
    // Drawn again after DrawControl so that they lie over the list and controls painted before.
    // 3000 is not among the controls FreshPageShow hides and is drawn in each view; the other two
    // only while visible.
    for (unsigned int nID : {3000u, 3001u, 3003u}) {
        vx::ui::Window* w = GetControl(nID);
        if (w && (nID == 3000 || w->IsVisible())) w->Render();
    }
    if (m_nView == 1 || m_nView == 2) {
        if (vx::ui::Window* w = GetControl(6000)) w->Render();
    } else if (m_nView == 0) {
        RenderInfoPageInfo();
        if (vx::ui::Window* w = GetControl(5800)) w->Render();
    }
    if (m_bUnionType && m_nView == 0) {
        m_btnAnim.dwCurTime += vx::time::GetTimeElapse();
        const RECTF rc = hud::Rect(this, 5902);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_btnAnim,
                                                          0xFFFFFFFFu);
    }
}

void CMyTrainUnionInfoPage::BackgroundRender()
{
    hud::Halves(m_look.hTextures[0], m_look.hTextures[1]);
    char sz[3][32];
    hud::ResourceBar(this, m_pFont, 10000, gm::GetMainPlayer(), sz);
    m_bar.Render(this, m_pFont);
}

void CMyTrainUnionInfoPage::RenderMemberInfo()
{
    unionpages::RenderListFrame(this, m_look);
    CPlayer* pMain = gm::GetMainPlayer();
    if (!m_vMemberList.empty() && m_pFont) {
        const float fHalf = static_cast<float>(m_pFont->GetFontSize()) / 2.0f;
        const float fCols[5] = {CentreX(hud::Rect(this, 6100)), CentreX(hud::Rect(this, 6101)),
                                CentreX(hud::Rect(this, 6102)), CentreX(hud::Rect(this, 6104)),
                                CentreX(hud::Rect(this, 6105))};
        // Page 3 with 8 rows starts at index 16 and draws members 16 to 23. Page 0 is treated like
        // page 1, which avoids an unsigned wrap below zero.
        const size_t nFirst = static_cast<size_t>(m_dwCurPage > 0 ? m_dwCurPage - 1 : 0) * kRows;
        for (size_t i = nFirst, r = 0; i < m_vMemberList.size() && r < static_cast<size_t>(kRows); ++i, ++r) {
            const Member& m = m_vMemberList[i];
            vx::ui::Window* pRow = GetControl(kTrainRow0 + static_cast<unsigned>(r));
            if (!pRow) continue;
            const RECTF rc = hud::Rect(pRow);
            uint32_t dwColor = m.bOnline ? kTrainBlack : kTrainOffline;
            // Comes after the online colour, so the player's own row keeps its colour in either
            // state.
            if (pMain && m.dwRoleID == pMain->GetID()) dwColor = kTrainOwnRow;
            // Id 0 stands for no selection, so a member with id 0 is never highlighted.
            if (m.dwRoleID == m_dwSelectMember && m_dwSelectMember != 0) {
                m_colorAnim.Calculate(vx::time::GetCurTime());
                hud::Frame(0, m_look.wStaticNormal12, rc, m_colorAnim.GetColor());
            }
            const float y = (rc.top + rc.bottom) / 2.0f - fHalf;
            const char* texts[5] = {m.strName.c_str(), m.strPowerText.c_str(), m.strLevelText.c_str(),
                                    m.strSceneText.c_str(), m.strValue56Text.c_str()};
            unionpages::RenderCentred(m_pFont, fCols, texts, 5, y, dwColor);
            // The row window carries the role id of the member drawn in it, which ties a row on
            // screen to a list entry after paging or sorting.
            hud::SetText(pRow, m.strRoleIDText.c_str());
        }
    }
    CMyGameUnionInfoPage::RenderRowLines(this);
}

void CMyTrainUnionInfoPage::RenderRecordInfo()
{
    unionpages::RenderListFrame(this, m_look);
    // Records are drawn whether or not the member list has arrived.
    if (m_vRecord.empty() || !m_pFont) {
        return;
    }
    unionpages::RenderRecords(this, m_pFont, m_vRecord, m_dwCurPage, kTrainBlack, kTrainBlack);
    CMyGameUnionInfoPage::RenderRowLines(this);
}

void CMyTrainUnionInfoPage::RenderInfoPageInfo()
{
    // Each line takes its left edge and width from 5000 and only its height on the page from its
    // own control, so all five line up.
    const RECTF name = hud::Rect(this, 5000);
    for (unsigned int nID : {5000u, 5101u, 5201u, 5301u, 5401u}) {
        const RECTF rc = hud::Rect(this, nID);
        vx::graphics::RenderSolidQuad(name.left, rc.top - 2.0f, hud::Width(name), 2.0f, kTrainLine);
    }
}

// ---- Touches ----

bool CMyTrainUnionInfoPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The dialog handles the touch first and its result is what the caller gets. The side bar only
    // follows along, and all three touch methods hand it the same m_nTouchID.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    CMyGameUnionInfoPage::BarTouchBegan(this, m_bar, m_nTouchID, pTouch);
    return bResult;
}

bool CMyTrainUnionInfoPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    CMyGameUnionInfoPage::BarTouchMoved(this, m_bar, m_nTouchID, pTouch);
    return bResult;
}

bool CMyTrainUnionInfoPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    CMyGameUnionInfoPage::BarTouchEnded(m_bar, m_nTouchID, pTouch);
    return bResult;
}
