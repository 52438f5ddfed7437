// The union list page.
//
// Index: ordering · collecting · selection · checks · open and close · input · drawing

#include "interface/social/GameUnionListPage.h"

#include <cstring>
#include <iterator>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "interface/social/CreateGameUnionPage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

// Both requests go out with byCmd 1 and are told apart by this byParam value alone.
constexpr uint8_t kUnionListParam = 151;
constexpr uint8_t kUnionJoinParam = 152;

#pragma pack(push, 1)
// Packed to one byte, so the layout is exactly what is sent: six bytes of head plus this field
// make the ten checked below. dwReserved is sent as zero, because the request is
// value-initialised.
struct stUnionListCmd {
    Cmd::t_GameCmd head;
    uint32_t dwReserved;
};
// Six bytes of head and two ids of four bytes make fourteen. A new field changes the size the
// server receives and trips the assertion.
struct stUnionJoinCmd {
    Cmd::t_GameCmd head;
    uint32_t dwUnionID;
    uint32_t dwRoleID;
};
#pragma pack(pop)
static_assert(sizeof(stUnionListCmd) == 10, "list request is 10 bytes");
static_assert(sizeof(stUnionJoinCmd) == 14, "join request is 14 bytes");

// Row i of the visible page is control 4200 + i, for i from 0 to kRows - 1. Clearing, clicking and
// drawing all rely on these ids being consecutive.
const unsigned int kUnionRowFirstID = 4200;
const char* const kUnionNoticeColour = "#00ccff";

// May give null, so callers check the result.
CGameUnionListPage* UnionListPage() { return pages::Get(&CInterface::GetGameUnionListPage); }

std::string UnionNumberText(uint32_t n)
{
    char sz[16];
    vx::format::Format(sz, sizeof(sz), "%d", static_cast<int>(n));
    return sz;
}

// ---- Ordering ----

// Each comparison decides on its own field and hands a tie to the next.
bool sortunionlistbycreatetime(const CGameUnionListPage::tagUnionDetelInfo& a,
                               const CGameUnionListPage::tagUnionDetelInfo& b)
{
    // The older union comes first. Equal times fall through to the name, in descending order, so
    // "b" stands before "a". Two equal unions give false both ways, which list::sort needs from
    // its comparison.
    if (a.createTime != b.createTime) {
        return a.createTime < b.createTime;
    }
    return a.name > b.name;
}

bool sortunionlistbylevel(const CGameUnionListPage::tagUnionDetelInfo& a, const CGameUnionListPage::tagUnionDetelInfo& b)
{
    return a.level != b.level ? a.level > b.level : sortunionlistbycreatetime(a, b);
}

bool sortunionlistbypeoplenum(const CGameUnionListPage::tagUnionDetelInfo& a,
                              const CGameUnionListPage::tagUnionDetelInfo& b)
{
    return a.memberCount != b.memberCount ? a.memberCount > b.memberCount : sortunionlistbylevel(a, b);
}

// Head of the chain: power, then member count, then level, then creation time, then name. Two
// unions of power 5000 with 30 and 28 members are settled by the member count, and the one with 30
// comes first.
bool sortuinonlistbypower(const CGameUnionListPage::tagUnionDetelInfo& a, const CGameUnionListPage::tagUnionDetelInfo& b)
{
    return a.power != b.power ? a.power > b.power : sortunionlistbypeoplenum(a, b);
}

}  // namespace

CGameUnionListPage::~CGameUnionListPage()
{
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
}

// ---- Collecting ----

