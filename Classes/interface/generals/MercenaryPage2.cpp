// Hire page: the hire list swiped ten to a page, the star players and their
// challenge cool-down, and the rules of the star challenge.
//   Replies: ClearMercenary, AddOneMercenary, FreshMercenaryList, SetLastFightTime,
//     ClearMingXingMercenary, AddOneMingXingMercenary, FreshMingXingMercenary, SetTiaoZhanMingXingPlayer
//   Frame: Render, AutoMove, DrawStarRows, DrawHireList
//   Input: HandleInput and the box callbacks; touches: TouchBegan, TouchMoved, TouchEnded

#include "interface/generals/MercenaryPage2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/MercenaryPage1.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/NewCreateRolePage.h"
#include "net/Command.h"
#include "scene/OfflinePlayer.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Table;
using pages::Text;

// Runs one dialog with three views, chosen by pageType: a paged hire list, five star rows and a
// rules text. Open clears the state and sends a request; the answer has to arrive as a clear, then
// adds, then a fresh call, because the fresh call sorts the entries and, for the stars, is what
// copies them into the visible rows. Touch handlers turn finger movement into listPage and
// dragOffset, which Render reads and eases back to rest through AutoMove. HandleInput turns clicks
// into requests or message boxes, and the box callbacks at the end find the chosen player through
// selectedRoleId on the page.
CMercenaryPage2* Page2() { return pages::Get(&CInterface::GetMercenaryPage2); }

// Builds a zeroed message and copies 32-bit values into it at given byte offsets, so bytes that no
// pair covers go out as 0. A pair {6, id} with nLen 14 fills bytes 6 to 9. Offset plus 4 must fit
// both nLen and the 64-byte buffer; nothing here checks it. memcpy is used because offsets such as
// 6 are not aligned for a 32-bit store.
bool SendRequest(uint8_t byParam, size_t nLen, std::initializer_list<std::pair<size_t, uint32_t>> fields)
{
    uint8_t buf[64] = {};
    buf[0] = 1;
    buf[1] = byParam;
    for (const auto& f : fields) {
        std::memcpy(buf + f.first, &f.second, 4);
    }
    return gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf),
                                                       static_cast<int>(nLen)) > 0;
}

using pages::Clicked;
using pages::Show;
using pages::Shown;

// The occupation's role-creation record; its model id stays negative when there is none.
bool ModelInfo(int nOcc, CNewCreateRolePage::tagNewRoleInfo& info)
{
    CInterface* t = Table();
    CNewCreateRolePage* pRole = t ? t->GetNewCreateRolePage() : nullptr;
    // Set before the first return, so a caller sees -1 even when the role page is absent.
    info.nModelID = -1;
    if (!pRole) {
        return false;
    }
    pRole->GetModelInfo(nOcc, info);
    return info.nModelID >= 0;
}

// Strictly greater, so equal entries compare false both ways. std::list::sort needs that, and
// being stable it then keeps equal entries in their earlier order.
bool ByPower(const CMercenaryPage2::tagMercenaryInfo& a, const CMercenaryPage2::tagMercenaryInfo& b)
{
    return a.power > b.power;
}

bool ByGold(const CMercenaryPage2::tagMercenaryInfo& a, const CMercenaryPage2::tagMercenaryInfo& b)
{
    return a.goldPrice > b.goldPrice;
}

}  // namespace

bool compmercenarypower(const CMercenaryPage2::tagMercenaryInfo& a, const CMercenaryPage2::tagMercenaryInfo& b)
{
    return ByPower(a, b);
}

bool compmercenarygold(const CMercenaryPage2::tagMercenaryInfo& a, const CMercenaryPage2::tagMercenaryInfo& b)
{
    return ByGold(a, b);
}

// Both are defined here because the unique_ptr member deletes a COfflinePlayer, a type the header
// only forward-declares.
CMercenaryPage2::CMercenaryPage2() = default;
CMercenaryPage2::~CMercenaryPage2() = default;

bool CMercenaryPage2::Create(const char* pszFile)
{
    // The base class goes first, since the GetControl lookups below need the layout's controls. On
    // failure m_pFont stays null, and Render then draws nothing.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal5", m_wStatic5);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal10", m_wStatic10);
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal", m_wStatic16);
    for (unsigned id : {1004u, 2000u}) {
        if (vx::ui::Control* c = GetControl(id)) {
            c->m_bCanBeActive = false;
        }
    }
    hud::SetText(GetControl(3001), Text(10473));
    for (int r = 0; r < kStars; ++r) {
        for (int c = 0; c < 10; ++c) {
            // Row r owns ids 4000 + 100r to 4009 + 100r, so the last control of row 2 is 4209. An
            // id absent from the layout leaves a null pointer, which is why the loops over ctl
            // test for it.
            m_row[r].ctl[c] = GetControl(4000u + 100u * static_cast<unsigned>(r) + static_cast<unsigned>(c));
        }
    }
    return true;
}

