/*
 * Runs the ranking page: it asks the server for several ranking lists, collects the replies and
 * draws the list of the open tab. Open prepares the tabs and sends the requests; TrueOpen shows
 * the page. Incoming rows gather in m_vecRows, and GetData copies those of one list, sorted by
 * rank, into m_vecShow, while unions have their own m_vecUnionShow. The open tab plus one is the
 * list number, except that tab 5 switches between lists 6 and 7. Touch handlers only record drags,
 * presses and tab clicks; Render applies the glide, clamps the scroll offset and lets RenderTabs
 * act on a click.
 */
#include "interface/arena/TheChartsPage.h"

#include <algorithm>
#include <cmath>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PageText.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

#pragma pack(push, 1)
// The command structs are sent as raw bytes, so they are packed to one byte and their field order
// is the wire layout. The command head takes 2 bytes here: 2 + 4 + 546 gives the 552 asserted
// below.
struct ChartsZeroCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint8_t byZero[546];
};
// Carries a single number; ChartsSendInt fills it for commands 1/200, 1/59 and 1/151.
struct ChartsIntCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    int32_t nValue;
};
// Unlike ChartsIntCmd it has a sub-ID before the value, which makes it 14 bytes instead of 10.
struct ChartsSubCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubID;
    int32_t nValue;
};
// Asks for one player's details by role ID and name. The sizes add up as 2 + 4 + 4 + 4 + 8 + 32 +
// 4 = 58 bytes.
struct ChartsDetailsCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwZero;
    uint32_t dwRoleID;
    uint8_t byZero[8];
    char szName[32];
    uint32_t dwMore;
};
#pragma pack(pop)
static_assert(sizeof(ChartsZeroCmd) == 552, "union-info query is 552 bytes");
static_assert(sizeof(ChartsIntCmd) == 10, "ranking request is 10 bytes");
static_assert(sizeof(ChartsSubCmd) == 14, "ladder list request is 14 bytes");
static_assert(sizeof(ChartsDetailsCmd) == 58, "player-details query is 58 bytes");

// Used for rows whose name equals the main player's name; the other rows use the text colour.
constexpr uint32_t kChartsOwnColour = 0xff682828;
constexpr uint32_t kChartsTextColour = 0xff000000;

// Takes the whole command by reference so that sizeof covers the full struct and not just its
// head. The head has to stay the first member, because its address is passed as the start of the
// bytes to send.
template <class T>
void ChartsSend(T& cmd)
{
    gm::SendMsgToServer(&cmd.head, static_cast<int>(sizeof(cmd)));
}

// Sends command 1/byParam with one number. bLogValue changes only the console line; the number is
// sent either way.
void ChartsSendInt(uint8_t byParam, int32_t nValue, bool bLogValue)
{
    ChartsIntCmd cmd;
    Cmd::InitCommand(cmd, 1, byParam);
    cmd.nValue = nValue;
    if (bLogValue) {
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,ntype:%d]\n", 1, byParam, nValue);
    } else {
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, byParam);
    }
    ChartsSend(cmd);
}

// Accepts null, so callers can pass GetControl straight in even when the layout lacks the control.
void ChartsShow(vx::ui::Window* w, bool bShow)
{
    if (w) {
        w->ShowWindow(bShow);
    }
}

// Maps 1-4 to texts 10178-10181, for example 3 to 10180. Any other number falls back to 10178, the
// text of 1.
int ChartsOccText(int nOcc)
{
    return nOcc >= 1 && nOcc <= 4 ? 10177 + nOcc : 10178;
}

// The language name of a dan (the advance table's "nameid", stored as a float).
const char* ChartsDanName(int nDan)
{
    // Without the table, text 0 is asked for instead of reading a row.
    const zConfigTable* p = GetAdvanceTable();
    return hud::Text(p ? static_cast<int>(p->cellToFloat(static_cast<uint32_t>(nDan), "nameid")) : 0);
}

// Drawing inside a clip rectangle is relative to its corner.
RECTF ChartsLocal(RECTF rc, const RECTF& rcClip)
{
    return hud::Moved(rc, -rcClip.left, -rcClip.top);
}

// Both ends of the range count as robots. Such rows show dashes in list 10, and tapping them sends
// no details query.
bool ChartsRobot(int32_t nID)
{
    return nID >= CTheChartsPage::kRobotFirst && nID <= CTheChartsPage::kRobotLast;
}

}  // namespace

bool CTheChartsPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // The bar serves as a display of the position: touches move m_fScroll, and Render copies the
    // offset to the bar. It therefore starts empty, disabled and hidden until SetScrollBar finds
    // more rows than fit.
    if (vx::ui::Window* w = GetControl(1009)) {
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(w)) {
            pBar->SetPos(0);
            pBar->SetMaxPos(0);
        }
        w->Enable(false);
        w->ShowWindow(false);
        w->ModifyStyle(0x2000, 0);
    }
    ChartsShow(GetControl(2006), false);
    ChartsShow(GetControl(2007), false);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return bLoaded;
}

// Puts scrolling, taps, the pressed row and the arena flag back to their start values. Close runs
// it too, so a caller that still needs m_bGoTheArena must read it before closing.
void CTheChartsPage::Init()
{
    m_dwLastTap = 0;
    m_dwNextTap = 0;
    m_bArenaToggle = true;
    m_bGoTheArena = false;
    m_nTouchID = -1;
    m_fScroll = 0.0f;
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
        pBar->SetPos(0);
    }
    m_bDragging = false;
    m_fLastStep = 0.0f;
    m_nInertia = 0;
    m_fSpeed = 0.0f;
    m_nPressedRow = -1;
    // The own rows start at dan 1 and at the player's present level, each tagged with its
    // one-based list number. The list sizes go to 0, which makes the refresh code treat an own
    // rank as unlisted until SetShowSize supplies a size.
    if (CPlayer* pMain = gm::GetMainPlayer()) {
        std::fill(std::begin(m_nShowSize), std::end(m_nShowSize), 0);
        for (int i = 0; i < kOwnRows; ++i) {
            m_ownRow[i] = _CHARTS_();
            m_ownRow[i].nLevel = pMain->GetRoleLevel();
            m_ownRow[i].nLadderDan = 1;
            m_ownRow[i].nList = i + 1;
        }
    }
}