void CGameUnionListPage::SetUnionListInfo(tagUnionDetelInfo info)
{
    // Called once per union. The list already shown is dropped here, and the new unions wait in
    // m_listTemp until SortUnionList moves them into the map, so the rows stay empty in between.
    if (!m_mapUnion.empty()) {
        m_mapUnion.clear();
    }
    // The number is appended, here and for the other texts below, so anything the caller already
    // put in the field stays in front of it.
    info.powerText += UnionNumberText(info.power);
    // Without the union table the union is not collected at all.
    if (!GetUnionInfoTable()) {
        return;
    }
    const zConfigTable* pHall = GetUnionBuildingUpgrade();
    // Without the building table every union shows "n/0" and counts as full,
    // as the server's own tables would have it.
    const uint32_t dwMax = pHall ? pHall->cellToUInt32(info.hallLevel, "effectd_param1") : 0;
    info.levelText += UnionNumberText(info.level);
    char sz[32];
    vx::format::Format(sz, sizeof(sz), "%d/%d", static_cast<int>(info.memberCount), static_cast<int>(dwMax));
    info.memberText += sz;
    // Reaching the maximum already counts as full: 30 of 30 is full, 29 of 30 is not.
    // ChangePlayerIsCanRequestInto refuses a join on this flag.
    info.isFull = info.memberCount >= dwMax;
    info.joinPowerText += UnionNumberText(info.joinPower);
    info.unionIdText += UnionNumberText(info.unionId);
    // info is moved from here, so nothing may read it afterwards.
    m_listTemp.push_back(std::move(info));
}

void CGameUnionListPage::SortUnionList()
{
    m_listTemp.sort(&sortuinonlistbypower);
    // With nothing collected, the page number, the page text and the selection stay as they are.
    if (m_listTemp.empty()) {
        return;
    }
    // The rank text is added on the list's element before the copy into the map. As the list is
    // cleared afterwards, a second call cannot append the rank again. The key takes the union id
    // along with the rank, and RowUnion later counts rows in the map's own order.
    for (tagUnionDetelInfo& info : m_listTemp) {
        info.rankText += UnionNumberText(info.rank);
        m_mapUnion[UnionKey(info.rank, info.unionId)] = info;
    }
    m_listTemp.clear();
    // Rounds up: kRows unions fill one page, and kRows + 1 unions give 2 * kRows / kRows = 2
    // pages.
    m_nPageCount = static_cast<uint32_t>((m_mapUnion.size() + kRows - 1) / kRows);
    // Pages count from 1, and 0 means that no list has arrived since Open. A page the player is
    // already on is kept.
    if (m_nCurPage == 0) {
        m_nCurPage = 1;
    }
    ShowPageText();
    if (m_nPageCount != 0) {
        ShowPageButtons(true);
    }
    // The map's first union becomes the selection, so the detail labels are filled without a tap,
    // whichever page is showing.
    if (!m_mapUnion.empty()) {
        const tagUnionDetelInfo& first = m_mapUnion.begin()->second;
        m_dwSelectUnion = first.unionId;
        SetCurSelUnionInfo(first.unionIdText.c_str());
    }
}

// dwResult is left untouched when the building table is missing, so the caller has to give it a
// value beforehand.
void CGameUnionListPage::GetGameUnionLevelAndPeopleMax(uint32_t dwLevel, uint32_t dwHallLevel, uint32_t& dwResult) const
{
    (void)dwLevel;  // the member maximum follows the hall alone
    if (const zConfigTable* pHall = GetUnionBuildingUpgrade()) {
        dwResult = pHall->cellToUInt32(dwHallLevel, "effectd_param1");
    }
}

// ---- Selection ----

void CGameUnionListPage::SetCurSelUnionInfo(const char* pszUnionID)
{
    const uint32_t dwID = pszUnionID && pszUnionID[0] ? vx::math::str2uint32(pszUnionID) : 0;
    const tagUnionDetelInfo* pShown = nullptr;
    // Null and "" skip the search altogether. Otherwise the 0 that stands in for them would be
    // compared with the stored ids.
    if (pszUnionID && pszUnionID[0]) {
        for (const auto& entry : m_mapUnion) {
            if (entry.second.unionId == dwID) {
                pShown = &entry.second;
                break;
            }
        }
    }
    // All four labels are written whether or not the union was found, so an unknown id clears the
    // details of the previous one. The selection then falls back to 0, which the rest of the page
    // reads as nothing selected.
    hud::SetText(GetControl(5000), pShown ? pShown->name.c_str() : "");
    hud::SetText(GetControl(5201), pShown ? pShown->levelText.c_str() : "");
    hud::SetText(GetControl(5211), pShown ? pShown->joinPowerText.c_str() : "");
    hud::SetText(GetControl(5221), pShown ? pShown->notice.c_str() : "");
    m_dwSelectUnion = pShown ? pShown->unionId : 0;
}