// ---- Lifecycle ----

void CMercenaryPage2::Reset()
{
    // Puts the page back to an empty first page and deletes the star player still held; one
    // already handed out by ReleaseChallengedPlayer is not touched. lastFightTime is left alone on
    // purpose of use: the cool-down must go on counting while the page is closed or reopened.
    challengePending = false;
    challengedPlayer.reset();
    selectedRoleId = 0;
    m_bFingerMoving = false;
    m_bSwiped = false;
    dragOffset = 0;
    m_fSwipeStartX = 0.0f;
    m_dwSwipeStart = 0;
    m_dwSwipeEnd = 0;
    m_list.clear();
    for (int i = 0; i < kStars; ++i) {
        m_star[i] = tagMingXingMercenaryInfo();
        m_star[i].level = 0;
        m_star[i].power = 0;
        // The row holds its own copy of the star, so it has to be emptied too, or DrawStarRows
        // would go on drawing the old one.
        m_row[i].star = m_star[i];
    }
    listPage = 0;
}

// Hides the controls of all three views first and then shows those of one, so ids shared between
// views, such as 2005, come out right whatever was visible before. Ids not in the table, such as
// the close button 1003, are never touched here.
void CMercenaryPage2::ShowControlByPageType(int nType)
{
    static const unsigned kAll[] = {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 3000, 3001, 5000, 5001, 5100,
                                    5200, 5201, 5202, 5203, 5204, 5205, 5206, 5207, 5208, 5209, 5300, 6000, 6001,
                                    6002, 6003, 6004, 6005, 6006, 6007};
    for (unsigned id : kAll) {
        Show(this, id, false);
    }
    // The star rows stay hidden even for the star view. FreshMingXingMercenary shows as many as
    // there are stars once the list has arrived.
    for (StarRow& row : m_row) {
        for (vx::ui::Control* c : row.ctl) {
            if (c) {
                c->ShowWindow(false);
            }
        }
    }
    auto showRange = [this](unsigned a, unsigned b) {
        for (unsigned id = a; id <= b; ++id) {
            Show(this, id, true);
        }
    };
    switch (nType) {
    case OPENPAGETYPE_HIRE:
        Show(this, 2000, true);
        showRange(5000, 5001);
        Show(this, 5100, true);
        showRange(5200, 5209);
        Show(this, 5300, true);
        showRange(6000, 6007);
        break;
    case OPENPAGETYPE_STAR:
        showRange(2001, 2006);
        break;
    case OPENPAGETYPE_RULES:
        showRange(2000, 2007);
        showRange(3000, 3001);
        break;
    default:
        break;
    }
}

// Also runs on a page that is already open, when the player goes back from the rules to the stars;
// the rows are then dropped and requested again. The rules view needs no data and sends nothing. A
// failed send is not reported, so the view simply opens empty.
void CMercenaryPage2::Open(OPENPAGETYPE eType)
{
    Reset();
    if (eType == OPENPAGETYPE_HIRE) {
        SendRequest(110, 10, {});
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 110);
    } else if (eType == OPENPAGETYPE_STAR) {
        SendRequest(106, 18, {});
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 106);
    }
    pageType = eType;
    ShowControlByPageType(eType);
    PlayUiSoundEffect(1);
    BeginPopup();
}

void CMercenaryPage2::Close()
{
    // Reset does not clear this flag. Left set, it would make the cool-down button appear enlarged
    // at the next opening.
    m_bCoolPressed = false;
    Reset();
    // Only this page's own popup ends: the hire-out page opened just before
    // this page closes keeps the taps beside it.
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    ShowWindow(false);
}

void CMercenaryPage2::SetTiaoZhanMingXingPlayer(COfflinePlayer* pPlayer)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the object and keep a
    // dangling pointer, hence the comparison. The pending flag follows the argument, so null ends
    // the challenge even if the player was released earlier and nothing is held.
    if (challengedPlayer.get() != pPlayer) {
        challengedPlayer.reset(pPlayer);
    }
    challengePending = pPlayer != nullptr;
}

// ---- Hire list ----

void CMercenaryPage2::ClearMercenary() { m_list.clear(); }

