// Arena hub: rank, dan and points or the promotion series, challenges and
// their recovery, the week's countdown, reward buttons and the fight list.
//   Opening: Open, TrueOpen, Init, Close, TrueClose
//   Challenge: TouchChangeBt, BuyChallenges and the message-box answers
//   Week and fights: GetWeeksEndTime, ToObtainGrandInformation, RecordTextId
//   Frame: Render, StepRecovery, StepScroll, TheGrandRecordDraw
//   Input: HandleInput, TouchBegan, TouchMoved, TouchEnded

#include "interface/arena/TheArenaDirectPage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/arena/TheArenaHelpPage.h"
#include "interface/arena/TheArenaRewardPage.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace {

constexpr uint32_t kOutline = 0xFF000000u;
constexpr uint32_t kLabel = 0xFFF3CE9Fu;
// Row of the VIP function table that governs buying challenges: "show_vip_lev" decides whether the
// buy button is drawn, "vip_level" whether a purchase is offered.
constexpr int kVipFunctionRow = 7;

using pages::Table;
using pages::Main;

// The message-box answers are free functions without a page of their own, so they find the hub
// here on each call. Null when there is no interface table.
CTheArenaDirectPage* Hub()
{
    CInterface* t = Table();
    return t ? t->GetTheArenaDirectPage() : nullptr;
}

CMsgBoxPage* Box()
{
    CInterface* t = Table();
    return t ? t->GetMsgBoxPage() : nullptr;
}

// All deadlines of this page (next recovery, next midnight) are kept on this millisecond clock, so
// they can be compared with it directly.
int NowMs() { return static_cast<int>(vx::time::GetCurTime()); }

// Brings the hub up even when it is hidden, unlike PopupIfShown, which leaves a hidden hub alone.
void Popup()
{
    if (CTheArenaDirectPage* p = Hub()) {
        p->BeginPopup();
    }
}

void PopupIfShown()
{
    CTheArenaDirectPage* p = Hub();
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

// Next challenge recovery on the game clock: an hour after the last one.
int NextRecovery(CPlayer* pMain)
{
    // Summed in 64 bits, in seconds of the service clock. A last recovery at 1000 with the clock
    // at 1600 leaves 1000 + 3600 - 1600 = 3000 seconds.
    const int64_t nLeft = static_cast<int64_t>(pMain->GetVarInt("ARENA_RECOVER_TIME")) + 3600 -
                          gm::GetServiceTimeUN();
    // Moves the remainder onto the local clock: 3000 seconds become 3000000 ms from now. If the
    // hour has already passed, the result lies before the present.
    return static_cast<int>(nLeft * 1000 + NowMs());
}

// Present values of a history record, in the order the texts take them.
enum : unsigned { kChange = 1, kThird = 2, kSecond = 4, kOneGoods = 8, kTwoGoods = 16 };

}  // namespace

namespace Cmd {
tagQustHistoryArenaRank::tagQustHistoryArenaRank()
{
    // The whole message is cleared first, since clearing later would wipe the command bytes and
    // the three marks set below.
    std::memset(bytes, 0, sizeof(bytes));
    bytes[0] = 1;
    bytes[1] = 223;
    for (size_t at : {54u, 128u, 202u}) {
        bytes[at] = 1;
    }
}
}  // namespace Cmd

// Turns a fight level into a row of the advance table, held to 1 through 21: level 0 reads row 1
// and level 25 reads row 21.
int ArenaDanRow(int nFightLevel)
{
    constexpr int kTopDan = 21;
    return nFightLevel < 1 ? 1 : (nFightLevel > kTopDan ? kTopDan : nFightLevel);
}

// ---- Message-box answers ----

void TheArenaAddNumber(void*)
{
    // BuyChallenges has already compared the gold and the purchases left before it opened the box,
    // so this answer just asks for the purchase. The hub comes back even without a player.
    if (CPlayer* p = Main()) {
        p->BuyArena();
    }
    Popup();
}

void CancelCurPromptBox(void*) { Popup(); }

void ArenaShowVipPage(void*) { OpenVipPage(Hub()); }

// Serves as the "no" answer, as the close event and as the single answer of the box for VIP 15 and
// above.
void ArenaCancelShowVipPage(void*) { PopupIfShown(); }

void TADBuyGold(void*) { OpenCShoppingMallPage(0, Hub()); }

void TADCancelBuyGold(void*) { PopupIfShown(); }

// ---- Opening ----

CTheArenaDirectPage::CTheArenaDirectPage()
{
    // The reward flashes share one animation. Render picks the entry by reward number, 1 or 2; the
    // banner's animation belongs to the promotion view.
    for (auto& a : m_flash) {
        a.dwAnimID = 47;
    }
    m_banner.dwAnimID = 16;
}

CTheArenaDirectPage::~CTheArenaDirectPage()
{
    m_vecLines.clear();
    // The page holds a reference to each particle system that Create made and gives it back here;
    // either may be null if Create never got that far.
    for (vx::ui::ParticleSystemQuad** pp : {&m_pFire, &m_pSmoke}) {
        if (*pp) {
            (*pp)->release();
            *pp = nullptr;
        }
    }
}