// The map is keyed by rank and id together, so the id alone needs a walk through the entries. The
// pointer leads into m_mapUnion and dies when the map is cleared, by Close or by the next
// SetUnionListInfo.
const CGameUnionListPage::tagUnionDetelInfo* CGameUnionListPage::SelectedUnion() const
{
    if (m_dwSelectUnion == 0) {
        return nullptr;
    }
    for (const auto& entry : m_mapUnion) {
        if (entry.second.unionId == m_dwSelectUnion) {
            return &entry.second;
        }
    }
    return nullptr;
}

// Row i of the current page, or null past the end of the list. On page 2, row 3 is entry kRows + 3
// of the map, counted from 0. Page 0 is refused first, since m_nCurPage - 1 would wrap around in
// unsigned arithmetic. The pointer is valid only until the map is cleared.
const CGameUnionListPage::tagUnionDetelInfo* CGameUnionListPage::RowUnion(int i) const
{
    if (i < 0 || i >= kRows || m_nCurPage == 0) {
        return nullptr;
    }
    const size_t nAt = static_cast<size_t>(m_nCurPage - 1) * kRows + static_cast<size_t>(i);
    if (nAt >= m_mapUnion.size()) {
        return nullptr;
    }
    return &std::next(m_mapUnion.begin(), static_cast<std::ptrdiff_t>(nAt))->second;
}

// ---- Checks ----

void CGameUnionListPage::MsgBox(const char* pszText, bool bYesNo, void (*pfnYes)(void*))
{
    // Without an interface or a message box nothing is shown and pfnYes does not run, so callers
    // need no check of their own.
    CInterface* pTable = gm::GetInterface();
    CMsgBoxPage* pBox = pTable ? pTable->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    pBox->Open(pszText, bYesNo ? EMSG_YESNO : EMSG_OK, pfnYes, nullptr, 30136, 30137, 30140, false, false);
    pBox->SetParentDlg(this);
}

// Tests the selected union and shows only the first obstacle: fight power, then a full union.
// Power equal to the demand is enough. A missing selection or player gives false without a
// message, which is why HandleInput reports an empty selection itself before calling this.
bool CGameUnionListPage::ChangePlayerIsCanRequestInto()
{
    const tagUnionDetelInfo* pUnion = SelectedUnion();
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pUnion || !pMain) {
        return false;
    }
    if (static_cast<uint32_t>(pMain->GetFightPowerValue()) < pUnion->joinPower) {
        MsgBox(loginui::CText(30541), false, nullptr);
        return false;
    }
    if (pUnion->isFull) {
        MsgBox(loginui::CText(30542), false, nullptr);
        return false;
    }
    return true;
}

// The three demands come from row 1 of the union table, and meeting each exactly is enough. On
// failure one box lists all three with a verdict each. With level 30 and power 5000 demanded, a
// player of level 30 and power 4999 sees text 30548 after the level and 30549 after the power.
bool CGameUnionListPage::ChangeIsCanCreateUnion()
{
    const zConfigTable* pInfo = GetUnionInfoTable();
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pInfo || !pMain) {
        return false;
    }
    const int32_t nLevel = pInfo->cellToInt32(1u, "create_level");
    const int32_t nPower = pInfo->cellToInt32(1u, "create_power");
    const int32_t nMoney = pInfo->cellToInt32(1u, "create_money");
    const bool bLevel = pMain->GetRoleLevel() >= nLevel;
    const bool bPower = static_cast<uint32_t>(pMain->GetFightPowerValue()) >= static_cast<uint32_t>(nPower);
    const bool bMoney = pMain->GetMoney() >= static_cast<uint32_t>(nMoney);
    if (bLevel && bPower && bMoney) {
        return true;
    }
    auto verdict = [](bool bHolds) { return loginui::CText(bHolds ? 30548 : 30549); };
    std::string strMoney;
    // The money is turned into short text first, so text 30547 must take a string, while 30545 and
    // 30546 take an integer.
    gm::ChangeNum2Simple(nMoney, strMoney, true);
    char sz[256];
    std::string strText = loginui::CText(30544);
    strText += "<BR>";
    FormatCut(sz, sizeof(sz), loginui::CText(30545), nLevel);
    strText += sz;
    strText += verdict(bLevel);
    strText += "<BR>";
    FormatCut(sz, sizeof(sz), loginui::CText(30546), nPower);
    strText += sz;
    strText += verdict(bPower);
    strText += "<BR>";
    FormatCut(sz, sizeof(sz), loginui::CText(30547), strMoney.c_str());
    strText += sz;
    strText += verdict(bMoney);
    MsgBox(strText.c_str(), false, nullptr);
    return false;
}