void CMercenaryPage2::AddOneMercenary(unsigned roleId, const char* name, char occupation, unsigned occupationLevel,
                                      int power, int level, char currency, int price)
{
    CPlayer* pMain = Main();
    // The player's own offer is left out of the hire list. Without a main player there is nothing
    // to compare with, and the entry is kept.
    if (pMain && pMain->GetID() == roleId) {
        return;
    }
    tagMercenaryInfo e;
    e.roleId = roleId;
    e.name = name ? name : "";
    e.level = level;
    e.power = power;
    // At most one of the two prices is set. Another currency code leaves both at 0, and the row is
    // then drawn without a price or coin icon.
    if (currency == 1) {
        e.goldPrice = price;
    } else if (currency == 0) {
        e.moneyPrice = static_cast<uint32_t>(price);
    }
    CNewCreateRolePage::tagNewRoleInfo info;
    // When no model record is found the occupation name stays empty and that column is blank; the
    // entry itself is still listed.
    if (ModelInfo(occupation, info)) {
        CInterface* t = Table();
        e.occName = t->GetNewCreateRolePage()->GetRoleOccName(info, static_cast<int>(occupationLevel));
    }
    // A null name or a role id of 0 drops the entry; an empty but non-null name is accepted.
    if (name && roleId != 0) {
        m_list.push_back(std::move(e));
    }
}

void CMercenaryPage2::FreshMercenaryList()
{
    // Two stable sorts make gold price the main key and power the tie-breaker, both descending, so
    // their order matters. Take A (gold 0, power 900), B (gold 50, power 300) and C (gold 50,
    // power 500): the first sort gives A, C, B and the second C, B, A. Entries priced in money
    // have a gold price of 0 and so come after those with a gold price.
    if (m_list.size() > 1) {
        m_list.sort(compmercenarypower);
        m_list.sort(compmercenarygold);
    }
}

// Walks the list to a zero-based index and gives null past the end, which happens when an empty
// row of a short last page is tapped. The pointer holds only until the list is cleared.
const CMercenaryPage2::tagMercenaryInfo* CMercenaryPage2::EntryAt(size_t n) const
{
    if (n >= m_list.size()) {
        return nullptr;
    }
    auto it = m_list.begin();
    std::advance(it, static_cast<long>(n));
    return &*it;
}

int CMercenaryPage2::LastPage() const
{
    const int n = static_cast<int>(m_list.size());
    // Zero-based index of the last page. 10 entries give 19 / 10 - 1 = 0, 11 give 20 / 10 - 1 = 1,
    // and an empty list would give -1, which max lifts to 0 so that listPage has a valid value to
    // be clamped to.
    return std::max(0, (n + kPerPage - 1) / kPerPage - 1);
}

// ---- Star players ----

void CMercenaryPage2::ClearMingXingMercenary()
{
    // Emptying the row copies stops the pictures at once; the row controls keep their text and
    // visibility until FreshMingXingMercenary runs.
    for (int i = 0; i < kStars; ++i) {
        m_star[i] = tagMingXingMercenaryInfo();
        m_row[i].star = m_star[i];
    }
}

void CMercenaryPage2::AddOneMingXingMercenary(unsigned roleId, const char* name, char occupation,
                                              unsigned /*occupationLevel*/, int power, int level, char currency,
                                              int price)
{
    // Unlike the hire list, the player's own entry is kept here; HandleInput answers a challenge
    // to oneself with a notice instead.
    if (!Main() || roleId == 0) {
        return;
    }
    tagMingXingMercenaryInfo s;
    s.roleId = roleId;
    s.name = name ? name : "";
    s.level = level;
    s.power = power;
    if (currency == 1) {
        s.goldValue = price;
    } else if (currency == 0) {
        s.moneyValue = price;
    }
    CNewCreateRolePage::tagNewRoleInfo info;
    if (ModelInfo(occupation, info)) {
        s.headImageSet = info.nMinHeadImageSet;
        s.headIcon = info.nMinHeadIcon;
    }
    // A slot is free while its name is empty. The star goes into the first free one, and with all
    // five taken it is dropped.
    for (tagMingXingMercenaryInfo& slot : m_star) {
        if (slot.name.empty()) {
            slot = std::move(s);
            return;
        }
    }
}