bool CTheArenaDirectPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // These controls serve as rectangles: Render and its helpers draw into them, and TouchBegan
    // tests 1002 by position, so they need not become active themselves.
    for (unsigned int id : {1002u, 1005u, 1008u, 1010u, 2009u, 2010u}) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->SetCanBeActive(false);
        }
    }
    for (unsigned int id = 2000; id <= 2007; ++id) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->SetCanBeActive(false);
        }
    }
    // The player cannot drag this bar. ToObtainGrandInformation sets its range and StepScroll its
    // position.
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1015))) {
        pBar->ModifyStyle(0x2000, 0);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        pBar->Enable(false);
    }
    // Created once: a second Create keeps the existing system instead of overwriting the pointer
    // and losing its reference.
    if (!m_pFire) {
        m_pFire = vx::ui::ParticleSystemQuad::create("particles_effect/huo.plist");
    }
    if (!m_pSmoke) {
        m_pSmoke = vx::ui::ParticleSystemQuad::create("particles_effect/yanwu.plist");
    }
    // Both groups of view controls start hidden. Init then shows one of them, 2007 to 2010 for
    // points or 2000 to 2006 for the promotion series.
    ShowRange(2000, 2010, false);
    m_strRecover.reserve(64);
    m_strWeekLine.reserve(256);
    m_strWeek.reserve(128);
    return true;
}

// Both ends are included, and ids without a control are skipped.
void CTheArenaDirectPage::ShowRange(unsigned int nFirst, unsigned int nLast, bool bShow)
{
    for (unsigned int id = nFirst; id <= nLast; ++id) {
        if (vx::ui::Window* p = GetControl(id)) {
            p->ShowWindow(bShow);
        }
    }
}

// The first of two opening steps: it resets the reward state and asks for the records, but does
// not show the page. TrueOpen does that, after Init has filled in what is drawn.
void CTheArenaDirectPage::Open(bool)
{
    PlayUiSoundEffect(1);
    // Without the goods table no query goes out; the table supplies the names of the goods in the
    // fight list.
    if (!GetGoodsTable()) {
        return;
    }
    m_bCanAward = false;
    m_bRewardState[0] = m_bRewardState[1] = m_bRewardState[2] = false;
    m_nViewMode = 0;
    Cmd::tagQustHistoryArenaRank query;
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(query.bytes),
                                                static_cast<int>(sizeof(query.bytes)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 223);
}

void CTheArenaDirectPage::TrueOpen()
{
    if (CInterface* t = Table()) {
        vx::ui::Dialog* pHud = t->GetMainScenePage();
        if (pHud && pHud->IsVisible()) {
            pHud->Close();
        }
    }
    // Init fails without a player or a font. The main scene page is already closed by then, so
    // control is handed back to the main loop instead of leaving the hub half opened.
    if (!Init()) {
        ReturnToMainLoopGame();
        return;
    }
    m_bChangeBtTouched = false;
    BeginPopup();
}

// Reads the player and the tables into the members that Render uses, so the page shows the dan and
// points as they were at opening. Returns 1 on success and 0 when the player or font is missing.
int CTheArenaDirectPage::Init()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return 0;
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!m_pFont) {
        return 0;
    }
    // -1 means no pressed button and no followed finger. A midnight of 0 means no deadline;
    // GetWeeksEndTime sets the real one further down, so this reset has to come before that call.
    m_nPressed = -1;
    m_nTouchID = -1;
    m_nNextMidnight = 0;
    m_scroll.Reset();

    const int nDan = ArenaDanRow(pMain->GetFightLevel());
    const zConfigTable* pAdvance = GetAdvanceTable();
    // Without the advance table these stay 0: no badge is drawn, and a need of 0 points leads to
    // the top-dan branch below.
    m_nDanNameID = pAdvance ? static_cast<int>(pAdvance->cellToFloat(static_cast<uint32_t>(nDan), "nameid")) : 0;
    m_nDanIcon = pAdvance ? static_cast<int>(pAdvance->cellToFloat(static_cast<uint32_t>(nDan), "iconid")) : 0;
    m_nDanImageSet = pAdvance ? static_cast<int>(pAdvance->cellToFloat(static_cast<uint32_t>(nDan), "imagesetid")) : 0;
    m_fPoints = static_cast<float>(pMain->GetArenaLevel());
    // Negative points would give the progress bar a negative width.
    if (m_fPoints < 0.0f) {
        m_fPoints = 0.0f;
    }
    m_fPointsNeeded = pAdvance ? pAdvance->cellToFloat(static_cast<uint32_t>(nDan), "advancepoint") : 0.0f;

    int nBanner = 10776;
    // A dan that needs no points has no promotion above it. The view then shows the number of won
    // fights in the records instead of a progress bar; a positive nCount marks a win.
    if (m_fPointsNeeded <= 0.0f) {
        m_bNormalView = true;
        m_nTopDanWins = 0;
        for (const sArenaReocrd& r : pMain->GetArenaRecords()) {
            if (r.nCount > 0) {
                ++m_nTopDanWins;
            }
        }
        nBanner = 10795;
    } else {
        // With 100 needed, 80 points keep the points view, while exactly 100 switches to the
        // promotion series and its own banner text.
        m_bNormalView = m_fPoints < m_fPointsNeeded;
        if (!m_bNormalView) {
            nBanner = 10777;
        }
    }
    ShowRange(2007, 2010, m_bNormalView);
    ShowRange(2000, 2006, !m_bNormalView);
    hud::SetText(GetControl(1014), hud::Text(nBanner));

    // Besides returning the days text, this call sets the date range in control 1007 and the
    // midnight deadline.
    m_strWeek = GetWeeksEndTime();
    m_nNextRecover = NextRecovery(pMain);
    m_nCountdownRef = NowMs();
    const float fRowH = hud::Height(hud::Rect(this, 1016));
    // Whole lines that fit: a list of 200 with a line of 30 gives 6. Must be known before
    // ToObtainGrandInformation, which sizes the scrollbar by it.
    m_nVisibleRows = fRowH > 0.0f ? static_cast<int>(hud::Height(hud::Rect(this, 1012)) / fRowH) : 0;
    ToObtainGrandInformation();

    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", m_wStatic6);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal14", m_wStatic14);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_wScrollbar);
    return 1;
}