// Call this before Open, which reads the flag to choose between the arena view and the normal
// tabs. The flag lasts until Init clears it.
void CTheChartsPage::SetGOTheArena(bool bFlag)
{
    m_bGoTheArena = bFlag;
    m_nOpenTab = bFlag ? 5 : 0;
}

// Prepares the page and sends the requests but does not show it; TrueOpen does that. Nothing
// happens while the page is visible or when the VIP table is not available.
void CTheChartsPage::Open(int nKind)
{
    if (IsVisible() || !GetVipListTable()) {
        return;
    }
    // The index is the position in the strip, and the value is the tab kind that m_nOpenTab holds.
    // The first button is kind 2 and thus list 3; the second is kind 0 and list 1. Kind 5 has no
    // button and is reached through the arena flag.
    static const int kTabKinds[6] = {2, 0, 9, 4, 8, 1};
    static const int kTabTitles[6] = {10097, 10095, 30793, 10727, 10553, 10096};
    m_mapTabs.clear();
    for (int i = 0; i < 6; ++i) {
        m_mapTabs[i] = tagchapterInfo{kTabKinds[i], hud::Text(kTabTitles[i])};
    }
    m_fTabScroll = 0.0f;
    m_bTabDragged = false;
    m_fTabDownX = m_fTabDownY = 0.0f;
    m_fTabClickX = m_fTabClickY = 0.0f;
    // The strip scrolls only from eight tabs on. With the six set above, control 2101 stays hidden
    // and 1010 is shown in its place.
    const bool bTabBar = m_mapTabs.size() >= 8;
    ChartsShow(GetControl(2101), bTabBar);
    ChartsShow(GetControl(1010), !bTabBar);
    if (bTabBar) {
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(2101))) {
            // The distance between the first two tab controls is the pitch for all tabs. Since y
            // grows upwards, the upper control 2000 has the larger top and the pitch comes out
            // positive.
            const float fPitch = hud::Rect(this, 2000).top - hud::Rect(this, 2001).top;
            pBar->SetMaxPos(static_cast<int>(static_cast<float>(m_mapTabs.size()) * fPitch -
                                             hud::Height(hud::Rect(this, 2100))));
        }
    }
    // The arena view ignores nKind and opens on tab 5, with button 2007 for switching between
    // lists 6 and 7.
    if (m_bGoTheArena) {
        m_nOpenTab = 5;
        ChartsShow(GetControl(2007), true);
        hud::SetText(GetControl(2007), hud::Text(10354));
    } else {
        m_nOpenTab = nKind < 1 ? 0 : nKind;
        ChartsShow(GetControl(2007), false);
        hud::SetText(GetControl(3003), hud::Text(10110));
    }
    ShowHeads(m_bGoTheArena ? 5 : 0);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal", m_wStatic);
    vx::ui::Button::QueryStyleImageRectIndex(0, "ButtonNormal2", m_wButton2);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal12", m_wSelectedTab);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    // Rows and keys are cleared together: a key left behind would make AppendRow reject a row that
    // is no longer stored.
    m_vecRows.clear();
    m_setKeys.clear();
    m_vecShow.clear();
    // The union replies are this page's until a union page asks again.
    if (CInterface* t = gm::GetInterface()) {
        if (CMyGameUnionInfoPage* p = t->GetMyGameUnionInfoPage()) {
            p->m_bReady = false;
        }
        if (CMyTrainUnionInfoPage* p = t->GetMyTrainUnionInfoPage()) {
            p->m_bReady = false;
        }
    }
    SendRequests();
}

// Asks for everything the tabs need in one go, apart from the union list, which GetUnionData
// requests when tab 8 is refreshed. The player's own ladder rank needs a main player and is
// skipped without one.
void CTheChartsPage::SendRequests()
{
    ChartsZeroCmd unionInfo{};
    Cmd::InitCommand(unionInfo, 1, 149);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 149);
    ChartsSend(unionInfo);
    ChartsSendInt(200, 1, true);
    ChartsSendInt(200, 3, true);
    ChartsSubCmd ladder;
    Cmd::InitCommand(ladder, 1, 247);
    ladder.dwSubID = 294;
    ladder.nValue = 0;
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,ntype:%d]\n", 1, 247, 294);
    ChartsSend(ladder);
    ChartsSendInt(59, -1, false);
    if (CPlayer* pMain = gm::GetMainPlayer()) {
        pMain->SendMsgRequireMyLadderRank();
    }
}

// Refreshes the open tab on every call, but starts the popup and loads the backgrounds only if the
// page was hidden. Rows that arrived since Open are picked up by this refresh.
void CTheChartsPage::TrueOpen()
{
    FreShCurSelChapter();
    if (!IsVisible()) {
        PlayUiSoundEffect(1);
        m_bPageOpen = true;
        BeginPopup();
        // Handles still held from an earlier showing are released before they are overwritten,
        // otherwise those textures would leak. A handle of 0 means no texture.
        for (unsigned int& h : m_hBack) {
            if (h) {
                vx::graphics::DeleteTexture(h);
                h = 0;
            }
        }
        m_hBack[0] = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
        m_hBack[1] = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
    }
}

// Hides the page, resets its state and frees the rows and background textures.
void CTheChartsPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The popup is ended only if it is this page; another dialog may hold that place by now.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    Init();
    m_vecRows.clear();
    m_setKeys.clear();
    m_vecShow.clear();
    m_vecUnionShow.clear();
    for (unsigned int& h : m_hBack) {
        if (h) {
            vx::graphics::DeleteTexture(h);
            h = 0;
        }
    }
}

// Stores how many places a list shows. An own rank beyond this size is reported with text 10102
// instead of its number. Lists are numbered from 1, so list 6 uses slot 5; numbers outside the
// range are ignored.
void CTheChartsPage::SetShowSize(int nList, int nCount)
{
    if (nList >= 1 && nList <= kLists) {
        m_nShowSize[nList - 1] = nCount;
    }
}

