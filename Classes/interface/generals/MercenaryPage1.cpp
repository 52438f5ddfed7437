// Hire-out page: the role's own offer (status, price, income, history) and
// the two mercenaries the role hired, with their models and time left.
//   Replies: Data, DataRead, ReadHireRecord, SetStatus, MercenaryRevive, HireRemove, GetIncome
//   Frame: Render, HireNewsOutput, DrawSlotModel
//   Input: HandleInput, TapSlot, keyBackClicked; touches: TouchBegan, TouchMoved, TouchEnded

#include "interface/generals/MercenaryPage1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/MercenaryListPage.h"
#include "interface/generals/MercenaryPage2.h"
#include "interface/hud/HudDraw.h"
#include "net/Command.h"
#include "platform/linux/CCEGLView.h"
#include "scene/OfflinePlayer.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr uint32_t kTextColour = 0xFF43332Au;
constexpr uint32_t kNameColour = 0xFFF3CE9Fu;
constexpr uint32_t kRedBrown = 0xFFA60800u;
constexpr uint32_t kToastColour = 0x00CCFFu;
// The history's colours: no one tone behind them reads all three (the dark
// red name wants a light one, the pale value line a dark one), so each is
// outlined in the tone it stands out from.
constexpr uint32_t kRecordText = 0xFF977C64u;
constexpr uint32_t kRecordValue = 0xFFD8CAB4u;
constexpr uint32_t kDarkOutline = 0xFF000000u;
constexpr uint32_t kLightOutline = 0xFFFFFFFFu;
// How far a drag must end from its start, along either axis, before the list may coast on.
constexpr float kTapSlop = 30.0f;

using pages::Main;
using pages::Table;
using pages::Text;

CMercenaryPage1* Page1() { return pages::Get(&CInterface::GetMercenaryPage1); }

// A request of byCmd 1: the u32 fields at their offsets, every other byte 0.
bool SendRequest(uint8_t byParam, size_t nLen, std::initializer_list<std::pair<size_t, uint32_t>> fields)
{
    // The buffer is zeroed, so bytes without a field go out as 0. Callers must keep nLen within
    // its 64 bytes and each field within nLen. A field {6, id} fills bytes 6 to 9.
    uint8_t buf[64] = {};
    buf[0] = 1;
    buf[1] = byParam;
    for (const auto& f : fields) {
        std::memcpy(buf + f.first, &f.second, 4);
    }
    return gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf),
                                                       static_cast<int>(nLen)) > 0;
}

// A one-line toast of a language text formatted with the arguments.
template <class... Args>
void Toast(int nID, const Args&... args)
{
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(nID), args...);
    std::vector<std::string> lines(1, sz);
    gm::TNoastL(lines, kToastColour);
}

void Toast(int nID)
{
    // The text is taken as it stands, without a pass through FormatCut, so a percent sign in it is
    // not read as a format.
    std::vector<std::string> lines(1, Text(nID));
    gm::TNoastL(lines, kToastColour);
}

// Gives null both for a missing id and for a control of another type, so one test at the call
// covers both.
template <class T>
T* Ctl(vx::ui::Dialog* p, unsigned int id)
{
    return dynamic_cast<T*>(p->GetControl(id));
}

using pages::Clicked;
using pages::Show;
using pages::Shown;

void SetColouredText(vx::ui::Dialog* p, unsigned int id, const char* psz, uint32_t dwColour)
{
    if (vx::ui::Control* c = p->GetControl(id)) {
        hud::SetText(c, psz);
        // Only the main colour changes; the gray and shadow colours are handed back as they were.
        c->SetTextColor(dwColour, c->m_dwTextColorGray, c->m_dwTextColorShadow);
    }
}

// A slot's plate text (its layout outlines it): the dark hire prompt outlined
// light, the pale hired name outlined dark, so that each reads on the plate.
void SetSlotText(vx::ui::Dialog* p, unsigned int id, const char* psz, uint32_t dwColour)
{
    if (vx::ui::Control* c = p->GetControl(id)) {
        hud::SetText(c, psz);
        c->SetTextColor(dwColour, c->m_dwTextColorGray, dwColour == kTextColour ? kLightOutline : kDarkOutline);
    }
}

void SetNumber(vx::ui::Dialog* p, unsigned int id, uint32_t n)
{
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(n));
    hud::SetText(p->GetControl(id), sz);
}

// Seconds from now until a game-clock end, computed signed (a passed end gives 0 or less).
int SecondsLeft(uint32_t dwEnd)
{
    // The difference is taken unsigned and then read as signed, so it survives a wrap of the
    // clock: end 5000 at time 4294967000 gives 5296 ms, thus 5 seconds. End 1000 at time 4000
    // gives -3. This holds while the two lie less than 2^31 ms, about 24 days, apart.
    const int64_t nDiff = static_cast<int64_t>(static_cast<int32_t>(dwEnd - vx::time::GetCurTime()));
    return static_cast<int>(nDiff / 1000);
}

// Angles in radians: -45, -75, -75 and -77 degrees. Any other occupation, such as the -1 of an
// empty slot, gives 0.
float RotationOf(int32_t nOcc)
{
    switch (nOcc) {
    case 1: return -0.7853982f;
    case 2: return -1.3089969f;
    case 3: return -1.3089969f;
    case 4: return -1.3439035f;
    default: return 0.0f;
    }
}

}  // namespace

CMercenaryPage1::~CMercenaryPage1() { DeleteSlotPlayers(); }