void CMercenaryPage2::FreshMingXingMercenary()
{
    // Exchange sort by descending power: 10, 30, 20 becomes 30, 10, 20 and then 30, 20, 10. Slots
    // emptied by ClearMingXingMercenary have power -1 and sink to the end.
    for (int a = 0; a < kStars - 1; ++a) {
        for (int i = a + 1; i < kStars; ++i) {
            if (m_star[a].power < m_star[i].power) {
                std::swap(m_star[a], m_star[i]);
            }
        }
    }
    // All rows are hidden and emptied first, so rows left from a longer list do not stay on
    // screen.
    for (StarRow& row : m_row) {
        for (vx::ui::Control* c : row.ctl) {
            if (c) {
                c->ShowWindow(false);
            }
        }
        row.star = tagMingXingMercenaryInfo();
    }
    // Counts only stars with a name, so the filled rows follow one another from the top and r + 1
    // is the displayed rank.
    int r = 0;
    char sz[256];
    for (const tagMingXingMercenaryInfo& s : m_star) {
        if (s.name.empty()) {
            continue;
        }
        StarRow& row = m_row[r];
        for (vx::ui::Control* c : row.ctl) {
            if (c) {
                c->ShowWindow(true);
            }
        }
        row.star = s;
        std::snprintf(sz, sizeof(sz), "%d", r + 1);
        hud::SetText(row.ctl[3], sz);
        hud::SetText(row.ctl[4], s.name.c_str());
        FormatCut(sz, sizeof(sz), Text(30425), s.level);
        hud::SetText(row.ctl[5], sz);
        std::snprintf(sz, sizeof(sz), "%d", s.power);
        hud::SetText(row.ctl[6], sz);
        if (s.moneyValue >= 1) {
            FormatCut(sz, sizeof(sz), Text(30442), s.moneyValue);
        } else if (s.goldValue > 0) {
            FormatCut(sz, sizeof(sz), Text(30442), s.goldValue);
        } else {
            // Writing an empty text removes a price that the control may still show from an
            // earlier list.
            sz[0] = '\0';
        }
        hud::SetText(row.ctl[7], sz);
        ++r;
    }
}

// ---- Cool-down ----

int64_t CMercenaryPage2::RemainingCoolDown() const
{
    // lastFightTime holds the end of the cool-down, not the fight itself: SetLastFightTime(10000)
    // stores 11800, so at server time 11000 the result is 800.
    const int64_t now = gm::GetServiceTimeUN();
    return now < lastFightTime ? lastFightTime - now : 0;
}

uint32_t CMercenaryPage2::CoolDownCost(int64_t nRemaining)
{
    // Adding 299 before dividing rounds up: 300 s costs 5, 301 s costs 10 and the full 1800 s
    // costs 30. The early return also keeps a large negative value from turning into a huge
    // unsigned cost.
    if (nRemaining <= 0) {
        return 0;
    }
    return static_cast<uint32_t>(5 * ((nRemaining + 299) / 300));
}

// ---- Input ----