// Runs after the yes of the question box. The union is the one selected at that moment, and the
// role id is 0 without a main player. The page closes right after sending, without waiting for an
// answer.
void CGameUnionListPage::SendMsgIntoUnion()
{
    CPlayer* pMain = gm::GetMainPlayer();
    stUnionJoinCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = kUnionJoinParam;
    cmd.dwUnionID = m_dwSelectUnion;
    cmd.dwRoleID = pMain ? pMain->GetID() : 0;
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,unid:%d ,roleid:%d]\n", 1, kUnionJoinParam,
                          static_cast<int>(cmd.dwUnionID), static_cast<int>(cmd.dwRoleID));
    // The pointer is to the inner head, but the size is that of the whole packed request, so both
    // ids go along.
    gm::SendMsgToServer(&cmd.head.head, sizeof(cmd));
    Close();
}

// Plain function because the box takes a function pointer. It looks the page up again instead of
// using pParam.
void RequestIntoUnion(void* pParam)
{
    (void)pParam;
    if (CGameUnionListPage* pPage = UnionListPage()) {
        pPage->SendMsgIntoUnion();
    }
}

// ---- Open and close ----

bool CGameUnionListPage::Create(const char* pszFile)
{
    vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_bar.ResetMarker();
    m_selectAnim.Create("uvcoloranim/xuanzheshanshuo.xml");
    // Render draws nothing while this is null.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// The page text 4301 and the buttons around it, 4300 back and 4302 forward. Open hides them, and
// SortUnionList shows them once there is a page to turn.
void CGameUnionListPage::ShowPageButtons(bool bShow)
{
    for (unsigned int nID : {4300u, 4302u, 4301u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->ShowWindow(bShow);
        }
    }
}

void CGameUnionListPage::ShowPageText()
{
    char sz[32];
    vx::format::Format(sz, sizeof(sz), "%d/%d", static_cast<int>(m_nCurPage), static_cast<int>(m_nPageCount));
    hud::SetText(GetControl(4301), sz);
}

void CGameUnionListPage::Open()
{
    PlayUiSoundEffect(1);
    // The sound has already played when the page refuses to open for want of a player or the VIP
    // list.
    if (!gm::GetMainPlayer() || !GetVipListTable()) {
        return;
    }
    ShowPageButtons(false);
    m_nCurPage = 0;
    m_nPageCount = 0;
    // The row captions stay empty, because RenderUnionList draws the row texts itself.
    for (int i = 0; i < kRows; ++i) {
        hud::SetText(GetControl(kUnionRowFirstID + static_cast<unsigned int>(i)), "");
    }
    SetCurSelUnionInfo("");
    m_dwSelectUnion = 0;
    m_bar.ResetMarker();
    m_bar.Reset();
    // Forgets a finger from an earlier showing, whose release may not have reached the page.
    // Otherwise the side bar would ignore every finger with another id.
    m_nTouchID = -1;

    // Only asks for the list. The page pops up without rows and fills when SortUnionList runs.
    stUnionListCmd ask{};
    ask.head.head.byCmd = 1;
    ask.head.head.byParam = kUnionListParam;
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, kUnionListParam);
    gm::SendMsgToServer(&ask.head.head, sizeof(ask));

    // Releases the old pair first, so opening twice without a Close does not leave textures
    // behind.
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
    m_hBack[0] = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    m_hBack[1] = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    // The frame indices are looked up once here, and the drawing code uses the stored arrays.
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wStatic6);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal12", m_wStatic12);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    BeginPopup();
    if (GameManager* pManager = GameManager::GetInstance()) {
        pManager->ClosFunctionPage(this);
    }
}