// Two rows count as the same when all these fields match. The list number is part of the key, so
// one role can appear in several lists. Rank and name are not, so a row that differs only in those
// is taken as a repeat.
CTheChartsPage::RowKey CTheChartsPage::KeyOf(const _CHARTS_& r)
{
    return RowKey(r.nRoleID, r.nList, r.nLevel, r.nKind2, r.nKind3, r.nVipLevel, r.nOnlineHours, r.nLadderDan,
                  r.nLadderValue, r.nLadderPoints, r.nTrialFloor, r.nRowValue, r.nTrialExtra);
}

// Keeps the first copy of a row and drops repeats. The shown list does not change here: the row
// appears after the next SelectRows for its list.
void CTheChartsPage::AppendRow(const _CHARTS_& row)
{
    // Starts with fresh keys whenever there are no rows, so keys cannot outlast the rows they
    // stand for.
    if (m_vecRows.empty()) {
        m_setKeys.clear();
    }
    // A set of the compared fields finds a repeated row without a scan.
    if (m_setKeys.insert(KeyOf(row)).second) {
        m_vecRows.push_back(row);
    }
}

// Entry point for a received row. Both branches end in AppendRow, and list 10 merely takes the
// route through SetTianTiListInfo.
void CTheChartsPage::AllPlayerRefresh(_CHARTS_ row)
{
    if (row.nList == 10) {
        SetTianTiListInfo(row);
    } else {
        AppendRow(row);
    }
}

void CTheChartsPage::SetTianTiListInfo(const _CHARTS_& row)
{
    AppendRow(row);
}

// Shows the player's dan by name in caption 1007, falling back to dan 1 without a main player.
void CTheChartsPage::SetDanCaption()
{
    CPlayer* pMain = gm::GetMainPlayer();
    FormatCut(m_szText, sizeof(m_szText), hud::Text(10872), ChartsDanName(pMain ? pMain->GetFightLevel() : 1));
    hud::SetText(GetControl(1007), m_szText);
}

// Stores the player's own standing for one list. Only list 1, or list 6 in the arena view, also
// rebuilds the shown rows and the captions; values for other lists wait until their tab is
// refreshed.
void CTheChartsPage::PlayerOneselfRefresh(const _CHARTS_& row, int nList)
{
    if (nList < 1 || nList > kLists) {
        return;
    }
    _CHARTS_& own = m_ownRow[nList - 1];
    own.nRank = row.nRank;
    own.strName = row.strName;
    // Copies just the value its list ranks by, so the other fields of the own row keep what Init
    // set.
    switch (nList) {
    case 1: own.nLevel = row.nLevel; break;
    case 2: own.nKind2 = row.nKind2; break;
    case 3: own.nKind3 = row.nKind3; break;
    case 4: own.nOnlineHours = row.nOnlineHours; break;
    case 5: own.nTrialFloor = row.nTrialFloor; break;
    // Lists above 5 are ladder lists. The dan is held within 1-21, and the points become a running
    // total over the dans passed. With an advancepoint of 100, dan 3 and 40 points give 40 + 100 *
    // 2 = 240. The step comes from row 1 of the table and applies to all dans.
    default: {
        own.nLadderDan = std::max(1, std::min(21, row.nLadderDan));
        own.nLadderValue = row.nLadderValue;
        const zConfigTable* pAdvance = GetAdvanceTable();
        const int nStep = pAdvance ? pAdvance->cellToInt32(1u, "advancepoint") : 0;
        own.nLadderPoints = row.nLadderPoints + nStep * (own.nLadderDan - 1);
        break;
    }
    }
    if (m_bGoTheArena) {
        m_nOpenTab = 5;
    }
    // The own value is already stored at this point, so returning here skips only the display
    // work.
    if (nList != (m_bGoTheArena ? 6 : 1)) {
        return;
    }
    GetData();
    const int nSize = m_nShowSize[nList - 1];
    // A rank of 0 or less, or one beyond the list size, shows text 10102. With a size of 100, rank
    // 100 is still printed and 101 is not.
    if (own.nRank <= 0 || own.nRank > nSize) {
        hud::SetText(GetControl(1008), hud::Text(10102));
    } else {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10103), own.nRank);
        hud::SetText(GetControl(1008), m_szText);
    }
    CPlayer* pMain = gm::GetMainPlayer();
    if (m_bGoTheArena) {
        SetDanCaption();
    } else if (m_nOpenTab == 4) {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10692), pMain ? pMain->GetVarInt("T_MAXFLOOR") : 0);
        hud::SetText(GetControl(1007), m_szText);
    } else {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10104), own.nLevel);
        hud::SetText(GetControl(1007), m_szText);
    }
}

// Returns the highest level from 0 to 15 whose vipvalue does not exceed nValue. With thresholds 0,
// 10 and 50, a value of 20 passes the first two, stops at the third and gives level 1. The search
// ends at the first larger threshold, so the table has to rise from row to row.
int CTheChartsPage::ConversionVIPLevel(int nValue) const
{
    const zConfigTable* pVip = GetVipListTable();
    if (!pVip) {
        return 0;
    }
    int nLevel = 0;
    for (uint32_t v = 0; v <= 15; ++v) {
        if (static_cast<uint32_t>(nValue) < static_cast<uint32_t>(pVip->cellToInt32(v, "vipvalue"))) {
            break;
        }
        nLevel = static_cast<int>(v);
    }
    return nLevel;
}

// Cuts m_mapUnions down to kUnionsShown and copies the rest, in key order, to the list that is
// drawn. Entries are dropped from the end of the map, so the key decides which unions stay.
void CTheChartsPage::SortUnionList()
{
    while (m_mapUnions.size() > static_cast<size_t>(kUnionsShown)) {
        m_mapUnions.erase(std::prev(m_mapUnions.end()));
    }
    m_vecUnionShow.clear();
    for (const auto& entry : m_mapUnions) {
        m_vecUnionShow.push_back(entry.second);
    }
    SetScrollBar(static_cast<int>(m_vecUnionShow.size()));
}