void CMercenaryPage2::HandleInput()
{
    // Handles at most one click per call; a handled click returns at once, so the order of the
    // tests is their priority.
    if (!IsVisible()) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    const bool bClose = Clicked(this, 1003);
    const bool bBack = !bClose && Clicked(this, 2007);
    if (bClose || bBack) {
        PlayUiSoundEffect(bClose ? 2 : 3);
        pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        // The rules were entered without reopening the page, so going back opens the star view
        // afresh. From the star and hire views the way back is the other hire page.
        if (pageType == OPENPAGETYPE_RULES) {
            Open(OPENPAGETYPE_STAR);
        } else {
            CInterface* t = Table();
            if (CMercenaryPage1* p1 = t ? t->GetMercenaryPage1() : nullptr) {
                p1->Open();
            }
        }
        return;
    }
    if (Clicked(this, 2006)) {
        PlayUiSoundEffect(3);
        // The cost is worked out at the moment of the click. It only decides which box opens and
        // what text it shows; the message sent on confirmation carries no amount.
        const int64_t nRemaining = RemainingCoolDown();
        if (nRemaining == 0) {
            pManager->TNotify(30473, "#00ccff", nullptr, nullptr);
            return;
        }
        const uint32_t dwCost = CoolDownCost(nRemaining);
        CInterface* t = Table();
        CMsgBoxPage* box = t ? t->GetMsgBoxPage() : nullptr;
        CPlayer* pMain = Main();
        if (!box || !pMain) {
            return;
        }
        if (pMain->GetGold() >= dwCost) {
            char sz[256];
            FormatCut(sz, sizeof(sz), Text(30474), static_cast<int>(dwCost));
            box->Open(static_cast<const char*>(sz), EMSG_YESNO, MercenaryPageCancelCool, nullptr, 30136, 30137, 30140,
                      false, false);
        } else {
            box->Open(Text(180371), EMSG_YESNO, Mercenary2BuyGold, Mercenary2CancelBuyGold, 180431, 30137, 30140,
                      false, false);
        }
        box->SetParentDlg(this);
        return;
    }
    // Button 2005 is visible in the rules view as well, so the page type is tested to keep it from
    // acting there. Only the controls are switched: Reset is not run and no request goes out.
    if (pageType != OPENPAGETYPE_RULES && Clicked(this, 2005)) {
        PlayUiSoundEffect(3);
        pageType = OPENPAGETYPE_RULES;
        ShowControlByPageType(pageType);
        return;
    }
    for (StarRow& row : m_row) {
        // The cast gives null both for a missing control and for one that is not a button, and the
        // row is skipped.
        auto* b = dynamic_cast<vx::ui::Button*>(row.ctl[9]);
        if (!b || !b->TestClick()) {
            continue;
        }
        PlayUiSoundEffect(3);
        CPlayer* pMain = Main();
        if (pMain && pMain->GetID() == row.star.roleId) {
            pManager->TNotify(30483, "#00ccff", nullptr, nullptr);
        } else {
            SendRequest(114, 14, {{6, row.star.roleId}});
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,role2fight:%d]\n", 1, 114,
                                  static_cast<int>(row.star.roleId));
            // Set right after sending, without waiting for an answer. Close and back set it to
            // FIGHTSCENESTATE_NONE again.
            pManager->SetFightSceneState(FIGHTSCENESTATE_STAR);
        }
        return;
    }
    // Only the hire rows are tested below, so a drag in progress blocks no other button.
    if (m_bFingerMoving) {
        return;
    }
    for (int j = 0; j < kPerPage; ++j) {
        if (!Clicked(this, 5200u + static_cast<unsigned>(j))) {
            continue;
        }
        // m_bFingerMoving is cleared when the finger lifts, but lifting can also count as a click
        // on the row beneath it. m_bSwiped outlives the touch to swallow that one click, and is
        // then cleared so that the next tap works.
        if (m_bSwiped) {
            m_bSwiped = false;
            return;
        }
        // The tapped row counts from the current page: row 3 on page 2 is entry 23.
        const tagMercenaryInfo* e = EntryAt(static_cast<size_t>(j + kPerPage * listPage));
        if (!e) {
            return;
        }
        // The box callbacks get no entry passed to them, so the choice is kept on the page. It is
        // an id rather than a pointer, so it outlives a rebuild of the list and also marks the
        // highlighted row.
        selectedRoleId = e->roleId;
        PlayUiSoundEffect(3);
        CInterface* t = Table();
        if (CMsgBoxPage* box = t ? t->GetMsgBoxPage() : nullptr) {
            FormatCut(m_szLine, sizeof(m_szLine), Text(30444), e->name.c_str());
            box->OpenYNL(m_szLine, EMSG_YESNOLOOK, HireMySelectMercenary, Mercenarypage2LookPlayerInfo, nullptr,
                         30136, 30067, 30137, 30140, false, false, false);
        }
        return;
    }
}

bool CMercenaryPage2::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 2006), pt.x, pt.y)) {
        m_bCoolPressed = true;
    }
    if (pageType != OPENPAGETYPE_HIRE) {
        return bResult;
    }
    // A new touch on the list starts with a clean flag, in case the previous swipe did not end in
    // a click on a row.
    if (hud::Inside(hud::Rect(this, 5100), pt.x, pt.y)) {
        m_bSwiped = false;
    }
    m_fSwipeStartX = pt.x;
    m_dwSwipeStart = vx::time::GetCurTime();
    m_bFingerMoving = false;
    return bResult;
}

bool CMercenaryPage2::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || !IsVisible() || pageType != OPENPAGETYPE_HIRE) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const cc::CCPoint prev = pTouch->getPreviousLocation();
    const RECTF clip = hud::Rect(this, 5100);
    // Both ends of the step must lie in the list area, so a finger sliding in from outside does
    // not make the list jump. One such step is enough to treat the touch as a swipe and not a tap.
    if (hud::Inside(clip, pt.x, pt.y) && hud::Inside(clip, prev.x, prev.y)) {
        dragOffset += static_cast<int>(pt.x - prev.x);
        m_bFingerMoving = true;
        m_bSwiped = true;
        const int w = static_cast<int>(hud::Width(clip));
        // Keeps the offset short of a full width: with a width of 600, 600 becomes 550. A drag
        // thus never exposes more than one neighbouring page, and the page change is left to
        // AutoMove or a flick.
        if (dragOffset >= w) {
            dragOffset = w - 50;
        } else if (dragOffset <= -w) {
            dragOffset = -(w - 50);
        }
    }
    return bResult;
}