void CGameUnionListPage::Close()
{
    ShowWindow(false);
    // Ends the life of every pointer got from SelectedUnion or RowUnion.
    m_mapUnion.clear();
    vx::graphics::DeleteTexture(m_hBack[0]);
    vx::graphics::DeleteTexture(m_hBack[1]);
}

// ---- Input ----

void CGameUnionListPage::HandleInput()
{
    // Each handled click returns, so one call deals with one control at most and no code touches
    // the page after Close except the opening of the creation page.
    if (!IsVisible()) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    if (loginui::Clicked(GetControl(1000))) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (loginui::Clicked(GetControl(4300))) {
        PlayUiSoundEffect(3);
        // Page 1 is the lowest reachable by the button, and page 0 stays 0 while no list is there.
        // Turning pages leaves the selection alone.
        if (m_nCurPage >= 2) {
            --m_nCurPage;
        }
        ShowPageText();
        return;
    }
    if (loginui::Clicked(GetControl(4302))) {
        PlayUiSoundEffect(3);
        if (m_nCurPage < m_nPageCount) {
            ++m_nCurPage;
        }
        ShowPageText();
        return;
    }
    // Joining passes the level limit, then the selection, then power and free places, and only
    // then asks the yes/no question. The request itself is sent by RequestIntoUnion after a yes.
    if (loginui::Clicked(GetControl(7000))) {
        PlayUiSoundEffect(3);
        if (pManager->GetRanderBack()) {
            return;
        }
        CPlayer* pMain = gm::GetMainPlayer();
        const zConfigTable* pInfo = GetUnionInfoTable();
        // Without the table the limit is 0, so it holds back nobody of level 0 or higher.
        const int32_t nLimit = pInfo ? pInfo->cellToInt32(1u, "join_level_limit") : 0;
        if (pMain && pMain->GetLevel() < nLimit) {
            // Too low a level ends the request here: nothing is asked or sent.
            char sz[256];
            FormatCut(sz, sizeof(sz), loginui::CText(39800), nLimit);
            gm::TNotify3(sz, kUnionNoticeColour);
            return;
        }
        if (m_dwSelectUnion == 0) {
            gm::TNotify(30543, kUnionNoticeColour, "", "");
            return;
        }
        if (ChangePlayerIsCanRequestInto()) {
            MsgBox(loginui::CText(30601), true, &RequestIntoUnion);
        }
        return;
    }
    if (loginui::Clicked(GetControl(7001))) {
        PlayUiSoundEffect(3);
        if (pManager->GetRanderBack()) {
            return;
        }
        if (ChangeIsCanCreateUnion()) {
            // This page closes before the creation page opens, so the two do not overlap.
            Close();
            CInterface* pTable = gm::GetInterface();
            if (CCreateGameUnionPage* pCreate = pTable ? pTable->GetCreateGameUnionPage() : nullptr) {
                pCreate->Open();
            }
        }
        return;
    }
    for (int i = 0; i < kRows; ++i) {
        if (loginui::Clicked(GetControl(kUnionRowFirstID + static_cast<unsigned int>(i)))) {
            // A tap on a row without a union keeps the current selection.
            if (const tagUnionDetelInfo* pUnion = RowUnion(i)) {
                SetCurSelUnionInfo(pUnion->unionIdText.c_str());
            }
            return;
        }
    }
}

bool CGameUnionListPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The dialog sees every touch, but the side bar follows one finger only. The first finger down
    // claims m_nTouchID, and any other is turned away until that one is lifted.
    if (m_nTouchID == -1) {
        m_nTouchID = pTouch->getID();
    } else if (m_nTouchID != pTouch->getID()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_bar.TouchBegan(this, pt.x, pt.y);
    return bResult;
}

bool CGameUnionListPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch->getID() == m_nTouchID) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_bar.TouchMoved(this, pt.x, pt.y);
    }
    return bResult;
}