void CTheChartsPage::SetScrollBar(int n)
{
    vx::ui::Window* pBar = GetControl(1009);
    if (n <= kViewRows) {
        ChartsShow(pBar, false);
        ChartsShow(GetControl(1011), true);
        return;
    }
    if (auto* p = dynamic_cast<vx::ui::Scrollbar*>(pBar)) {
        // The range is the share of rows out of view times the bar height. With 20 rows, 8 of them
        // visible, and a height of 400, it is 12 / 20 * 400 = 240. The early return above also
        // keeps n = 0 out of this division.
        p->SetMaxPos(static_cast<int>(static_cast<float>(n - kViewRows) / static_cast<float>(n) *
                                      hud::Height(hud::Rect(pBar))));
    }
    ChartsShow(pBar, true);
    ChartsShow(GetControl(1011), false);
}

// Copies one list out of m_vecRows, which stays untouched, so changing tabs needs no new request
// for rows already received.
void CTheChartsPage::SelectRows(int nList)
{
    m_vecShow.clear();
    for (const _CHARTS_& r : m_vecRows) {
        if (r.nList == nList) {
            m_vecShow.push_back(r);
        }
    }
    // A stable sort keeps rows of one rank in arrival order.
    std::stable_sort(m_vecShow.begin(), m_vecShow.end(),
                     [](const _CHARTS_& a, const _CHARTS_& b) { return a.nRank < b.nRank; });
    SetScrollBar(static_cast<int>(m_vecShow.size()));
}

// Turns the open tab into a list number: tab 0 gives list 1 and tab 9 gives list 10. Tab 5 gives
// list 6, or 7 while m_bArenaToggle is off.
void CTheChartsPage::GetData()
{
    int nList = m_nOpenTab + 1;
    if (m_nOpenTab == 5 && !m_bArenaToggle) {
        nList = 7;
    }
    SelectRows(nList);
}

// Clears the union list and asks for it again with command 1/151, at most once in 2000 ticks of
// the clock. A call that comes sooner returns at once and leaves the present list in place. A next
// time of 0 means that no request was made yet.
void CTheChartsPage::GetUnionData()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    if (m_dwNextUnionAsk != 0 && dwNow < m_dwNextUnionAsk) {
        return;
    }
    m_dwNextUnionAsk = dwNow + 2000;
    m_vecShow.clear();
    m_vecUnionShow.clear();
    m_mapUnions.clear();
    ChartsShow(GetControl(1009), false);
    ChartsShow(GetControl(1011), true);
    ChartsSendInt(151, 0, false);
}

// Returns the list to its top. The drag and the glide are stopped as well, because a glide left
// running would move the newly chosen list.
void CTheChartsPage::ResetScroll()
{
    m_fScroll = 0.0f;
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
        pBar->SetPos(0);
    }
    m_bDragging = false;
    m_fLastStep = 0.0f;
    m_nInertia = 0;
    m_fSpeed = 0.0f;
}

// Switches between three columns (3001-3003) and five (4000-4004) and sets their titles. The third
// title of the narrow layout follows the tab, so kind 2 takes text 10112.
void CTheChartsPage::ShowHeads(int nKind)
{
    // Indexed by tab kind. The empty rows belong to kinds with the narrow layout and are not read;
    // a new wide kind needs its row here as well as a place in bWide.
    static const int kHeads[10][5] = {
        {}, {}, {}, {}, {10101, 10109, 10743, 10489, 10728}, {10101, 10109, 10870, 10489, 10869}, {}, {},
        {10548, 10549, 10550, 10551, 10552}, {10101, 10109, 10110, 10743, 10489}};
    const bool bWide = nKind == 4 || nKind == 5 || nKind == 8 || nKind == 9;
    for (unsigned int id = 3001; id <= 3003; ++id) {
        ChartsShow(GetControl(id), !bWide);
    }
    for (unsigned int i = 0; i < 5; ++i) {
        ChartsShow(GetControl(4000 + i), bWide);
        if (bWide) {
            hud::SetText(GetControl(4000 + i), hud::Text(kHeads[nKind][i]));
        }
    }
    if (!bWide) {
        hud::SetText(GetControl(3003), hud::Text(10110 + nKind));
    }
}

// Rebuilds everything that depends on the open tab: scroll position, rows, headings, and the
// captions 1007 for the own value and 1008 for the own rank. The rows and headings are set even
// when there is no main player; the captions are then left alone.
void CTheChartsPage::FreShCurSelChapter()
{
    PlayUiSoundEffect(3);
    ResetScroll();
    if (m_nOpenTab == 8) {
        GetUnionData();
    } else {
        GetData();
    }
    ShowHeads(m_nOpenTab);
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    // Hidden first for all tabs; tab 5 shows it again below.
    ChartsShow(GetControl(2007), false);
    const bool bUnion = pMain->GetVarInt("UNION_TYPE") == 2;
    int v = 0;
    switch (m_nOpenTab) {
    case 0: v = pMain->GetRoleLevel(); break;
    case 1: v = static_cast<int>(pMain->GetMoney()); break;
    case 2: v = pMain->GetFightPowerValue(); break;
    // Whole hours with the rest cut off: 7199 gives 1 and 7200 gives 2.
    case 3: v = pMain->GetVarInt("Rank_Online_Time") / 3600; break;
    case 4: v = pMain->GetVarInt("T_MAXFLOOR"); break;
    case 5:
        v = m_ownRow[5].nRank;
        ChartsShow(GetControl(2007), true);
        hud::SetText(GetControl(2007), hud::Text(10354));
        break;
    case 8: v = bUnion ? pMain->GetUnionInfo().nClass : 0; break;
    case 9: v = pMain->GetCurLadderRank(); break;
    default: break;
    }
    // Tab 9 also runs through the last branch here, but its text in 1007 is replaced in the next
    // block.
    if (m_nOpenTab == 8) {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10554), v);
        hud::SetText(GetControl(1007), m_szText);
    } else if (m_nOpenTab == 5) {
        SetDanCaption();
    } else if (m_nOpenTab == 4) {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10692), pMain->GetVarInt("T_MAXFLOOR"));
        hud::SetText(GetControl(1007), m_szText);
    } else {
        FormatCut(m_szText, sizeof(m_szText), hud::Text(10104 + m_nOpenTab), v);
        hud::SetText(GetControl(1007), m_szText);
    }
    vx::ui::Window* pOwnRank = GetControl(1008);
    ChartsShow(pOwnRank, true);
    // This tab puts the rank itself into 1007 and hides 1008. Rank 100 is printed as a number,
    // while 101 and above get text 10102.
    if (m_nOpenTab == 9) {
        ChartsShow(pOwnRank, false);
        if (v < 101) {
            FormatCut(m_szText, sizeof(m_szText), hud::Text(10103), v);
        } else {
            // The text goes in as an argument, not as the format, so a percent sign in a language
            // text is copied and not interpreted.
            FormatCut(m_szText, sizeof(m_szText), "%s", hud::Text(10102));
        }
        hud::SetText(GetControl(1007), m_szText);
    } else if (m_nOpenTab == 8) {
        // Needs both a union and a rank other than 0; otherwise text 186006 is shown. Ranks up to
        // 20 are printed, and from 21 on text 10559 stands in.
        const int r = bUnion ? pMain->GetUnionInfo().nDegree : 0;
        if (pMain->GetUnionInfo().nUnionID != 0 && r != 0) {
            if (r < 21) {
                FormatCut(m_szText, sizeof(m_szText), hud::Text(10556), r);
            } else {
                FormatCut(m_szText, sizeof(m_szText), "%s", hud::Text(10559));
            }
        } else {
            FormatCut(m_szText, sizeof(m_szText), "%s", hud::Text(186006));
        }
        hud::SetText(pOwnRank, m_szText);
    } else {
        // Tabs past the own rows borrow row 0 to keep the index in range, and lists past kLists
        // get size 0, which leads to text 10102.
        const int nOwn = m_ownRow[m_nOpenTab < kOwnRows ? m_nOpenTab : 0].nRank;
        const int nList = m_nOpenTab + 1;
        const int nSize = nList <= kLists ? m_nShowSize[nList - 1] : 0;
        if (nOwn > 0 && nOwn <= nSize) {
            FormatCut(m_szText, sizeof(m_szText), hud::Text(10103), nOwn);
        } else {
            FormatCut(m_szText, sizeof(m_szText), "%s", hud::Text(10102));
        }
        hud::SetText(pOwnRank, m_szText);
    }
}