// Hides the hub and drops the wrapped lines, leaving the fight state and camp as they are;
// TrueClose is the way out of the arena.
void CTheArenaDirectPage::Close()
{
    m_vecLines.clear();
    ShowWindow(false);
}

// Leaves the arena for good: the fight scene state and the player's camp are reset before the main
// loop takes over again.
void CTheArenaDirectPage::TrueClose()
{
    GameManager::GetInstance()->SetFightSceneState(FIGHTSCENESTATE_NONE);
    if (CPlayer* p = Main()) {
        p->SetCamp(1);
    }
    ShowWindow(false);
    ReturnToMainLoopGame();
}

// ---- Challenge ----

void CTheArenaDirectPage::TouchChangeBt()
{
    // Set before any test, so it is on even when the touch only leads to the purchase box.
    // TrueOpen clears it.
    m_bChangeBtTouched = true;
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    // With a challenge left, the request 1/55 goes out and nothing else happens here. With none
    // left, the touch turns into an offer to buy some.
    if (pMain->GetVarInt("ARENA_CHANCE") > 0) {
        uint8_t cmd[6] = {1, 55, 0, 0, 0, 0};
        gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
        return;
    }
    BuyChallenges(180558);
}

// Passes three gates in order: VIP level, purchases left, gold. The first that fails opens its own
// box and ends the call, so at most one box opens. nGateText is the text for the VIP gate and
// differs by caller.
void CTheArenaDirectPage::BuyChallenges(int nGateText)
{
    CPlayer* pMain = Main();
    CMsgBoxPage* pBox = Box();
    if (!pMain || !pBox) {
        return;
    }
    const zConfigTable* pFunctions = GetVipFunctionTable();
    const int nVip = static_cast<int>(pMain->GetVipLevel());
    // A missing table gives a required level of 0, which passes this gate.
    const int nNeed = pFunctions ? pFunctions->cellToInt32(static_cast<uint32_t>(kVipFunctionRow), "vip_level") : 0;
    char sz[256];
    if (nVip < nNeed) {
        FormatCut(sz, sizeof(sz), hud::Text(nGateText), nNeed);
        pBox->Open(sz, EMSG_YESNO, ArenaShowVipPage, ArenaCancelShowVipPage, 180496, 30137, 30140, false, false);
        // Closing the box in another way runs the same function as its "no" button, so the hub is
        // handled alike in both cases.
        pBox->SetCloseEvent(ArenaCancelShowVipPage);
        return;
    }
    const zConfigTable* pVip = GetVipListTable();
    const int nBought = pMain->GetVarInt("ARENA_BUY");
    // The VIP row's allowance less what was bought: 5 allowed and 3 bought leave 2. Without the
    // table the allowance is 0 and no purchase is offered.
    const int nLeft = (pVip ? pVip->cellToInt32(static_cast<uint32_t>(nVip), "arenabuy") : 0) - nBought;
    if (nLeft <= 0) {
        // From VIP 15 on the box has just an OK button; below that it offers the VIP page.
        if (nVip >= 15) {
            pBox->Open(hud::Text(180554), EMSG_OK, ArenaCancelShowVipPage, nullptr, 30136, 30137, 30140, false, false);
        } else {
            pBox->Open(hud::Text(180555), EMSG_YESNO, ArenaShowVipPage, ArenaCancelShowVipPage, 180517, 30137, 30140,
                       false, false);
        }
        pBox->SetCloseEvent(ArenaCancelShowVipPage);
        return;
    }
    // The price depends on the purchases already made, so it has to be worked out again for each
    // offer.
    const int nPrice = BuyPrice(nBought);
    // Gold equal to the price is enough. The box names the price and the purchases left; the
    // purchase itself waits for TheArenaAddNumber.
    if (pMain->GetGold() >= static_cast<uint32_t>(nPrice)) {
        FormatCut(sz, sizeof(sz), hud::Text(10775), nPrice, nLeft);
        pBox->Open(sz, EMSG_YESNO, TheArenaAddNumber, CancelCurPromptBox, 30136, 30137, 30140, false, false);
        pBox->SetCloseEvent(CancelCurPromptBox);
        return;
    }
    // Too little gold leads to the shopping mall instead, or back to the hub on refusal.
    pBox->Open(hud::Text(180371), EMSG_YESNO, TADBuyGold, TADCancelBuyGold, 180431, 30137, 30140, false, false);
    pBox->SetCloseEvent(TADCancelBuyGold);
}

// ---- Week and fight list ----