bool CMercenaryPage1::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Looked up once at creation and kept, since Render uses these style images in each frame.
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal5", m_wStatic5);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    ControlShow(true);
    // 2010 and the pair 2018 and 2019 take turns: the first shows while no price is being entered,
    // the pair while one is. ResetData and ReadHireRecord judge by 2010's visibility which of them
    // is up.
    Show(this, 2019, false);
    Show(this, 2018, false);
    Show(this, 2010, true);
    if (auto* bar = Ctl<vx::ui::Scrollbar>(this, 2021)) {
        bar->ModifyStyle(8192, 0);
        bar->SetMaxPos(0);
        bar->SetPos(0);
        // The bar only shows where the list stands. Dragging is done by the page's own touch code,
        // and Render sets the position from m_fOffset.
        bar->Enable(false);
        bar->ShowWindow(false);
    }
    SetColouredText(this, 2017, Text(10468), kRedBrown);
    if (auto* edit = Ctl<vx::ui::EditBox>(this, 2018)) {
        edit->SetNumberOnly(true);
    }
    // Taken after centring and before anything moves the page. Close, keyBackClicked and
    // LowerFromKeyboard bring the page back here after it was raised for the keyboard.
    m_nHomeX = static_cast<int>(m_rect.left);
    m_nHomeY = static_cast<int>(m_rect.top);
    // The list is drawn inside this rectangle, and HireNewsOutput subtracts this corner to place
    // its rows relative to it.
    const RECTF clip = hud::Rect(this, 2020);
    m_fClipLeft = clip.left;
    m_fClipTop = clip.top;
    m_starAnim.dwAnimID = 16;
    for (int i = 0; i < kSlots; ++i) {
        EmptySlot(i);
        if (vx::ui::Control* marker = GetControl(3009u + static_cast<unsigned>(i))) {
            // The marker is not meant to take input: taps on a slot are found by rectangle in
            // TouchEnded.
            marker->m_bCanBeActive = false;
            marker->ShowWindow(true);
        }
        Show(this, 3011u + static_cast<unsigned>(i), false);
        // Slot texts are two ids apart, 3006 and 3008, because 3005 and 3007 between them are the
        // model areas used by DrawSlotModel.
        SetSlotText(this, 3006u + 2u * static_cast<unsigned>(i), "", kTextColour);
        hud::SetText(GetControl(4000u + static_cast<unsigned>(i)), "");
    }
    if (vx::ui::Control* caption = GetControl(3003)) {
        caption->m_bCanBeActive = false;
    }
    return true;
}

// ---- Lifecycle ----

void CMercenaryPage1::Open()
{
    // Opening does not show the page. It marks it as wanted with 0 and sends the request; Data
    // makes it the popup when the reply arrives and the mark still stands.
    openRequested = 0;
    keyboardRaised = false;
    DeleteSlotPlayers();
    SendRequest(105, 49, {});
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 105);
}

void CMercenaryPage1::Close()
{
    if (IsVisible()) {
        // With -1 a late reply still updates the texts, but Data no longer brings up the popup and
        // DataRead drops the player it was given.
        openRequested = -1;
        // Only this page's own popup ends: the hire page opened just before
        // this page closes keeps the taps beside it.
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        if (pUI->GetPopUpDialog() == this) {
            pUI->EndPopup();
        }
        ShowWindow(false);
        if (m_data.editFlag == 1 && Shown(this, 2018)) {
            keyboardRaised = false;
            MoveTo(m_nHomeX, m_nHomeY);
        }
    }
    // Runs also when the page is hidden, which is how DataRead gets rid of a player delivered to a
    // closed page.
    DeleteSlotPlayers();
}

// Drops only the players; state, name and times stay in the slots. Code that runs afterwards must
// therefore test the player as well as the state. EmptySlot is the one that clears the whole slot.
void CMercenaryPage1::DeleteSlotPlayers()
{
    for (HIRENEWS& s : m_slot) {
        delete s.player;
        s.player = nullptr;
    }
}

void CMercenaryPage1::EmptySlot(int i)
{
    HIRENEWS& s = m_slot[i];
    delete s.player;
    s.player = nullptr;
    // The states are 0 for an empty slot, 1 for a hired player with hp, 2 for one without hp, and
    // 3 for a hire that has run out. Render and TapSlot choose by them.
    s.state = 0;
    s.occupation = -1;
    s.level = 0;
    s.hp = 0;
    s.reHirePrice = 0;
    s.revivePrice = 0;
    s.reHireInGold = 0;
    s.endTime = 0;
    s.name.clear();
}

// Swaps the status controls with the list area 2023, so one of the two groups is hidden whenever
// the other shows. 2010, 2018, 2019 and the scrollbar are not in the table, because their
// visibility also depends on other things; callers set them themselves.
void CMercenaryPage1::ControlShow(bool bShow)
{
    static const unsigned kStatus[] = {2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009,
                                       2011, 2012, 2013, 2014, 2015, 2016};
    for (unsigned id : kStatus) {
        Show(this, id, bShow);
    }
    Show(this, 2023, !bShow);
}

// The slot's empty look: dismiss hidden, marker and slot text shown.
static void EmptySlotLook(CMercenaryPage1* p, int i)
{
    const unsigned u = static_cast<unsigned>(i);
    Show(p, 3011u + u, false);
    Show(p, 3009u + u, true);
    Show(p, 3006u + 2u * u, true);
    CPlayer* pMain = Main();
    // Below level 20 the second slot gets no hire prompt, as Render writes text 10501 over it. The
    // level test there must stay in step with this one.
    const bool bLow = i == 1 && pMain && pMain->GetLevel() < 20;
    SetSlotText(p, 3006u + 2u * u, bLow ? "" : Text(10471), kTextColour);
    hud::SetText(p->GetControl(4000u + u), "");
}