// Lets scrolling, touch and bar code work the same way for unions and players.
int CTheChartsPage::ShownCount() const
{
    return static_cast<int>(m_nOpenTab == 8 ? m_vecUnionShow.size() : m_vecShow.size());
}

// The height of the rows that do not fit, or 0 when all do. With 12 rows, 8 visible and a pitch of
// 50, the list can scroll by 200.
float CTheChartsPage::MaxScroll() const
{
    const int n = ShownCount();
    return n > kViewRows ? static_cast<float>(n) * kRowPitch - kRowPitch * kViewRows : 0.0f;
}

// Gives a row's rectangle in screen coordinates, starting from the template control 3006. Since y
// grows upwards, later rows lie lower and a larger offset lifts them. With a pitch of 50 and an
// offset of 120, row 2 sits 120 - 100 = 20 above the template position.
RECTF CTheChartsPage::RowBand(int nRow) const
{
    RECTF rc = hud::Rect(const_cast<CTheChartsPage*>(this), 3006);
    const float dy = m_fScroll - kRowPitch * static_cast<float>(nRow);
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

// Takes left and right from the column control and top and bottom from the row. The result is
// relative to area 3005, so it suits only drawing inside the clip that Render opens; hit tests use
// RowBand directly.
RECTF CTheChartsPage::Column(unsigned int nID, const RECTF& rcBand) const
{
    CTheChartsPage* self = const_cast<CTheChartsPage*>(this);
    const RECTF rc = hud::Rect(self, nID);
    RECTF out = rcBand;
    out.left = rc.left;
    out.right = rc.right;
    return ChartsLocal(out, hud::Rect(self, 3005));
}

void CTheChartsPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(2007))) {
        // Switches between lists 6 and 7, which use slots 5 and 6 of the own rows and sizes. The
        // scroll offset is reset first because it belonged to the other list.
        m_bArenaToggle = !m_bArenaToggle;
        ResetScroll();
        SelectRows(m_bArenaToggle ? 6 : 7);
        const _CHARTS_& own = m_ownRow[m_bArenaToggle ? 5 : 6];
        if (m_nShowSize[m_bArenaToggle ? 5 : 6] < own.nRank) {
            FormatCut(m_szText, sizeof(m_szText), "%s", hud::Text(10102));
        } else {
            FormatCut(m_szText, sizeof(m_szText), hud::Text(10103), own.nRank);
        }
        hud::SetText(GetControl(1008), m_szText);
        m_nOpenTab = 5;
        hud::SetText(GetControl(2007), hud::Text(m_bArenaToggle ? 10354 : 10353));
    }
    if (loginui::Clicked(GetControl(1004))) {
        m_nOpenTab = 0;
        m_bPageOpen = false;
        PlayUiSoundEffect(2);
        // Copied before Close, whose call to Init clears the flag; without the copy the arena page
        // would not open again.
        const bool bArena = m_bGoTheArena;
        Close();
        if (bArena) {
            if (CTheArenaDirectPage* p = gm::GetInterface() ? gm::GetInterface()->GetTheArenaDirectPage() : nullptr) {
                p->TrueOpen();
            }
        }
    }
}

void CTheChartsPage::BackgroundRender()
{
    hud::Halves(m_hBack[0], m_hBack[1]);
    hud::ResourceBar(this, m_pFont, 10000, gm::GetMainPlayer(), m_szCurrency);
}