bool CMercenaryPage2::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    m_bCoolPressed = false;
    if (!pTouch || !IsVisible() || pageType != OPENPAGETYPE_HIRE) {
        return bResult;
    }
    m_dwSwipeEnd = vx::time::GetCurTime();
    const cc::CCPoint pt = pTouch->getLocation();
    const RECTF clip = hud::Rect(this, 5100);
    // Lifting the finger above or below the list does not turn the page.
    if (pt.y < clip.top || pt.y > clip.bottom) {
        return bResult;
    }
    const float dx = pt.x - m_fSwipeStartX;
    // A flick is a touch shorter than 100 clock units that travels more than 50 sideways. Moving
    // right goes to the previous page, left to the next: from x 300 to 220 in 80 units gives dx
    // -80 and one page forward. The unsigned difference stays correct if the clock wraps between
    // the two readings.
    if (m_dwSwipeEnd - m_dwSwipeStart < 100) {
        if (dx > 50.0f) {
            --listPage;
            m_bSwiped = true;
        } else if (dx < -50.0f) {
            ++listPage;
            m_bSwiped = true;
        }
    }
    // A flick beyond either end is brought back into range, so the page stays where it was.
    listPage = std::min(std::max(listPage, 0), LastPage());
    m_bFingerMoving = false;
    return bResult;
}

// Runs from DrawHireList and, once the finger is off, either slides the page back to rest or
// carries it on to its neighbour.
void CMercenaryPage2::AutoMove()
{
    if (m_bFingerMoving || dragOffset == 0) {
        return;
    }
    // The step grows with the time since the last frame, 50 pixels for every 20 units, so the
    // speed does not depend on the frame rate.
    const int step = static_cast<int>(static_cast<float>(vx::time::GetTimeElapse()) / 20.0f * 50.0f);
    const int half = static_cast<int>(hud::Width(hud::Rect(this, 5100)) / 2.0f);
    auto back = [&] {
        // max and min stop the movement at 0, so a step larger than the remaining offset cannot
        // swing past it.
        dragOffset = dragOffset > 0 ? std::max(0, dragOffset - step) : std::min(0, dragOffset + step);
    };
    // At the first and last page there is no neighbour on that side, so the list returns however
    // far it was dragged.
    if (listPage == 0 && dragOffset > 0) {
        back();
    } else if (listPage == LastPage() && dragOffset < 0) {
        back();
    } else if (std::abs(dragOffset) < half) {
        back();
    } else {
        // Past half the width the movement goes on outwards. With width 600 and step 50, an offset
        // of -320 runs to -620, then the page goes up by one and the offset becomes 0. By then the
        // neighbour, drawn one width away, has nearly reached the resting place, so the switch is
        // hardly visible. 2 * half is used since half was cut to a whole number.
        dragOffset += dragOffset > 0 ? step : -step;
        if (std::abs(dragOffset) >= 2 * half) {
            listPage += dragOffset < 0 ? 1 : -1;
            listPage = std::min(std::max(listPage, 0), LastPage());
            dragOffset = 0;
        }
    }
}

// ---- Frame ----

void CMercenaryPage2::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    // The server clock is set before the dialog draws its controls: they are
    // drawn twice in a frame, and both must read the same second. Only
    // reformatted when the second changes.
    if (Shown(this, 2002)) {
        const int64_t now = gm::GetServiceTimeUN();
        static int64_t s_last = -1;
        if (now != s_last) {
            s_last = now;
            hud::SetText(GetControl(2002), GameManager::GetInstance()->GetServiceTimeString().c_str());
        }
    }
    vx::ui::Dialog::Render();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1004));
    hud::Icon(0, 189, hud::Rect(this, 1000));
    hud::Icon(12, 17, hud::Rect(this, 1001));
    hud::Frame(0, m_wStatic5, hud::Rect(this, 1005));
    if (Shown(this, 2000)) {
        hud::Frame(0, m_wStatic1, hud::Rect(this, 2000));
    }
    if (pageType == OPENPAGETYPE_STAR) {
        DrawStarRows();
    } else if (pageType == OPENPAGETYPE_HIRE) {
        DrawHireList();
    }
    // The second pass puts the control texts over the frames and rows just drawn; done before
    // them, the texts would be covered. The two button icons below come later so as to lie on top
    // of their controls.
    DrawControl();
    if (Shown(this, 2005)) {
        hud::Icon(0, 26, hud::Rect(this, 2005));
    }
    if (Shown(this, 2006)) {
        const RECTF r = hud::Rect(this, 2006);
        hud::Icon(0, 49, m_bCoolPressed ? hud::Grow(r, 5.0f) : r);
    }
    if (Shown(this, 2004)) {
        const int64_t now = gm::GetServiceTimeUN();
        m_strTime.clear();
        if (lastFightTime < now) {
            m_strTime = "00:00:00";
        } else {
            // The end time comes from a 32-bit value plus 1800, so the difference can exceed an
            // int when the server clock is still near 0; min keeps the cast in range. The text is
            // set after the controls were drawn and shows from the next frame.
            gm::ChangeUint2TimeStr(static_cast<int>(std::min<int64_t>(lastFightTime - now, INT32_MAX)),
                                            m_strTime);
        }
        hud::SetText(GetControl(2004), m_strTime.c_str());
    }
}