std::string CTheArenaDirectPage::GetWeeksEndTime()
{
    GameManager* pManager = GameManager::GetInstance();
    std::tm now = pManager->GetServiceTime();
    std::string strDays;
    int nStartMonth = 0, nStartDay = 0, nEndMonth = 0, nEndDay = 0;
    // mktime also corrects the fields of now, including the weekday, so tm_wday is read after it.
    // When it fails with -1, the dates stay 0 and no midnight is set.
    const time_t tNow = std::mktime(&now);
    const int w = now.tm_wday;
    if (tNow != static_cast<time_t>(-1) && w >= 0 && w <= 6) {
        // The week runs from Sunday (0) to Saturday (6). On Wednesday the 15th, w is 3: the start
        // is three days back, the 12th, and the end three days on, the 18th.
        const time_t tStart = tNow - static_cast<time_t>(w) * 86400;
        const time_t tEnd = tNow + static_cast<time_t>(6 - w) * 86400;
        std::tm start {}, end {};
        localtime_r(&tStart, &start);
        localtime_r(&tEnd, &end);
        // tm_mon counts from 0, so January needs the added 1; tm_mday already counts from 1.
        nStartMonth = start.tm_mon + 1;
        nStartDay = start.tm_mday;
        nEndMonth = end.tm_mon + 1;
        nEndDay = end.tm_mday;
        // Wednesday gives 6 - 3 = 3 days. On Saturday no full day is left, so the text stays empty
        // and the countdown shows the time alone.
        if (w < 6) {
            char sz[128];
            FormatCut(sz, sizeof(sz), hud::Text(10868), 6 - w);
            strDays = sz;
        }
        std::tm midnight = now;
        midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
        const time_t tMidnight = std::mktime(&midnight);
        // Seconds from the service time to the end of today, moved onto the local clock: at 22:00
        // there are 7200 left, so the deadline is 7200000 ms from now.
        m_nNextMidnight = NowMs() + static_cast<int>((static_cast<int64_t>(tMidnight) + 86400 - pManager->GetServiceTimeUN()) * 1000);
    }
    char sz[128];
    FormatCut(sz, sizeof(sz), hud::Text(10741), nStartMonth, nStartDay, nEndMonth, nEndDay);
    hud::SetText(GetControl(1007), sz);
    return strDays;
}

int CTheArenaDirectPage::RecordTextId(const sArenaReocrd& r)
{
    // Text ids by the set of present values: won, lost, lost with a negative
    // change (0 when the set has no change). The lost text of "third, second,
    // both goods" is 11186, as the game's table has it.
    struct Row {
        // A combination of the present-value flags; a record must match it exactly, not just
        // contain it.
        unsigned set;
        int won, lost, negative;
    };
    static const Row kRows[] = {
        {0, 11101, 11151, 0},
        {kChange, 11102, 11152, 11174},
        {kThird, 11103, 11153, 0},
        {kSecond, 11104, 11154, 0},
        {kOneGoods, 11105, 11155, 0},
        {kChange | kThird, 11106, 11156, 11175},
        {kChange | kSecond, 11107, 11157, 11176},
        {kChange | kOneGoods, 11108, 11158, 11177},
        {kThird | kSecond, 11109, 11159, 0},
        {kThird | kOneGoods, 11110, 11160, 0},
        {kSecond | kOneGoods, 11111, 11161, 0},
        {kTwoGoods, 11112, 11162, 0},
        {kChange | kThird | kSecond, 11113, 11163, 11178},
        {kChange | kThird | kOneGoods, 11114, 11164, 11179},
        {kChange | kSecond | kOneGoods, 11115, 11165, 11180},
        {kChange | kTwoGoods, 11116, 11166, 11181},
        {kThird | kSecond | kOneGoods, 11117, 11167, 0},
        {kThird | kTwoGoods, 11118, 11168, 0},
        {kSecond | kTwoGoods, 11119, 11169, 0},
        {kChange | kThird | kSecond | kOneGoods, 11120, 11170, 11182},
        {kChange | kThird | kTwoGoods, 11121, 11171, 11183},
        {kChange | kSecond | kTwoGoods, 11122, 11172, 11184},
        {kThird | kSecond | kTwoGoods, 11123, 11186, 0},
        {kChange | kThird | kSecond | kTwoGoods, 11124, 11173, 11185},
    };
    // Values of -12, 0, 5, 2, 0 set kChange, kThird and kOneGoods, 1 + 2 + 8 = 11. With nCount at
    // 0 that row gives 11179, the lost text for a negative change.
    unsigned set = 0;
    if (r.nValue[0] != 0) set |= kChange;
    if (r.nValue[2] > 0) set |= kThird;
    if (r.nValue[1] > 0) set |= kSecond;
    // It does not matter which of the two goods is present, just how many, so kOneGoods and
    // kTwoGoods never occur together.
    const int nGoods = (r.nValue[3] > 0 ? 1 : 0) + (r.nValue[4] > 0 ? 1 : 0);
    if (nGoods == 1) set |= kOneGoods;
    if (nGoods == 2) set |= kTwoGoods;
    for (const Row& row : kRows) {
        if (row.set == set) {
            if (r.nCount > 0) return row.won;
            // A lost fight with a positive change, or with no change at all, uses the plain lost
            // text.
            return r.nValue[0] < 0 && row.negative != 0 ? row.negative : row.lost;
        }
    }
    // The 24 rows cover the eight mixes of change, third and second with none, one or two goods,
    // so each set built above finds its row.
    return 0;
}