// Draws the tab strip and carries out the click that TouchEnded stored. Buttons, the selected
// overlay and the titles are drawn in separate passes, since each kind of drawing has its own
// begin and end calls.
void CTheChartsPage::RenderTabs()
{
    const RECTF rcStrip = hud::Rect(this, 2100);
    const RECTF rc2000 = hud::Rect(this, 2000);
    const float fPitch = rc2000.top - hud::Rect(this, 2001).top;
    // The point (0, 0) stands for no click.
    const bool bClick = m_fTabClickX != 0.0f || m_fTabClickY != 0.0f;
    int nPicked = -1;
    vx::graphics::BeginClipRectRender(&rcStrip, 26);
    vx::ui::Button::DrawImageBegin(0);
    int i = 0;
    for (const auto& entry : m_mapTabs) {
        const RECTF rc = hud::Moved(rc2000, 0.0f, m_fTabScroll - fPitch * static_cast<float>(i));
        vx::ui::Button::DrawImage(ChartsLocal(rc, rcStrip), m_wButton2,
                                  entry.second.nKind == m_nOpenTab ? vx::ui::Button::BTN_PUSHED : vx::ui::Button::BTN_NORMAL,
                                  false, 0xFFFFFFFF);
        // The click is in screen coordinates, so it is tested against the unshifted rectangle,
        // while drawing uses the one relative to the strip.
        if (bClick && hud::Inside(rc, m_fTabClickX, m_fTabClickY)) {
            nPicked = entry.second.nKind;
        }
        ++i;
    }
    vx::ui::Button::DrawImageEnd();
    vx::ui::Static::DrawImageBegin(0);
    i = 0;
    for (const auto& entry : m_mapTabs) {
        if (entry.second.nKind == m_nOpenTab) {
            const RECTF rc = hud::Moved(rc2000, 0.0f, m_fTabScroll - fPitch * static_cast<float>(i));
            vx::ui::Static::DrawImage(ChartsLocal(rc, rcStrip), m_wSelectedTab, false, 0xFFFFFFFF);
        }
        ++i;
    }
    vx::ui::Static::DrawImageEnd();
    if (m_pFont) {
        m_pFont->BeginRenderText();
        i = 0;
        for (const auto& entry : m_mapTabs) {
            const RECTF rc = hud::Moved(rc2000, 0.0f, m_fTabScroll - fPitch * static_cast<float>(i));
            m_pFont->RenderText(ChartsLocal(rc, rcStrip), entry.second.strTitle.c_str(), 0xFFFFFFFF, 1.0f);
            ++i;
        }
        m_pFont->EndRenderText();
    }
    vx::graphics::EndClipRectRender();
    // The click is used up here, so the next frame does not act on it again.
    m_fTabClickX = m_fTabClickY = 0.0f;
    // The switch waits until the loops and the clip are finished. Picking the tab that is already
    // open does nothing, so it neither resets the scroll position nor asks for unions again.
    if (nPicked >= 0 && nPicked != m_nOpenTab) {
        m_nOpenTab = nPicked;
        FreShCurSelChapter();
    }
}

// Draws from back to front: background, frames, controls, tab strip, then the clipped rows. Scroll
// movement is also applied here, once per frame.
void CTheChartsPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    BackgroundRender();
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1000), m_wGroupBox, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImage(hud::Rect(this, 3004), m_wStatic1, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImageEnd();
    hud::Icon(0, 189, hud::Rect(this, 1001));
    hud::Icon(12, 12, hud::Rect(this, 1002));
    DrawControl();
    const int n = ShownCount();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Window* pTrack = GetControl(1010);
    if (pTrack && pTrack->IsVisible()) {
        vx::ui::Static::DrawImage(hud::Rect(pTrack), m_wScrollbar, false, 0xFFFFFFFF);
    }
    if (n <= kViewRows) {
        vx::ui::Static::DrawImage(hud::Rect(this, 1011), m_wScrollbar, false, 0xFFFFFFFF);
    }
    vx::ui::Static::DrawImageEnd();
    DrawForeground();
    // A tab picked while drawing the strip changes the list.
    RenderTabs();
    // The count is taken again because RenderTabs may have changed the list. More rows than fit
    // also means that fMax is above 0, so the division for the bar position holds.
    if (ShownCount() > kViewRows) {
        // The step shrinks with the counter, so the glide slows to a stop. Starting from 90, the
        // frames move by 89, 88 and so on down to 0 times m_fSpeed, 4005 times the speed in total.
        if (m_nInertia > 0) {
            --m_nInertia;
            m_fScroll += static_cast<float>(m_nInertia) * m_fSpeed;
        }
        const float fMax = MaxScroll();
        m_fScroll = std::max(0.0f, std::min(fMax, m_fScroll));
        if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1009))) {
            pBar->SetPos(static_cast<int>(m_fScroll / fMax * pBar->m_fTrackLength));
        }
    }
    const RECTF rcArea = hud::Rect(this, 3005);
    // Worked out after the clamp. With a pitch of 50, an offset of 120 gives row 2, whose upper
    // part is already cut off.
    const int nFirst = static_cast<int>(m_fScroll / kRowPitch);
    vx::graphics::BeginClipRectRender(&rcArea, 26);
    if (m_nOpenTab == 8) {
        UnionListOutput(nFirst);
    } else {
        ChartsNewsOutput(nFirst);
    }
    vx::graphics::EndClipRectRender();
}

// Draws an icon for ranks 1-3, with glyphs 'A' to 'C', and the number for all others. The caller
// must have text rendering open: it is closed around the icon and opened again, so it is open on
// return in both cases.
void CTheChartsPage::RankCell(const RECTF& rc, int nRank, uint32_t dwColor)
{
    if (nRank >= 1 && nRank <= 3) {
        const float cx = (rc.left + rc.right) / 2.0f, cy = (rc.top + rc.bottom) / 2.0f;
        // The sides are given in the order left, right, top, bottom; this makes a box 32 wide and
        // 24 high around the cell's centre.
        const RECTF icon{cx - 16.0f, cx + 16.0f, cy - 12.0f, cy + 12.0f};
        m_pFont->EndRenderText();
        hud::Icon(5, static_cast<unsigned int>('A' + nRank - 1), icon);
        m_pFont->BeginRenderText();
        return;
    }
    char sz[16];
    vx::format::Format(sz, sizeof(sz), "%d", nRank);
    m_pFont->RenderText(rc, sz, dwColor, 1.0f);
}