void CMercenaryPage2::DrawStarRows()
{
    // Draws just the pictures; the texts live in the controls. It reads the row's copy and not
    // m_star, so icons and texts come from the same refresh.
    for (StarRow& row : m_row) {
        if (row.star.name.empty()) {
            continue;
        }
        hud::Frame(16, m_wStatic16, hud::Rect(row.ctl[0]));
        hud::Icon(0, 192, hud::Rect(row.ctl[1]));
        hud::Icon(static_cast<unsigned>(row.star.headImageSet), static_cast<unsigned>(row.star.headIcon),
                  hud::Rect(row.ctl[2]));
        const RECTF power = hud::Rect(row.ctl[6]);
        hud::IconAt(0, 193, power.left - 30.0f, power.top);
        if (row.star.goldValue > 0) {
            hud::Icon(0, 29, hud::Rect(row.ctl[8]));
        } else if (row.star.moneyValue > 0) {
            hud::Icon(0, 30, hud::Rect(row.ctl[8]));
        }
    }
}

// Draws one page of rows moved sideways by fShift. The list area's left and top are subtracted
// from the positions, so it must be called between BeginClipRectRender and EndClipRectRender.
void CMercenaryPage2::DrawListPage(int nPage, float fShift, bool bFaded)
{
    const RECTF clip = hud::Rect(this, 5100);
    const float F = static_cast<float>(m_pFont->GetFontSize());
    // The faded colours differ only in alpha, 0x80 in place of 0xFF.
    const uint32_t cSel = bFaded ? 0x80977C64u : 0xFF977C64u;
    const uint32_t cNorm = bFaded ? 0x80D8CAB4u : 0xFFD8CAB4u;
    const uint32_t cIcon = bFaded ? 0x80FFFFFFu : 0xFFFFFFFFu;
    char sz[256];
    auto it = m_list.begin();
    const size_t first = static_cast<size_t>(nPage) * kPerPage;
    if (first >= m_list.size()) {
        return;
    }
    std::advance(it, static_cast<long>(first));
    for (int j = 0; j < kPerPage && it != m_list.end(); ++j, ++it) {
        const tagMercenaryInfo& e = *it;
        const RECTF row = hud::Rect(this, 5200u + static_cast<unsigned>(j));
        // Centres the text in its row and cuts to a whole pixel: a row 80 below the list top, 40
        // high, with font size 20, gives 80 + 20 - 10 = 90.
        const float y = std::trunc(row.top - clip.top + hud::Height(row) * 0.5f - 0.5f * F);
        const bool bSel = e.roleId == selectedRoleId;
        if (bSel) {
            // RECTF is filled as left, right, top, bottom, which is easy to mistake for the more
            // common left, top, right, bottom.
            RECTF hl{row.left - clip.left + fShift, row.right - clip.left + fShift, row.top - clip.top,
                     row.bottom - clip.top};
            hud::Frame(0, m_wStatic10, hl, cIcon);
        }
        const uint32_t c = bSel ? cSel : cNorm;
        float x = fShift;
        // Column widths come from the header controls 6000 to 6007 and are added up from the left
        // edge, so a column follows its header's width, not its position.
        for (unsigned col = 0; col < 8; ++col) {
            const float w = hud::Width(hud::Rect(this, 6000u + col));
            const float cx = x + w * 0.5f;
            const char* psz = nullptr;
            switch (col) {
            case 0:
                // Numbering runs on across pages: the first row of page 2 shows 21.
                std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(first) + j + 1);
                psz = sz;
                break;
            case 1: psz = e.name.c_str(); break;
            case 2: psz = e.occName.c_str(); break;
            case 3:
                FormatCut(sz, sizeof(sz), Text(30425), e.level);
                psz = sz;
                break;
            case 4: {
                RECTF ic{cx - 12.5f, cx - 12.5f + F, y, y + F};
                hud::Icon(0, 193, ic, cIcon);
                break;
            }
            case 5:
                std::snprintf(sz, sizeof(sz), "%d", e.power);
                psz = sz;
                break;
            case 6:
                if (e.goldPrice >= 1) {
                    FormatCut(sz, sizeof(sz), Text(30442), e.goldPrice);
                    psz = sz;
                } else if (e.moneyPrice >= 1) {
                    FormatCut(sz, sizeof(sz), Text(30442), static_cast<int>(e.moneyPrice));
                    psz = sz;
                }
                break;
            case 7:
                if (e.goldPrice >= 1 || e.moneyPrice >= 1) {
                    RECTF ic{cx - 18.5f, cx - 18.5f + F, y, y + F};
                    hud::Icon(0, e.goldPrice >= 1 ? 29u : 30u, ic, cIcon);
                }
                break;
            default: break;
            }
            // psz may point into sz, which the next column overwrites, so the text has to be drawn
            // before moving on. Columns with only an icon, and entries without a price, leave it
            // null.
            if (psz && *psz) {
                m_pFont->BeginRenderText();
                m_pFont->RenderText(cx - static_cast<float>(m_pFont->GetWidthFromString(psz)) * 0.5f, y, psz, c, 1.0f);
                m_pFont->EndRenderText();
            }
            x += w;
        }
    }
}