// Rebuilds the wrapped lines from the player's records. Needs the font and m_nVisibleRows from
// Init, since one wraps the text and the other sizes the bar.
void CTheArenaDirectPage::ToObtainGrandInformation()
{
    m_vecLines.clear();
    CPlayer* pMain = Main();
    const float fWidth = hud::Width(hud::Rect(this, 1016));
    if (pMain) {
        const zConfigTable* pGoods = GetGoodsTable();
        const std::vector<sArenaReocrd> records = pMain->GetArenaRecords();
        for (const sArenaReocrd& r : records) {
            // Names and goods keys are read within their areas whatever arrived.
            char szName[32], szKey1[64], szKey2[64];
            std::memcpy(szName, r.szName, sizeof(szName));
            szName[sizeof(szName) - 1] = '\0';
            std::memcpy(szKey1, r.szText1, sizeof(szKey1));
            szKey1[sizeof(szKey1) - 1] = '\0';
            std::memcpy(szKey2, r.szText2, sizeof(szKey2));
            szKey2[sizeof(szKey2) - 1] = '\0';
            // Eight places are the most a record can fill: the name, three values, and a name and
            // count for each of two goods.
            vx::format::Arg args[8] = {szName, 0, 0, 0, 0, 0, 0, 0};
            size_t n = 1;
            // Taken in 64 bits: the server's change may be INT_MIN.
            if (r.nValue[0] != 0) args[n++] = vx::format::Arg(std::llabs(static_cast<long long>(r.nValue[0])));
            // The order change, third, second, goods must match the texts RecordTextId picks.
            // Values -12, 0, 5, 2, 0 give the name, 12, 5, the first goods' name and 2, so n ends
            // at 5.
            if (r.nValue[2] > 0) args[n++] = vx::format::Arg(r.nValue[2]);
            if (r.nValue[1] > 0) args[n++] = vx::format::Arg(r.nValue[1]);
            const char* keys[2] = {szKey1, szKey2};
            for (int g = 0; g < 2; ++g) {
                if (r.nValue[3 + g] > 0) {
                    // Both the goods name and its count are added, or neither, so the arguments
                    // after them keep their places.
                    args[n++] = vx::format::Arg(hud::Text(pGoods ? pGoods->cellToInt32(keys[g], "nameid") : 0));
                    args[n++] = vx::format::Arg(r.nValue[3 + g]);
                }
            }
            char sz[1024];
            FormatCutArgs(sz, sizeof(sz), hud::Text(RecordTextId(r)), args, n);
            StringParsing(sz, fWidth);
        }
    }
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1015));
    if (!pBar) {
        return;
    }
    const int nLines = static_cast<int>(m_vecLines.size());
    // Counted in wrapped lines, not records, since one record may take several. With 20 lines, 8
    // visible and a bar of 100, the range is 12 / 20 * 100 = 60.
    if (nLines > m_nVisibleRows) {
        pBar->ShowWindow(true);
        pBar->SetMaxPos(static_cast<int>(static_cast<float>(nLines - m_nVisibleRows) / static_cast<float>(nLines) *
                                         hud::Height(hud::Rect(pBar))));
        pBar->SetPos(0);
    } else {
        pBar->ShowWindow(false);
    }
}

void CTheArenaDirectPage::StringParsing(const std::string& strText, float fWidth)
{
    if (m_pFont) {
        // Adds the wrapped pieces to the lines of earlier records. The scale of 0.9 has to stay
        // equal to the one TheGrandRecordDraw uses, or lines would no longer fit the width they
        // were cut for.
        m_pFont->SplitText(strText.c_str(), fWidth, m_vecLines, 0.9f);
    }
}

// ---- Frame ----

void CTheArenaDirectPage::StepRecovery()
{
    CPlayer* pMain = Main();
    const int nNow = NowMs();
    m_nCountdownRef = nNow;
    // Once the deadline passes, the next one is worked out from the player's current recovery
    // time. Until that variable moves on, the deadline stays in the past and this runs again each
    // frame.
    if (nNow >= m_nNextRecover && pMain) {
        m_nNextRecover = NextRecovery(pMain);
        m_nCountdownRef = NowMs();
    }
    m_strRecover.clear();
    // Milliseconds to whole seconds: 125000 left gives 125. The text is cleared first because the
    // string is kept between frames.
    gm::ChangeUint2TimeStrNoHour((m_nNextRecover - m_nCountdownRef) / 1000, m_strRecover, 0);
}

float CTheArenaDirectPage::MaxOffset() const
{
    // The lines that do not fit, in row pitches: 20 lines with 8 visible give 12 pitches. The
    // value is negative when all lines fit, so StepScroll asks Overflows before using it.
    return static_cast<float>(static_cast<int>(m_vecLines.size()) - m_nVisibleRows) * kRowPitch;
}

void CTheArenaDirectPage::StepScroll()
{
    if (!Overflows()) {
        return;
    }
    m_scroll.Advance();
    m_scroll.Clamp(MaxOffset());
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1015))) {
        const float fMax = MaxOffset();
        // Maps the offset onto the bar's range: half of fMax with a range of 60 gives 30. The test
        // avoids a division by zero.
        pBar->SetPos(fMax > 0.0f ? static_cast<int>(m_scroll.fOffset / fMax * static_cast<float>(pBar->GetMaxPos())) : 0);
    }
}