// Puts the page back to its first look before new data: scrolling stopped, records and figures
// cleared, both slots emptied and their players deleted, record view left and the hire page
// closed. Without a main player nothing is reset.
void CMercenaryPage1::ResetData()
{
    if (!Main()) {
        return;
    }
    if (!Shown(this, 2010)) {
        Show(this, 2018, false);
        Show(this, 2019, false);
        Show(this, 2010, true);
    }
    m_fOffset = 0.0f;
    if (auto* bar = Ctl<vx::ui::Scrollbar>(this, 2021)) {
        bar->SetPos(0);
    }
    m_bDragging = false;
    m_fLastDelta = 0.0f;
    m_nInertiaFrames = 0;
    m_fInertiaStep = 0.0f;
    m_nTouchID = -1;
    pressedSlot = -1;
    m_vRecord.clear();
    m_data = PLAYERDATA();
    for (int i = 0; i < kSlots; ++i) {
        EmptySlot(i);
        EmptySlotLook(this, i);
    }
    if (recordView) {
        LeaveRecordView();
    }
    CInterface* t = Table();
    if (CMercenaryPage2* p2 = t ? t->GetMercenaryPage2() : nullptr; p2 && p2->IsVisible()) {
        p2->Close();
    }
}

// ---- Replies ----

void CMercenaryPage1::Data(PLAYERDATA data)
{
    // Empties the slots, so the DataRead calls for the hired players have to come after Data;
    // players delivered before it would be lost.
    ResetData();
    m_data.priceFlag = data.priceFlag;
    m_data.editFlag = data.editFlag;
    m_data.starFlag = data.starFlag;
    m_data.count = data.count;
    m_data.price = data.price;
    m_data.goldIncome = data.goldIncome;
    m_data.moneyIncome = data.moneyIncome;
    SetNumber(this, 2004, m_data.count);
    SetNumber(this, 2008, m_data.price);
    SetNumber(this, 2012, m_data.goldIncome);
    SetNumber(this, 2014, m_data.moneyIncome);
    m_data.used = data.used;
    m_data.limit = data.limit;
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(10509), static_cast<int>(m_data.used), static_cast<int>(m_data.limit));
    hud::SetText(GetControl(2006), sz);
    m_data.rank = data.rank;
    // Only ranks 1 to 50 are shown as a number. Rank 0 and rank 51 both give the fixed text 10461.
    if (m_data.rank >= 1 && m_data.rank <= 50) {
        FormatCut(sz, sizeof(sz), Text(10472), static_cast<int>(m_data.rank));
    } else {
        FormatCut(sz, sizeof(sz), Text(10461));
    }
    hud::SetText(GetControl(2001), sz);
    Show(this, 2010, m_data.priceFlag != 1);
    // Skipped when the page was closed while the reply was on its way, so it does not pop up on
    // its own.
    if (openRequested == 0) {
        // The waiting page goes first: its closing ends whatever popup stands,
        // and this page must stay the popup so that taps beside it reach no
        // town page under it.
        CInterface* t = Table();
        if (vx::ui::Dialog* wait = t ? t->GetPage(75) : nullptr) {
            wait->Close();
        }
        BeginPopup();
        PlayUiSoundEffect(1);
    }
}

void CMercenaryPage1::SlotTimeText(int i)
{
    // Rebuilt in kept buffers each frame; an unchanged text is not set again.
    m_strTime.clear();
    gm::ChangeUint2TimeStr(SecondsLeft(m_slot[i].endTime), m_strTime);
    FormatCut(m_szTime[i], sizeof(m_szTime[i]), Text(10495), m_strTime.c_str());
    hud::SetText(GetControl(4000u + static_cast<unsigned>(i)), m_szTime[i]);
}

// Takes over the player on each path: one for a slot out of range is deleted, one for a valid slot
// replaces the slot's former player. The reply's seconds become an absolute end time, hp decides
// the state, and the slot's controls are set to match.
void CMercenaryPage1::DataRead(int slot, int hp, unsigned reHirePrice, unsigned revivePrice, char reHireInGold,
                               int seconds, COfflinePlayer* player)
{
    if (!player) {
        return;
    }
    if (slot < 0 || slot >= kSlots) {
        delete player;
        return;
    }
    if (CPlayer* pMain = Main()) {
        pMain->ExcuteScriptFunction("clienthiremercenary");
    }
    HIRENEWS& s = m_slot[slot];
    // If the same object comes in again it must not be deleted, since it is stored just below.
    if (s.player != player) {
        delete s.player;
    }
    const int64_t nEnd = static_cast<int64_t>(vx::time::GetCurTime()) + static_cast<int64_t>(seconds) * 1000;
    // An absolute end lets each frame work out the time left without counting down: 90 seconds at
    // time 10000 give 100000. The cut to 32 bits matches the wrap that SecondsLeft allows for.
    s.endTime = static_cast<uint32_t>(nEnd);
    s.level = static_cast<uint32_t>(player->GetLevel());
    s.name = player->GetName();
    s.occupation = static_cast<int32_t>(player->GetOcupation());
    s.reHirePrice = reHirePrice;
    s.revivePrice = revivePrice;
    s.reHireInGold = static_cast<uint8_t>(reHireInGold);
    s.hp = hp;
    s.player = player;
    s.state = hp > 0 ? 1 : 2;
    SlotTimeText(slot);
    const unsigned u = static_cast<unsigned>(slot);
    Show(this, 3011u + u, true);
    hud::SetText(GetControl(3011u + u), Text(10476));
    Show(this, 3009u + u, false);
    if (s.state == 1) {
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(10470), s.name.c_str(), static_cast<int>(s.level));
        Show(this, 3006u + 2u * u, true);
        SetSlotText(this, 3006u + 2u * u, sz, kNameColour);
    } else {
        // A fallen player's name is hidden, because Render covers the slot with a panel and its
        // own two lines of text.
        Show(this, 3006u + 2u * u, false);
    }
    // A reply that was not asked for by opening updates the page without keeping the players.
    if (openRequested == -1) {
        Close();
    }
}