bool CGameUnionListPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (pTouch->getID() == m_nTouchID) {
        // Frees the slot so that the next finger can claim the bar.
        m_nTouchID = -1;
        m_bar.TouchEnded();
    }
    return bResult;
}

// ---- Drawing ----

void CGameUnionListPage::BackgroundRender()
{
    hud::Halves(m_hBack[0], m_hBack[1]);
    hud::ResourceBar(this, m_pFont, 10000, gm::GetMainPlayer(), m_szValues);
    m_bar.Render(this, m_pFont);
}

void CGameUnionListPage::Render()
{
    // The font check also covers RenderUnionList, which uses m_pFont without testing it.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    // Comes first so that the dialog, the frames and the rows are painted over the background.
    BackgroundRender();
    vx::ui::Dialog::Render();
    hud::TitleBand(this);
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 3000));
    hud::Frame(0, m_wScrollbar, hud::Rect(this, 6000));
    hud::Icon(13, 1, hud::Rect(this, 5100));
    hud::Frame(0, m_wStatic1, hud::Rect(this, 4000));
    hud::Frame(0, m_wStatic6, hud::Rect(this, 4100));
    hud::Frame(0, m_wStatic8, hud::Rect(this, 5101));
    DrawControl();
    // Rendered after the frames, several of which fill the rectangles of these same controls and
    // would otherwise cover them.
    for (unsigned int nID : {4101u, 4102u, 4103u, 4104u, 3000u, 4000u, 4100u, 5100u, 5101u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->Render();
        }
    }
    RenderUnionList();
}

void CGameUnionListPage::RenderUnionList()
{
    const RECTF h1 = hud::Rect(this, 4101), h2 = hud::Rect(this, 4102), h3 = hud::Rect(this, 4103);
    const RECTF h4 = hud::Rect(this, 4104);
    // Centre line of each column. The first three are the middles of their headers. The fourth
    // lies half the width of header 4101 to the right of the left edge of 4104: with 4104 starting
    // at 600 and 4101 being 120 wide, it is 660.
    const float cx[4] = {(h1.left + h1.right) * 0.5f, (h2.left + h2.right) * 0.5f, (h3.left + h3.right) * 0.5f,
                         h4.left + hud::Width(h1) * 0.5f};
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    for (int i = 0; i < kRows; ++i) {
        const tagUnionDetelInfo* pUnion = RowUnion(i);
        // Rows fill from the top, so the first one without a union ends the page.
        if (!pUnion) {
            break;
        }
        const RECTF row = hud::Rect(this, kUnionRowFirstID + static_cast<unsigned int>(i));
        // The highlight goes down before the texts so that they stay readable on it. Its colour is
        // recalculated from the current time at each drawing.
        if (pUnion->unionId == m_dwSelectUnion) {
            const uint32_t dwColour = m_selectAnim.Calculate(vx::time::GetCurTime());
            hud::Frame(0, m_wStatic12, row, dwColour);
        }
        const char* texts[4] = {pUnion->rankText.c_str(), pUnion->name.c_str(), pUnion->memberText.c_str(),
                                pUnion->powerText.c_str()};
        // Centres the line in the row: a row 60 high with font size 20 starts its text 20 below
        // the top.
        const float y = row.top + (hud::Height(row) - fs) * 0.5f;
        m_pFont->BeginRenderText();
        for (int c = 0; c < 4; ++c) {
            const float w = static_cast<float>(m_pFont->GetWidthFromString(texts[c]));
            // Half the text's width is taken off the centre line, so a text 80 wide starts 40 to
            // its left.
            m_pFont->RenderText(cx[c] - w * 0.5f, y, texts[c], 0xFF000000u, 1.0f);
        }
        m_pFont->EndRenderText();
    }
    // Runs over all kRows rows, filled or not, so a short last page keeps its full set of lines.
    // Each line is 2 high and sits just above its row.
    for (int i = 0; i < kRows; ++i) {
        const RECTF row = hud::Rect(this, kUnionRowFirstID + static_cast<unsigned int>(i));
        vx::graphics::RenderSolidQuad(row.left, row.top - 2.0f, hud::Width(row), 2.0f, 0x40000000u);
    }
}