void CTheArenaDirectPage::TheGrandRecordDraw(int nFirst)
{
    if (!m_pFont) {
        return;
    }
    const RECTF rcList = hud::Rect(this, 1012);
    const RECTF rcRow = hud::Rect(this, 1016);
    const float fRowH = hud::Height(rcRow);
    const float fFontH = static_cast<float>(m_pFont->GetFontSize()) * 0.9f;
    vx::graphics::BeginClipRectRender(&rcList, 0);
    m_pFont->BeginRenderText();
    const int nLines = static_cast<int>(m_vecLines.size());
    for (int i = nFirst; i <= nFirst + m_nVisibleRows && i < nLines; ++i) {
        // An offset below zero can make the first line negative; it must not be used as an index.
        if (i < 0) {
            continue;
        }
        // Lines are spaced by kRowPitch, the unit of MaxOffset and of the first line in Render;
        // the height of control 1016 merely centres the text. Coordinates are relative to the
        // clipped list, and a larger offset lifts the lines.
        const float y = rcRow.top - rcList.top + m_scroll.fOffset - kRowPitch * static_cast<float>(i) +
                        (fRowH - fFontH) / 2.0f;
        m_pFont->RenderText(rcRow.left - rcList.left, y, m_vecLines[static_cast<size_t>(i)].c_str(), 0xFFFFFFFFu,
                            kOutline, 1.0f, 0.9f);
    }
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

void CTheArenaDirectPage::DrawPoints(vx::ui::TypeFont* pFont)
{
    // A positive need means there is a next dan to fill the bar for. The top dan falls through to
    // the count of won fights above the banner text.
    if (m_fPointsNeeded > 0.0f) {
        hud::Icon(3, 12, hud::Rect(this, 2009));
        RECTF rcBar = hud::Rect(this, 2010);
        float fShare = m_fPoints / m_fPointsNeeded;
        fShare = fShare > 1.0f ? 1.0f : fShare;
        // The fill grows from the left edge: 30 of 120 points is 0.25, which on a bar of 200 gives
        // a fill 50 wide.
        const RECTF rcFill {rcBar.left, rcBar.left + hud::Width(rcBar) * fShare, rcBar.top, rcBar.bottom};
        hud::Icon(0, 23, rcFill);
        hud::Icon(27, 45, hud::Rect(this, 1020));
        char sz[64];
        FormatCut(sz, sizeof(sz), hud::Text(10094), static_cast<int>(m_fPoints), static_cast<int>(m_fPointsNeeded));
        pFont->BeginRenderText();
        pFont->RenderText(rcBar, sz, kLabel, kOutline, 1.0f, 0.8f);
        pFont->EndRenderText();
        return;
    }
    const RECTF rc = hud::Rect(this, 1014);
    char sz[16];
    vx::format::Format(sz, sizeof(sz), "%d", m_nTopDanWins);
    const float w = pFont->GetWidthFromString(sz);
    pFont->BeginRenderText();
    pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top - static_cast<float>(pFont->GetFontSize()) - 5.0f, sz,
                      kLabel, kOutline, 1.0f, 1.0f);
    pFont->EndRenderText();
}

void CTheArenaDirectPage::DrawPromotion(vx::ui::TypeFont* pFont)
{
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF rcBanner = hud::Rect(this, 1014);
    // The corner lies 128 and 32 from the banner's middle, which centres an animation of 256 by
    // 64.
    pUI->DrawSequenceAnim(rcBanner.left + hud::Width(rcBanner) / 2.0f - 128.0f,
                          rcBanner.top + hud::Height(rcBanner) / 2.0f - 32.0f, m_banner, 0xFFFFFFFFu, 1.0f);
    CPlayer* pMain = Main();
    pFont->BeginRenderText();
    // Fights 0 to 4 map to the variables ADVANCE_FIGHT_0 to ADVANCE_FIGHT_4 and to controls 2002
    // to 2006. 1 and -1 draw their own text; any other value leaves the slot with its icon alone.
    for (int k = 0; k < 5; ++k) {
        const RECTF rc = hud::Rect(this, 2002u + static_cast<unsigned int>(k));
        hud::Icon(5, 18, rc);
        char szVar[32];
        vx::format::Format(szVar, sizeof(szVar), "ADVANCE_FIGHT_%d", k);
        const int nResult = pMain ? pMain->GetVarInt(szVar) : 0;
        if (nResult == 1) {
            pFont->RenderText(rc, hud::Text(10781), 0xFF96F0A0u, 0xFF0ADC23u, 0xFF96F0A0u, 0xFF0ADC23u, kOutline, 1.0f,
                              1.0f);
        } else if (nResult == -1) {
            pFont->RenderText(rc, hud::Text(10782), 0xFFF7B0B0u, 0xFFDC2C2Cu, 0xFFF7B0B0u, 0xFFDC2C2Cu, kOutline, 1.0f,
                              1.0f);
        }
    }
    pFont->EndRenderText();
    // The elapsed time is turned from milliseconds into seconds for the particle systems: 16
    // becomes 0.016.
    const float fSeconds = static_cast<float>(vx::time::GetTimeElapse()) * 0.001f;
    const unsigned int ids[2] = {1000, 1001};
    vx::ui::ParticleSystemQuad* systems[2] = {m_pFire, m_pSmoke};
    for (int i = 0; i < 2; ++i) {
        if (!systems[i]) {
            continue;
        }
        const RECTF rc = hud::Rect(this, ids[i]);
        systems[i]->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
        // The systems are advanced here and not elsewhere in the page, so they stand still while
        // the points view is shown.
        systems[i]->update(fSeconds);
        systems[i]->draw();
    }
}

void CTheArenaDirectPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    vx::ui::TypeFont* pFont = m_pFont;
    CPlayer* pMain = Main();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Black at about half opacity (127 of 255) over the whole design area, dimming what lies
    // behind the hub.
    vx::graphics::RenderSolidQuad(0, 0, vx::graphics::GetDesignWidth(), vx::graphics::GetDesignHeight(), 0x7F000000u);
    DrawBackGround();

    const unsigned int nFrameID = m_bNormalView ? 2008 : 2001;
    const unsigned int nDanBg = m_bNormalView ? 2007 : 2000;
    hud::Frame(0, m_wStatic8, hud::Rect(this, nFrameID));
    hud::Icon(11, 0, hud::Rect(this, nDanBg));

    const RECTF rcTitle = hud::Rect(this, 1005);
    hud::Icon(24, 27, rcTitle);
    hud::Frame(0, m_wStatic7, hud::Rect(this, 1011));
    hud::Frame(0, m_wStatic6, hud::Rect(this, 1022));
    pFont->BeginRenderText();
    pFont->RenderText(rcTitle, hud::Text(10771), 0xFFD8CAB4u, kOutline, 1.0f, 1.2f);
    pFont->EndRenderText();
    {
        char sz[128];
        FormatCut(sz, sizeof(sz), hud::Text(11675), pMain ? pMain->GetArenaRank() : 0);
        const RECTF rc = hud::Rect(this, 1022);
        // The text is measured unscaled, so the width is multiplied by the drawing scale of 1.1;
        // otherwise it would sit off centre.
        const float w = pFont->GetRichTextWidth(sz) * 1.1f;
        const float h = static_cast<float>(pFont->GetFontSize()) * 1.1f;
        pFont->BeginRenderText();
        pFont->RenderTextShadowEx(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + (hud::Height(rc) - h) / 2.0f, sz,
                                  0xFFFFFFFFu, kOutline, 1.0f, 1.1f);
        pFont->EndRenderText();
    }

    // The band behind the list's heading: dark at the ends, lighter in the middle.
    const RECTF rcBand = hud::Rect(this, 1013);
    const float fMid = (rcBand.left + rcBand.right) / 2.0f;
    for (int i = 0; i < 2; ++i) {
        const RECTF rcLeft {rcBand.left, fMid, rcBand.top, rcBand.bottom};
        const RECTF rcRight {fMid, rcBand.right, rcBand.top, rcBand.bottom};
        vx::graphics::RenderSolidQuad(&rcLeft, 0xFF201913u, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du);
        vx::graphics::RenderSolidQuad(&rcRight, 0xFF4E473Du, 0xFF201913u, 0xFF4E473Du, 0xFF201913u);
    }

    // Read once per frame, so the number shown and the decision about the recovery line agree.
    const int nChance = pMain ? pMain->GetVarInt("ARENA_CHANCE") : 0;
    hud::SetText(GetControl(1009), hud::Text(10772));
    {
        char sz[16];
        vx::format::Format(sz, sizeof(sz), "%d", nChance);
        hud::SetText(GetControl(1017), sz);
    }
    DrawControl();

    // The recovery countdown appears below ten challenges: 9 shows it, 10 does not. StepRecovery
    // runs only then, right before its text is used.
    m_bRecoveryShown = nChance < 10;
    if (m_bRecoveryShown) {
        StepRecovery();
        hud::Frame(0, m_wStatic14, hud::Rect(this, 1018));
        char sz[128];
        FormatCut(sz, sizeof(sz), hud::Text(11515), m_strRecover.c_str());
        pFont->BeginRenderText();
        pFont->RenderText(hud::Rect(this, 1019), sz, 0xFFD47C25u, kOutline, 1.0f, 0.8f);
        pFont->EndRenderText();
    }
    const zConfigTable* pFunctions = GetVipFunctionTable();
    // The buy icon depends on the VIP level. TouchEnded checks the same column again, since its
    // touch area exists whether or not the icon is drawn.
    if (pFunctions && pMain &&
        static_cast<int>(pMain->GetVipLevel()) >= pFunctions->cellToInt32(static_cast<uint32_t>(kVipFunctionRow), "show_vip_lev")) {
        RECTF rc = hud::Rect(this, 1008);
        if (m_nPressed == 1) {
            rc = hud::Grow(rc, 5.0f);
        }
        hud::Icon(0, 48, rc);
    }
    for (int k = 1; k <= 2; ++k) {
        RECTF rc = hud::Rect(this, 3000u + static_cast<unsigned int>(k));
        // The reward buttons 3001 and 3002 have the pressed codes 3 and 4, hence k + 2. A pressed
        // button is drawn 5 units larger.
        if (m_nPressed == k + 2) {
            rc = hud::Grow(rc, 5.0f);
        }
        hud::Icon(9, static_cast<unsigned int>(k), rc);
        const char* pszLabel = hud::Text(k == 1 ? 10786 : 10787);
        const float w = pFont->GetWidthFromString(pszLabel) * 0.8f;
        pFont->BeginRenderText();
        pFont->RenderText(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + 2.0f, pszLabel, kLabel, kOutline, 1.0f, 0.8f);
        pFont->EndRenderText();
    }

    // Weekly countdown; the week text moves on at midnight.
    const int nNow = NowMs();
    // The new call also sets the next deadline, so this fires once per midnight. The test for 0
    // keeps it from running each frame when no date could be worked out.
    if (m_nNextMidnight != 0 && nNow >= m_nNextMidnight) {
        m_strWeek = GetWeeksEndTime();
    }
    m_strWeekLine.clear();
    // The days go in first so that the remaining time follows them in the same line.
    m_strWeekLine += m_strWeek;
    gm::ChangeUint2TimeStr((m_nNextMidnight - nNow) / 1000, m_strWeekLine);
    {
        char sz[256];
        FormatCut(sz, sizeof(sz), hud::Text(10867), m_strWeekLine.c_str());
        const RECTF rc = hud::Rect(this, 1021);
        const float w = pFont->GetRichTextWidth(sz) * 0.7f;
        const float h = static_cast<float>(pFont->GetFontSize()) * 0.7f;
        pFont->BeginRenderText();
        pFont->RenderTextShadowEx(rc.left + (hud::Width(rc) - w) / 2.0f, rc.top + (hud::Height(rc) - h) / 2.0f, sz,
                                  0xFFFFFFFFu, kOutline, 1.0f, 0.7f);
        pFont->EndRenderText();
    }
    for (int k = 1; k <= 2; ++k) {
        // The flash is drawn over the button's own rectangle, after the icon and label, so it lies
        // on top of both.
        if (m_bRewardState[k]) {
            const RECTF rc = hud::Rect(this, 3000u + static_cast<unsigned int>(k));
            pUI->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_flash[k], 0xFFFFFFFFu);
        }
    }
    hud::Icon(16, 6, hud::Rect(this, 2011));
    if (m_bNormalView) {
        DrawPoints(pFont);
    } else {
        DrawPromotion(pFont);
    }

    // The dan badge and its name.
    const RECTF rcBadge = hud::Rect(this, 1010);
    if (m_nDanImageSet > 0) {
        hud::Icon(static_cast<unsigned int>(m_nDanImageSet), static_cast<unsigned int>(m_nDanIcon), rcBadge);
    }
    {
        const char* pszDan = hud::Text(m_nDanNameID);
        const float w = pFont->GetWidthFromString(pszDan);
        pFont->BeginRenderText();
        pFont->RenderText(rcBadge.left + (hud::Width(rcBadge) - w) / 2.0f,
                          rcBadge.top - static_cast<float>(pFont->GetFontSize()) / 2.0f, pszDan, 0xFFD4C8B4u, kOutline,
                          1.0f, 1.0f);
        pFont->EndRenderText();
    }

    StepScroll();
    DrawForeground();
    TheGrandRecordDraw(static_cast<int>(m_scroll.fOffset / kRowPitch));
}