void CMercenaryPage2::DrawHireList()
{
    // Must come before drawing, since it can change both the page and the offset that the calls
    // below use together.
    AutoMove();
    const RECTF clip = hud::Rect(this, 5100);
    const float W = hud::Width(clip);
    vx::graphics::BeginClipRectRender(&clip, 79);
    DrawListPage(listPage, static_cast<float>(dragOffset), false);
    // The neighbour is drawn exactly one width away on the side being uncovered: with width 600
    // and offset -200 the next page starts at 400.
    if (dragOffset < 0 && listPage < LastPage()) {
        DrawListPage(listPage + 1, static_cast<float>(dragOffset) + W, true);
    } else if (dragOffset > 0 && listPage > 0) {
        DrawListPage(listPage - 1, static_cast<float>(dragOffset) - W, true);
    }
    vx::graphics::EndClipRectRender();
    // Unlike LastPage this gives 0 for an empty list, and then no page dots are drawn.
    const int nPages = (static_cast<int>(m_list.size()) + kPerPage - 1) / kPerPage;
    if (nPages <= 0) {
        return;
    }
    float w = 0.0f, h = 0.0f;
    hud::IconSize(0, 28, &w, &h);
    const RECTF dots = hud::Rect(this, 5300);
    // Centres the row of dots: three pages with dots 20 wide around x 400 start at 370.
    const float x0 = std::trunc((dots.left + dots.right) * 0.5f - w * static_cast<float>(nPages) * 0.5f);
    const float y0 = std::trunc((dots.top + dots.bottom) * 0.5f - h * 0.5f);
    for (int i = 0; i < nPages; ++i) {
        const float x = x0 + w * static_cast<float>(i);
        hud::Icon(0, i == listPage ? 27u : 28u, RECTF{x, x + w, y0, y0 + h});
    }
}

// ---- Box callbacks ----

void HireMySelectMercenary(void*)
{
    // The id is read when the button is pressed, not when the box opened, so selectedRoleId must
    // not change while the box is up.
    CMercenaryPage2* p = Page2();
    if (!p) {
        return;
    }
    PlayUiSoundEffect(17);
    SendRequest(112, 22, {{6, p->selectedRoleId}});
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,roleid:%d]\n", 1, 112,
                          static_cast<int>(p->selectedRoleId));
}

void Mercenarypage2LookPlayerInfo(void*)
{
    CMercenaryPage2* p = Page2();
    if (!p) {
        return;
    }
    // In this message the role id sits at byte 10, not at byte 6 as in the hire and challenge
    // requests.
    SendRequest(101, 58, {{10, p->selectedRoleId}});
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,id:%d]\n", 1, 101,
                          static_cast<int>(p->selectedRoleId));
}

void MercenaryPageCancelCool(void*)
{
    uint8_t buf[7] = {1, 116, 0, 0, 0, 0, 0};
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), 7);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 116);
}

void Mercenary2BuyGold(void*)
{
    if (CMercenaryPage2* p = Page2()) {
        OpenCShoppingMallPage(0, p);
    }
}

void Mercenary2CancelBuyGold(void*)
{
    // Declining the purchase makes this page the popup again. If it was hidden in the meantime it
    // is left alone, so an invisible page does not take the popup.
    if (CMercenaryPage2* p = Page2(); p && p->IsVisible()) {
        p->BeginPopup();
    }
}