// Replaces the records and switches the page to the list view, from the top and with any drag or
// coasting stopped. LeaveRecordView is the way back.
void CMercenaryPage1::ReadHireRecord(const std::vector<HIRERECORD>& records)
{
    m_vRecord = records;
    recordView = true;
    ControlShow(false);
    m_fOffset = 0.0f;
    m_bDragging = false;
    m_fLastDelta = 0.0f;
    m_nInertiaFrames = 0;
    m_fInertiaStep = 0.0f;
    if (auto* bar = Ctl<vx::ui::Scrollbar>(this, 2021)) {
        bar->SetPos(0);
        // Only a list longer than kRowsShown scrolls. The range counts the rows that do not fit,
        // so three rows too many give a maximum of 3. For shorter lists the bar stays hidden and
        // Render draws a plain frame instead.
        if (m_vRecord.size() > kRowsShown) {
            bar->ShowWindow(true);
            bar->SetMaxPos(static_cast<int>(m_vRecord.size() - kRowsShown));
            bar->SetPos(0);
        }
    }
    if (Shown(this, 2010)) {
        Show(this, 2010, false);
    } else {
        Show(this, 2018, false);
        Show(this, 2019, false);
    }
    // The same button opens and leaves the list, so its label and colour change here and are set
    // back in LeaveRecordView.
    SetColouredText(this, 2017, Text(10199), kNameColour);
}

void CMercenaryPage1::SetStatus(unsigned price)
{
    // Held to the range that HandleInput accepts for sending. The shown price changes only here
    // and in Data, not when the request goes out.
    m_data.price = std::min(std::max(price, kMinPrice), kMaxPrice);
    SetNumber(this, 2008, m_data.price);
    Show(this, 2010, true);
    Show(this, 2018, false);
    Show(this, 2019, false);
}

// Serves two replies, told apart by the flag. A revival restores hp and leaves the end time alone;
// otherwise the hire was renewed and gets a new end time. Slots are matched by the player's id, so
// an unknown id, or a slot whose player was dropped, changes nothing.
void CMercenaryPage1::MercenaryRevive(unsigned id, bool revived, unsigned a, unsigned b)
{
    for (int i = 0; i < kSlots; ++i) {
        HIRENEWS& s = m_slot[i];
        if (!s.player || s.player->GetID() != id) {
            continue;
        }
        const unsigned u = static_cast<unsigned>(i);
        s.hp = static_cast<int32_t>(s.player->GetMaxHP());
        s.state = 1;
        hud::SetText(GetControl(3011u + u), Text(10476));
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(10470), s.name.c_str(), static_cast<int>(s.level));
        Show(this, 3006u + 2u * u, true);
        SetSlotText(this, 3006u + 2u * u, sz, kNameColour);
        if (revived) {
            Toast(10486, s.name.c_str(), static_cast<int>(s.revivePrice));
        } else {
            // Subtracted in signed 64 bits so that b above a gives a negative value, which ends
            // the hire now, and not a huge one. With a 5000 and b 1400, 3600 seconds are left and
            // the end is now + 3600000.
            const int64_t nLeft = static_cast<int64_t>(a) - static_cast<int64_t>(b);
            const uint32_t now = vx::time::GetCurTime();
            s.endTime = nLeft >= 0 ? static_cast<uint32_t>(now + static_cast<uint64_t>(nLeft) * 1000u) : now;
            SlotTimeText(i);
            Toast(s.reHireInGold == 1 ? 10497 : 10498, s.name.c_str(), static_cast<int>(s.reHirePrice));
        }
        return;
    }
}

void CMercenaryPage1::HireRemove(unsigned id)
{
    if (!Main()) {
        return;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (m_slot[i].player && m_slot[i].player->GetID() == id) {
            // The toast needs the name, so it comes before EmptySlot clears it.
            Toast(10483, m_slot[i].name.c_str());
            EmptySlot(i);
            EmptySlotLook(this, i);
            return;
        }
    }
}

void CMercenaryPage1::GetIncome(unsigned, unsigned)
{
    Toast(10479);
    // With both amounts at 0, a further click on the income button is answered with a toast and
    // sends nothing.
    m_data.goldIncome = 0;
    m_data.moneyIncome = 0;
    hud::SetText(GetControl(2012), "0");
    hud::SetText(GetControl(2014), "0");
}

// ---- Input ----

void CMercenaryPage1::LeaveRecordView()
{
    recordView = false;
    ControlShow(true);
    Show(this, 2021, false);
    Show(this, 2018, false);
    Show(this, 2019, false);
    // Shown whatever stood before the list was opened, so a price entry that was under way is
    // given up.
    Show(this, 2010, true);
    SetColouredText(this, 2017, Text(10468), kRedBrown);
}

// Reads the digits one by one: "0120" gives 0, 1, 12, 120. An empty text, more than seven
// characters or any character that is no digit gives -1. The result is signed, so HandleInput's
// lower limit turns -1 away along with prices that are too small.
int64_t CMercenaryPage1::EnteredPrice()
{
    auto* edit = Ctl<vx::ui::EditBox>(this, 2018);
    if (!edit) {
        return -1;
    }
    const std::wstring& text = edit->GetEditText();
    if (text.empty() || text.size() > 7) {
        return -1;
    }
    int64_t n = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return -1;
        }
        n = n * 10 + (c - L'0');
    }
    return n;
}