// Draws the player rows from nFirst on. Each row's nList decides the columns and values, so the
// rows in m_vecShow bring their own layout.
void CTheChartsPage::ChartsNewsOutput(int nFirst)
{
    if (!m_pFont) {
        return;
    }
    CPlayer* pMain = gm::GetMainPlayer();
    const char* pszMe = pMain ? pMain->GetName() : "";
    const int n = static_cast<int>(m_vecShow.size());
    char sz[32];
    // One row more than fits is drawn, because a partly scrolled list shows a piece of a row at
    // both ends. The clip cuts off the rest.
    for (int i = nFirst; i < n && i < nFirst + kViewRows + 1; ++i) {
        const _CHARTS_& r = m_vecShow[static_cast<size_t>(i)];
        const RECTF band = RowBand(i);
        // The frame of the pressed row comes before the text batch starts, so the text lies on top
        // of it.
        if (i == m_nPressedRow) {
            hud::Frame(0, m_wStatic, ChartsLocal(band, hud::Rect(this, 3005)));
        }
        const uint32_t c = r.strName == pszMe ? kChartsOwnColour : kChartsTextColour;
        m_pFont->BeginRenderText();
        // Lists from 5 on use the five wide columns, matching the tabs for which ShowHeads shows
        // them.
        const bool bWide = r.nList >= 5;
        RankCell(Column(bWide ? 4000 : 3001, band), r.nRank, c);
        if (r.nList == 10) {
            // Robots keep their rank, but name, level and the other two cells show dashes.
            if (ChartsRobot(r.nRoleID)) {
                for (unsigned int id = 4001; id <= 4004; ++id) {
                    m_pFont->RenderText(Column(id, band), "--", c, 1.0f);
                }
            } else {
                m_pFont->RenderText(Column(4001, band), r.strName.c_str(), c, 1.0f);
                vx::format::Format(sz, sizeof(sz), "%d", r.nLevel);
                m_pFont->RenderText(Column(4002, band), sz, c, 1.0f);
                m_pFont->RenderText(Column(4003, band), hud::Text(ChartsOccText(r.nRowValue)), c, 1.0f);
                vx::format::Format(sz, sizeof(sz), "%d", r.nTrialExtra);
                m_pFont->RenderText(Column(4004, band), sz, c, 1.0f);
            }
        } else if (r.nList == 5) {
            m_pFont->RenderText(Column(4001, band), r.strName.c_str(), c, 1.0f);
            m_pFont->RenderText(Column(4002, band), hud::Text(ChartsOccText(r.nRowValue)), c, 1.0f);
            vx::format::Format(sz, sizeof(sz), "%d", r.nTrialExtra);
            m_pFont->RenderText(Column(4003, band), sz, c, 1.0f);
            vx::format::Format(sz, sizeof(sz), "%d", r.nTrialFloor);
            m_pFont->RenderText(Column(4004, band), sz, c, 1.0f);
        } else if (r.nList == 6 || r.nList == 7) {
            m_pFont->RenderText(Column(4001, band), r.strName.c_str(), c, 1.0f);
            m_pFont->RenderText(Column(4002, band), ChartsDanName(r.nLadderDan), c, 1.0f);
            vx::format::Format(sz, sizeof(sz), "%d", r.nLadderValue);
            m_pFont->RenderText(Column(4003, band), sz, c, 1.0f);
            vx::format::Format(sz, sizeof(sz), "%d", r.nLadderPoints);
            m_pFont->RenderText(Column(4004, band), sz, c, 1.0f);
        } else {
            m_pFont->RenderText(Column(3002, band), r.strName.c_str(), c, 1.0f);
            // Lists 1-4 share one value column. The open tab picks the value, and the level is
            // used unless tab 1, 2 or 3 is open.
            int v = r.nLevel;
            switch (m_nOpenTab) {
            case 1: v = r.nKind2; break;
            case 2: v = r.nKind3; break;
            case 3: v = r.nOnlineHours; break;
            default: break;
            }
            vx::format::Format(sz, sizeof(sz), "%d", v);
            m_pFont->RenderText(Column(3003, band), sz, c, 1.0f);
        }
        m_pFont->EndRenderText();
    }
}

// Draws the union rows with the same bands and wide columns as the players. There is no pressed
// frame, as TouchBegan does not press rows on tab 8.
void CTheChartsPage::UnionListOutput(int nFirst)
{
    if (!m_pFont) {
        return;
    }
    const int n = static_cast<int>(m_vecUnionShow.size());
    char sz[32];
    for (int i = nFirst; i < n && i < nFirst + kViewRows + 1; ++i) {
        const _UNIONS_& u = m_vecUnionShow[static_cast<size_t>(i)];
        const RECTF band = RowBand(i);
        m_pFont->BeginRenderText();
        RankCell(Column(4000, band), u.nRank, kChartsTextColour);
        m_pFont->RenderText(Column(4001, band), u.strName.c_str(), kChartsTextColour, 1.0f);
        m_pFont->RenderText(Column(4002, band), u.strLeader.c_str(), kChartsTextColour, 1.0f);
        vx::format::Format(sz, sizeof(sz), "%d", u.nValue[0]);
        m_pFont->RenderText(Column(4003, band), sz, kChartsTextColour, 1.0f);
        vx::format::Format(sz, sizeof(sz), "%d", u.nValue[3]);
        m_pFont->RenderText(Column(4004, band), sz, kChartsTextColour, 1.0f);
        m_pFont->EndRenderText();
    }
}

// Keeps the strip's offset between 0 and the height of the tabs that do not fit. While bar 2101 is
// hidden the strip is pinned at 0, whatever TouchMoved added.
void CTheChartsPage::CheckLeftScrollUpDownPos()
{
    vx::ui::Window* pBar = GetControl(2101);
    if (!pBar || !pBar->IsVisible()) {
        m_fTabScroll = 0.0f;
        return;
    }
    const float fPitch = hud::Rect(this, 2000).top - hud::Rect(this, 2001).top;
    const float fMax = static_cast<float>(m_mapTabs.size()) * fPitch - hud::Height(hud::Rect(this, 2100));
    m_fTabScroll = std::max(0.0f, std::min(fMax, m_fTabScroll));
    if (m_mapTabs.size() >= 8) {
        if (auto* p = dynamic_cast<vx::ui::Scrollbar*>(pBar)) {
            p->SetPos(static_cast<int>(m_fTabScroll));
        }
    }
}