// ---- Input ----

void CTheArenaDirectPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int nID) {
        auto* b = dynamic_cast<vx::ui::Button*>(GetControl(nID));
        return b && b->TestClick();
    };
    CInterface* t = Table();
    if (clicked(1004)) {
        PlayUiSoundEffect(2);
        // The close button leaves the arena completely, while the help button further down just
        // hides the hub.
        TrueClose();
    } else if (clicked(3003)) {
        PlayUiSoundEffect(3);
        if (CTheChartsPage* p = t ? t->GetTheChartsPage() : nullptr) {
            // The charts page is told it was reached from the arena before it opens.
            p->SetGOTheArena(true);
            p->Open(5);
        }
    } else if (clicked(3004)) {
        PlayUiSoundEffect(3);
        TouchChangeBt();
    } else if (clicked(3005)) {
        PlayUiSoundEffect(3);
        if (CTheArenaHelpPage* p = t ? t->GetTheArenaHelpPage() : nullptr) {
            p->Open();
        }
        Close();
    } else if (clicked(3006)) {
        PlayUiSoundEffect(3);
        OpenScoresShoppingPage(false, false, this);
    }
}

bool CTheArenaDirectPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // One finger is followed at a time. The base dialog sees each touch first, but a touch that is
    // not taken here, or that meets a hidden page, is answered with false.
    if (!IsVisible() || !loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
        return false;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // The pressed codes are shared with Render, TouchMoved and TouchEnded, so a change here has to
    // be made there too.
    const struct {
        unsigned int id;
        int pressed;
    } buttons[] = {{1002, 1}, {3001, 3}, {3002, 4}};
    for (const auto& b : buttons) {
        if (hud::Inside(hud::Rect(this, b.id), pt.x, pt.y)) {
            m_nPressed = b.pressed;
            PlayUiSoundEffect(3);
            break;
        }
    }
    // Unlike the buttons, the list remembers the touch for dragging; it starts only inside the
    // list area, and the last argument tells whether there is anything to scroll.
    if (hud::Inside(hud::Rect(this, 1012), pt.x, pt.y)) {
        m_scroll.Touch(pt.x, pt.y, Overflows());
    }
    return bResult;
}

bool CTheArenaDirectPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nPressed != -1) {
        const unsigned int id = m_nPressed == 1 ? 1002u : (m_nPressed == 3 ? 3001u : 3002u);
        // Sliding off the button cancels the press, and sliding back does not restore it, because
        // the code is already -1.
        if (!hud::Inside(hud::Rect(this, id), pt.x, pt.y)) {
            m_nPressed = -1;
        }
    }
    if (m_scroll.bDrag) {
        m_scroll.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CTheArenaDirectPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Frees the place for the next finger; without it TouchBegan would go on seeing the old touch
    // as the one being followed.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_scroll.bDrag) {
        m_scroll.Tap(pt.x, pt.y, Overflows());
    }
    // The code is copied and cleared before acting, so the button is no longer drawn as pressed
    // once another page or box is open.
    const int nPressed = m_nPressed;
    m_nPressed = -1;
    if (nPressed == 3 || nPressed == 4) {
        m_nViewMode = 1;
        CInterface* t = Table();
        if (CTheArenaRewardPage* p = t ? t->GetTheArenaRewardPage() : nullptr) {
            // Codes 3 and 4 become reward pages 1 and 2.
            p->Open(nPressed - 2);
        }
    } else if (nPressed == 1) {
        CPlayer* pMain = Main();
        const zConfigTable* pFunctions = GetVipFunctionTable();
        // Without the table the level needed is 0, so the touch goes on to BuyChallenges, which
        // makes its own checks.
        const int nShow = pFunctions ? pFunctions->cellToInt32(static_cast<uint32_t>(kVipFunctionRow), "show_vip_lev") : 0;
        if (pMain && static_cast<int>(pMain->GetVipLevel()) >= nShow) {
            BuyChallenges(180497);
        }
    }
    return bResult;
}