// Handles one click per call, since each branch returns. In the record view the price and income
// buttons are not looked at, because their controls are hidden there.
void CMercenaryPage1::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (Clicked(this, 1003)) {
        PlayUiSoundEffect(2);
        Close();
        return;
    }
    if (!recordView && Clicked(this, 2010)) {
        // LeaveRecordView shows the button without looking at this flag, so the flag has to be
        // tested again at the click.
        if (m_data.priceFlag == 1) {
            Toast(11001);
        } else if (m_data.editFlag == 1) {
            Show(this, 2010, false);
            Show(this, 2018, true);
            Show(this, 2019, true);
            if (auto* edit = Ctl<vx::ui::EditBox>(this, 2018)) {
                // Emptied first so that the starting number, read from language text 10126,
                // replaces the former entry and is not added to it.
                edit->Clear();
                ActiveControl(2018);
                edit->InsertInt(vx::math::str2int32(Text(10126)));
            }
        } else {
            Toast(10488);
            ActiveControl(2018);
        }
        return;
    }
    if (!recordView && Clicked(this, 2019)) {
        const int64_t n = EnteredPrice();
        if (n >= kMinPrice && n <= kMaxPrice) {
            SendRequest(111, 10, {{6, static_cast<uint32_t>(n)}});
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,price:%d]\n", 1, 111, static_cast<int>(n));
        } else {
            Toast(10480);
        }
        return;
    }
    if (!recordView && Clicked(this, 2016)) {
        if (m_data.goldIncome == 0 && m_data.moneyIncome == 0) {
            Toast(10478);
        } else {
            SendRequest(113, 14, {});
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 113);
        }
        return;
    }
    if (Clicked(this, 2017)) {
        if (recordView) {
            // Leaving the list is done on the spot, while opening it waits for ReadHireRecord to
            // deliver the rows.
            LeaveRecordView();
        } else {
            SendRequest(107, 10, {});
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 107);
        }
        return;
    }
    if (Clicked(this, 3004)) {
        if (m_data.starFlag == 1) {
            CInterface* t = Table();
            if (CMercenaryPage2* p2 = t ? t->GetMercenaryPage2() : nullptr) {
                p2->Open(CMercenaryPage2::OPENPAGETYPE_STAR);
            }
            Close();
        }
        return;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (Clicked(this, 3011u + static_cast<unsigned>(i))) {
            const HIRENEWS& s = m_slot[i];
            // The slot is left as it is until HireRemove reports the dismissal. The player is
            // tested too, because DeleteSlotPlayers keeps the state.
            if (s.state >= 1 && s.state <= 3 && s.player) {
                const uint32_t id = s.player->GetID();
                SendRequest(109, 10, {{6, id}});
                vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,roleid:%d]\n", 1, 109,
                                      static_cast<int>(id));
            }
            return;
        }
    }
}

// Acts by the slot's state: an empty slot leads to the hire page, a fallen player to the revive
// request, a run-out hire to the renewal. State 1 falls to the default, so a tap on a living
// player does nothing.
void CMercenaryPage1::TapSlot(int l)
{
    HIRENEWS& s = m_slot[l];
    CPlayer* pMain = Main();
    switch (s.state) {
    case 0: {
        PlayUiSoundEffect(3);
        if (!pMain) {
            return;
        }
        const int nLevel = pMain->GetLevel();
        // The order matters. Below level 5 hiring is refused; from 5 to 19 only the first slot can
        // be used; from 20 on both can. At level 12 an empty first slot opens the hire page, while
        // a tap on the second gives toast 10500 if the first is taken and 10502 if it is free.
        if (nLevel < 5) {
            Toast(10499, 5);
        } else if (nLevel < 20 && m_slot[0].state != 0) {
            Toast(10500, 20);
        } else if (nLevel < 20 && l == 1) {
            Toast(10502);
        } else {
            CInterface* t = Table();
            if (CMercenaryPage2* p2 = t ? t->GetMercenaryPage2() : nullptr) {
                p2->Open(CMercenaryPage2::OPENPAGETYPE_HIRE);
            }
            Close();
        }
        return;
    }
    case 2:
        PlayUiSoundEffect(3);
        if (!pMain) {
            return;
        }
        if (pMain->GetMoney() < s.revivePrice) {
            Toast(10496, static_cast<int>(s.revivePrice));
        } else if (s.player) {
            const uint32_t id = s.player->GetID();
            SendRequest(108, 10, {{6, id}});
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,roleid:%d]\n", 1, 108, static_cast<int>(id));
        }
        return;
    case 3: {
        // Never produced by the replies; kept so a run-out hire can be renewed.
        if (!pMain || !s.player) {
            return;
        }
        // The flag chooses both the purse that is compared and, when it falls short, whether a
        // toast or the box follows.
        const uint32_t have = s.reHireInGold == 1 ? pMain->GetGold() : pMain->GetMoney();
        if (have >= s.reHirePrice) {
            uint8_t buf[19] = {};
            buf[0] = 1;
            buf[1] = 118;
            const uint32_t id = s.player->GetID();
            std::memcpy(buf + 6, &id, 4);
            gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), 19);
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,roleid:%d ,callnow:%d]\n", 1, 118,
                                  static_cast<int>(id), 0);
        } else if (s.reHireInGold == 1) {
            Toast(10481, static_cast<int>(s.reHirePrice));
        } else {
            CInterface* t = Table();
            if (CMsgBoxPage* box = t ? t->GetMsgBoxPage() : nullptr) {
                box->Open(Text(180371), EMSG_YESNO, MercenaryBuyGold, MercenaryCancelBuyGold, 180431, 30137, 30140,
                          false, false);
                box->SetCloseEvent(MercenaryCancelBuyGold);
                box->SetParentDlg(this);
            }
        }
        return;
    }
    default:
        return;
    }
}