// Starts whatever the touch may become: a list drag, a tab click or drag, or a row press. A touch
// in the list can be both a drag and a press until it moves too far.
bool CTheChartsPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_bDragging = false;
    m_fLastX = pt.x;
    m_fLastY = pt.y;
    if (hud::Inside(hud::Rect(this, 3005), pt.x, pt.y)) {
        m_fDownX = pt.x;
        m_fDownY = pt.y;
        if (ShownCount() > kViewRows) {
            // A list that scrolls follows a single touch. If this one is not taken, the rest is
            // skipped, so it cannot press a row.
            if (!loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
                return true;
            }
            m_bDragging = true;
            // Touching the list stops a running glide.
            m_nInertia = 0;
            m_fSpeed = 0.0f;
        }
    }
    if (hud::Inside(hud::Rect(this, 2100), pt.x, pt.y)) {
        m_fTabDownX = pt.x;
        m_fTabDownY = pt.y;
        m_fTabClickX = m_fTabClickY = 0.0f;
        m_bTabDragged = false;
    }
    // A touch on one of these controls belongs to the control and does not press a row.
    for (unsigned int id = 2000; id <= 2007; ++id) {
        if (hud::Inside(hud::Rect(this, id), pt.x, pt.y)) {
            return bResult;
        }
    }
    if (m_nOpenTab == 8) {
        return bResult;
    }
    const RECTF rcRow = hud::Rect(this, 3006);
    const int nFirst = static_cast<int>(m_fScroll / kRowPitch);
    const int n = static_cast<int>(m_vecShow.size());
    for (int i = nFirst; i < n && i < nFirst + kViewRows + 1; ++i) {
        const RECTF band = RowBand(i);
        // The area is tested besides the band because the first and last rows may reach past the
        // clip; only their visible part can be pressed.
        if (pt.x >= rcRow.left && pt.x <= rcRow.right && hud::Inside(band, pt.x, pt.y) &&
            hud::Inside(hud::Rect(this, 3005), pt.x, pt.y)) {
            m_nPressedRow = i;
            m_fDownX = pt.x;
            m_fDownY = pt.y;
            break;
        }
    }
    return bResult;
}

// Moves the strip or the list by the distance since the last event, so m_fLastY is updated only
// after both have used it.
bool CTheChartsPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Leaving the strip clears the start point, which ends the tab drag and rules out a click for
    // this touch.
    if (!hud::Inside(hud::Rect(this, 2100), pt.x, pt.y)) {
        m_fTabDownX = m_fTabDownY = 0.0f;
    } else if (m_fTabDownX > 0.0f && m_fTabDownY > 0.0f) {
        // The strip starts to follow after 30 units and then keeps following, even if the finger
        // comes back. Pressed at y 200, it stays still at 175 and starts to move at 170.
        if (m_bTabDragged || std::abs(pt.y - m_fTabDownY) >= 30.0f) {
            m_bTabDragged = true;
            m_fTabScroll += pt.y - m_fLastY;
        }
    }
    CheckLeftScrollUpDownPos();
    if (ShownCount() > kViewRows && m_bDragging && pTouch->getID() == m_nTouchID) {
        m_fLastStep = pt.y - m_fLastY;
        m_fScroll += m_fLastStep;
    }
    m_fLastX = pt.x;
    m_fLastY = pt.y;
    // Gives up the press once the finger has moved too far or left the row. The row's band already
    // includes the scrolling done above.
    if (m_nPressedRow >= 0 && (loginui::MovedFar(m_fDownX, m_fDownY, pt.x, pt.y) ||
                               !hud::Inside(RowBand(m_nPressedRow), pt.x, pt.y))) {
        m_nPressedRow = -1;
    }
    return bResult;
}

// Asks for a player's details with command 1/101. The braces zero the fields not set here, and the
// name is cut to fit its 32 bytes.
void CTheChartsPage::SendDetails(const _CHARTS_& row)
{
    ChartsDetailsCmd cmd{};
    Cmd::InitCommand(cmd, 1, 101);
    cmd.dwRoleID = static_cast<uint32_t>(row.nRoleID);
    CopyTextCut(cmd.szName, sizeof(cmd.szName), row.strName.c_str());
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 101, 0);
    ChartsSend(cmd);
}

// Finishes the touch: it stores a tab click for RenderTabs, asks for the pressed player's details
// and starts the glide.
bool CTheChartsPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 2100), pt.x, pt.y)) {
        // A drag of the strip is not a click. For a click the point where the finger went down
        // counts, not where it was lifted.
        if (m_fTabDownX > 0.0f && m_fTabDownY > 0.0f && !m_bTabDragged) {
            m_fTabClickX = m_fTabDownX;
            m_fTabClickY = m_fTabDownY;
        } else {
            m_fTabClickX = m_fTabClickY = 0.0f;
        }
    }
    m_fTabDownX = m_fTabDownY = 0.0f;
    const bool bFollowed = pTouch->getID() == m_nTouchID;
    if (bFollowed) {
        m_nTouchID = -1;
    }
    // The list may have been rebuilt since the press, so the index is checked against its present
    // size.
    if (m_nPressedRow >= 0 && m_nPressedRow < static_cast<int>(m_vecShow.size())) {
        const _CHARTS_& row = m_vecShow[static_cast<size_t>(m_nPressedRow)];
        const bool bTap = !loginui::MovedFar(m_fDownX, m_fDownY, pt.x, pt.y);
        vx::ui::Dialog* pInfo = gm::GetInterface() ? gm::GetInterface()->GetPage(65) : nullptr;
        const uint32_t dwNow = vx::time::GetCurTime();
        // A tap is ignored while page 65 is open or within 2000 ticks of the last tap that sent a
        // query, which prevents repeated requests.
        if (bTap && ((pInfo && pInfo->IsVisible()) || (m_dwNextTap != 0 && dwNow < m_dwNextTap))) {
            bResult = false;
        } else if (!ChartsRobot(row.nRoleID)) {
            SendDetails(row);
            if (bTap) {
                m_dwLastTap = dwNow;
                m_dwNextTap = dwNow + 2000;
            }
        }
    }
    m_nPressedRow = -1;
    // Only a last step of more than 1 unit either way starts a glide. A step of 10 gives a speed
    // of 10 * 4 / 8100 * 2.5, about 0.0123, so the list runs on by about 49 units unless it
    // reaches an end.
    if (m_bDragging && ShownCount() > kViewRows && (m_fLastStep > 1.0f || m_fLastStep < -1.0f)) {
        m_nInertia = 90;
        m_fSpeed = m_fLastStep * 4.0f / 8100.0f * 2.5f;
    }
    m_bDragging = false;
    return bResult;
}