void CMercenaryPage1::RaiseForKeyboard()
{
    if (!cc::CCEGLView::hasKeyboardFrame()) {
        return;  // no on-screen keyboard to make room for
    }
    keyboardRaised = true;
    const RECTF entry = hud::Rect(this, 2018);
    // Moves only up or down. With a design height of 720 and an entry box 40 high the page's top
    // goes to 240 - 40 = 200.
    MoveTo(static_cast<int>(m_rect.left),
           static_cast<int>(vx::graphics::GetDesignHeight() / 3 - hud::Height(entry)));
}

void CMercenaryPage1::LowerFromKeyboard()
{
    keyboardRaised = false;
    MoveTo(m_nHomeX, m_nHomeY);
}

bool CMercenaryPage1::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    for (int i = 0; i < kSlots; ++i) {
        // A touch on a portrait marks its slot: Render draws that portrait larger, and TouchEnded
        // sends the look-up. This is done in both views.
        if (hud::Inside(hud::Rect(this, 4002u + static_cast<unsigned>(i)), pt.x, pt.y)) {
            pressedSlot = i;
        }
    }
    if (recordView) {
        m_bDragging = false;
        if (m_vRecord.size() > kRowsShown && hud::Inside(hud::Rect(this, 2020), pt.x, pt.y)) {
            // Any new touch has already stopped the drag above. A second finger is then turned
            // away while m_nTouchID still holds the first, so it cannot set a new start point.
            if (m_nTouchID != -1 && m_nTouchID != pTouch->getID()) {
                return bResult;
            }
            m_nTouchID = pTouch->getID();
            m_bDragging = true;
            // A touch on the list also stops the coasting left from an earlier drag.
            m_nInertiaFrames = 0;
            m_fInertiaStep = 0.0f;
            m_fStartX = m_fLastX = pt.x;
            m_fStartY = m_fLastY = pt.y;
        }
        return bResult;
    }
    // The page moves for the keyboard once the touch has ended, so that the
    // control under the finger still receives its tap.
    m_bKeyboardRulePending = true;
    m_fKeyboardX = m_ptTouch.x;
    m_fKeyboardY = m_ptTouch.y;
    return bResult;
}

// Decides from the point where the touch began. While the price box is open, a touch in it raises
// the page and one elsewhere lowers it. While it is closed, a touch on 2010, which is about to
// open it, raises the page, and a touch outside both lowers a page still raised.
void CMercenaryPage1::ApplyKeyboardRule()
{
    if (!m_bKeyboardRulePending) {
        return;
    }
    // Cleared at once so that a touch moves the page one time at most. Touches in the record view
    // do not set it.
    m_bKeyboardRulePending = false;
    const float x = m_fKeyboardX, y = m_fKeyboardY;
    if (Shown(this, 2018)) {
        if (hud::Inside(hud::Rect(this, 2018), x, y)) {
            RaiseForKeyboard();
        } else {
            LowerFromKeyboard();
        }
    } else if (hud::Inside(hud::Rect(this, 2010), x, y)) {
        if (!keyboardRaised) {
            RaiseForKeyboard();
        }
    } else if (!hud::Inside(hud::Rect(this, 2018), x, y) && keyboardRaised) {
        LowerFromKeyboard();
    }
}

bool CMercenaryPage1::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && recordView && m_vRecord.size() > kRowsShown && m_bDragging) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_fLastDelta = pt.y - m_fLastY;
        // The list follows the finger one to one and may run past its ends here; Render brings it
        // back into range. The last step is kept because TouchEnded derives the coasting speed
        // from it.
        m_fOffset += m_fLastDelta;
        m_fLastX = pt.x;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CMercenaryPage1::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    if (m_nTouchID == pTouch->getID()) {
        m_nTouchID = -1;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (recordView && m_vRecord.size() > kRowsShown && m_bDragging) {
        // Coasting needs a drag of more than 30 in one direction and a finger still moving by more
        // than 1 at its last step, so a slow, careful drag stops where it is let go.
        if (std::fabs(pt.x - m_fStartX) > kTapSlop || std::fabs(pt.y - m_fStartY) > kTapSlop) {
            if (m_fLastDelta > 1.0f || m_fLastDelta < -1.0f) {
                m_nInertiaFrames = 90;
                // Render adds this step times the frames still left, 89 down to 0, so the list
                // slows evenly. A last step of 10 gives about 0.0123: 1.1 in the first frame and
                // some 49 in all.
                m_fInertiaStep = m_fLastDelta * 4.0f / 8100.0f * 2.5f;
            }
        }
    }
    if (pressedSlot >= 0 && pressedSlot < kSlots && m_slot[pressedSlot].player) {
        // The look-up goes out wherever the touch ends.
        const uint32_t id = m_slot[pressedSlot].player->GetID();
        // Reset before leaving early. The early return keeps a touch on a portrait from also
        // counting as a tap on the slot under it.
        pressedSlot = -1;
        SendRequest(101, 58, {{10, id}});
        vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,id:%d]\n", 1, 101, static_cast<int>(id));
        ApplyKeyboardRule();
        return bResult;
    }
    pressedSlot = -1;
    if (IsVisible()) {
        for (int l = 0; l < kSlots; ++l) {
            if (hud::Inside(hud::Rect(this, 3001u + static_cast<unsigned>(l)), pt.x, pt.y)) {
                TapSlot(l);
                break;
            }
        }
    }
    ApplyKeyboardRule();
    return bResult;
}

// True while the price box is open. It has to stay the same test as in keyBackClicked, which acts
// on that key.
bool CMercenaryPage1::KeepsBackKey()
{
    return !recordView && m_data.editFlag == 1 && Shown(this, 2018);
}

void CMercenaryPage1::keyBackClicked()
{
    if (!recordView && m_data.editFlag == 1 && Shown(this, 2018)) {
        // Only brings the page down; the price box stays open with its entry.
        keyboardRaised = false;
        vx::console::OutputEx(14, "keyBackClicked\n");
        MoveTo(m_nHomeX, m_nHomeY);
    }
}

// ---- Frame ----

void CMercenaryPage1::DrawSlotModel(int i)
{
    HIRENEWS& s = m_slot[i];
    // DrawRole returns on a null player, so a slot whose player was dropped draws nothing here.
    CMercenaryListPage::DrawRole(hud::Rect(this, 3005u + 2u * static_cast<unsigned>(i)), 77, 2.0f, s.player, "s000",
                                 RotationOf(s.occupation));
}

// Draws from back to front: frames, controls, icons, the slots' models and panels, the caption and
// last the record list. Animation and coasting advance here as well, so they stand still while the
// page is hidden.
void CMercenaryPage1::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    DrawBackGround();
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1004));
    hud::Icon(0, 189, hud::Rect(this, 1000));
    hud::Icon(12, 1, hud::Rect(this, 2000));
    hud::Icon(12, 17, hud::Rect(this, 1001));
    if (!recordView) {
        hud::Frame(0, m_wStatic5, hud::Rect(this, 2001));
        hud::Frame(0, m_wStatic7, hud::Rect(this, 2002));
        hud::Frame(0, m_wStatic7, hud::Rect(this, 2006));
    }
    for (unsigned id : {3000u, 3001u, 3002u}) {
        hud::Frame(0, m_wStatic1, hud::Rect(this, id));
    }
    // The remaining times are set before the controls draw them: a fallen
    // slot's time is drawn again over its panel, and both must read alike.
    for (int i = 0; i < kSlots; ++i) {
        if (m_slot[i].state != 0) {
            SlotTimeText(i);
        }
    }
    DrawControl();
    // Darkens the icon behind the caption by 0.6. The value is put back to 0 right after it, or
    // what follows would be drawn dark too.
    vx::graphics::SetCurrentUIBrightAdd(0.4f - 1.0f);
    hud::Icon(10, 1, hud::Rect(this, 3003));
    vx::graphics::SetCurrentUIBrightAdd(0.0f);
    if (!recordView) {
        hud::Icon(0, 193, hud::Rect(this, 2005), 0xFFFF0000u);
        // 29 is the gold icon and 30 the money icon, so the flag tells which of the two the price
        // is in.
        hud::Icon(0, m_data.priceFlag == 1 ? 29u : 30u, hud::Rect(this, 2009));
        hud::Icon(0, 29, hud::Rect(this, 2013));
        hud::Icon(0, 30, hud::Rect(this, 2015));
    } else if (m_vRecord.size() <= kRowsShown) {
        hud::Frame(0, m_wScrollbar, hud::Rect(this, 2022));
    }
    DrawForeground();
    if (m_data.starFlag == 1) {
        m_starAnim.dwCurTime += vx::time::GetTimeElapse();
        const RECTF star = hud::Rect(this, 3004);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(star.left - 5.0f, star.top, m_starAnim, 0xFFFFFFFFu, 1.0f);
    }
    const float F = static_cast<float>(m_pFont->GetFontSize());
    CPlayer* pMain = Main();
    for (int i = 0; i < kSlots; ++i) {
        HIRENEWS& s = m_slot[i];
        const unsigned u = static_cast<unsigned>(i);
        if (s.state != 0) {
            DrawSlotModel(i);
            if (s.state == 2 || s.state == 3) {
                hud::Frame(0, m_wStatic1, hud::Rect(this, 3001u + u));
                const RECTF m = hud::Rect(this, 3009u + u);
                const float cx = (m.left + m.right) * 0.5f;
                const float cy = (m.top + m.bottom) * 0.5f;
                const char* l1 = Text(s.state == 2 ? 10474 : 10493);
                const char* l2 = Text(s.state == 2 ? 10475 : 10494);
                m_pFont->BeginRenderText();
                // On the slate panel: the red-brown line outlined light, the pale one dark.
                m_pFont->RenderText(cx - m_pFont->GetWidthFromString(l1) * 1.1f * 0.5f, cy, l1, kRedBrown, 0xFFFFFFFFu,
                                    1.0f, 1.1f);
                m_pFont->RenderText(cx - m_pFont->GetWidthFromString(l2) * 0.9f * 0.5f, cy - (0.9f * F + 20.0f), l2,
                                    kNameColour, 0xFF000000u, 1.0f, 0.9f);
                m_pFont->EndRenderText();
                // The panel hides the fallen player; its dismiss button and
                // remaining time, drawn under it, are drawn again over it.
                for (unsigned id : {3011u + u, 4000u + u}) {
                    vx::ui::Control* pControl = GetControl(id);
                    if (pControl && pControl->IsVisible()) {
                        pControl->Render();
                    }
                }
            }
            const RECTF portrait = hud::Rect(this, 4002u + u);
            hud::Icon(0, 41, pressedSlot == i ? hud::Grow(portrait, 5.0f) : portrait);
        } else {
            // The look of an empty slot depends on the player's level. Without a player the frame
            // ends here, before the caption and the list.
            if (!pMain) {
                return;
            }
            if (pMain->GetLevel() > 19 || i != 1) {
                hud::Icon(0, 18, hud::Rect(this, 3009u + u));
            } else {
                const RECTF r = hud::Rect(this, 3002);
                const char* psz = Text(10501);
                m_pFont->BeginRenderText();
                m_pFont->RenderText((r.left + r.right) * 0.5f - m_pFont->GetWidthFromString(psz) * 1.1f * 0.5f,
                                    (r.top + r.bottom) * 0.5f, psz, kNameColour, 1.1f);
                m_pFont->EndRenderText();
            }
        }
    }
    const RECTF cap = hud::Rect(this, 3003);
    const char* pszCap = Text(m_data.starFlag == 1 ? 10469 : 10487);
    const float cx = (cap.left + cap.right) * 0.5f - m_pFont->GetWidthFromString(pszCap) * 1.1f * 0.5f;
    const float cy = (cap.top + cap.bottom) * 0.5f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(cx - 2.0f, cy, pszCap, 0xFF000000u, 1.1f);
    m_pFont->RenderText(cx + 2.0f, cy, pszCap, 0xFF000000u, 1.1f);
    m_pFont->RenderText(cx, cy + 2.0f, pszCap, 0xFF000000u, 1.1f);
    m_pFont->RenderText(cx, cy - 2.0f, pszCap, 0xFF000000u, 1.1f);
    m_pFont->RenderText(cx, cy, pszCap, 0xFFFFD59Au, 0xFFFFD59Au, 0xFFFF8400u, 0xFFFF8400u, 1.1f);
    m_pFont->EndRenderText();
    if (recordView) {
        if (m_vRecord.size() > kRowsShown) {
            if (m_nInertiaFrames > 0) {
                --m_nInertiaFrames;
                // The frame count is lowered first, so the last coasting frame adds 0 and the list
                // comes to rest smoothly.
                m_fOffset += m_fInertiaStep * static_cast<float>(m_nInertiaFrames);
            }
            const float fMax = static_cast<float>(m_vRecord.size()) * kRowHeight - 400.0f;
            // One clamp per frame holds both dragging and coasting within the list. The scrollbar
            // then gets whole rows, the fraction being cut.
            m_fOffset = std::min(std::max(m_fOffset, 0.0f), fMax);
            if (auto* bar = Ctl<vx::ui::Scrollbar>(this, 2021)) {
                bar->SetPos(static_cast<int>(m_fOffset / kRowHeight));
            }
        }
        const RECTF clip = hud::Rect(this, 2020);
        vx::graphics::BeginClipRectRender(&clip, 78);
        HireNewsOutput();
        vx::graphics::EndClipRectRender();
    }
}

void CMercenaryPage1::HireNewsOutput()
{
    if (!m_pFont) {
        return;
    }
    const float F = static_cast<float>(m_pFont->GetFontSize());
    const RECTF list = hud::Rect(this, 2023);
    const float T = list.top, H = hud::Height(list);
    const float x0 = list.left - m_fClipLeft;
    const char* pszBefore = Text(10127);
    const char* pszAfter = Text(10174);
    const float wBefore = static_cast<float>(m_pFont->GetWidthFromString(pszBefore));
    m_pFont->BeginRenderText();
    char sz[256];
    for (size_t k = 0; k < m_vRecord.size(); ++k) {
        const HIRERECORD& r = m_vRecord[k];
        // A larger offset moves the rows up, and each record lies kRowHeight below the one before.
        // With the list area 350 above the clip's corner, 40 high, a font size of 20 and no
        // offset, record 0 gives 40 + (350 + 11 - 20) = 381. Its first line is then at 381 - 18 +
        // 5 = 368 and its second at 350.
        const float y = H + std::trunc(m_fOffset + (T + (H - 0.9f * F) * 0.5f - m_fClipTop) - 20.0f -
                                       kRowHeight * static_cast<float>(k));
        const float y1 = y - 0.9f * F + 5.0f;
        m_pFont->RenderText(x0, y1, pszBefore, kRecordText, kDarkOutline, 1.0f, 0.9f);
        m_pFont->RenderText(x0 + wBefore, y1, r.name.c_str(), kRedBrown, kLightOutline, 1.0f, 0.9f);
        const float wName = static_cast<float>(m_pFont->GetWidthFromString(r.name.c_str()));
        m_pFont->RenderText(x0 + wBefore + wName, y1, pszAfter, kRecordText, kDarkOutline, 1.0f, 0.9f);
        FormatCut(sz, sizeof(sz), Text(r.kind == 1 ? 10484 : 10485), static_cast<int>(r.value));
        m_pFont->RenderText(x0, y - 2.0f * 0.9f * F + 5.0f, sz, kRecordValue, kDarkOutline, 1.0f, 0.9f);
    }
    m_pFont->EndRenderText();
}

// ---- Buy-gold box ----

void MercenaryBuyGold(void*)
{
    if (CMercenaryPage1* p = Page1()) {
        OpenCShoppingMallPage(0, p);
    }
}

void MercenaryCancelBuyGold(void*)
{
    // The box may outlast the page. Only a page still visible becomes the popup again, so
    // cancelling does not bring back a closed one.
    if (CMercenaryPage1* p = Page1(); p && p->IsVisible()) {
        p->BeginPopup();
    }
}
