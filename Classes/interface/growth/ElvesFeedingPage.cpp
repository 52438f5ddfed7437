// Elf feeding page: the feedable bag items, marking, the feed request and the
// experience bar that climbs to the elf's new values.
//   Opening: CElvesFeedingPage, Create, Open, Initialize, Close, SetSpirit
//   List: GetBackPackEquipment, ItemValue, SumSelection, SetCurSelGoodIndex,
//     FeddingChoose, ConfirmFeeding, FeddingCancel
//   Feeding: HandleInput, FeedButton, ReachedLevel, SpiritFeed
//   Attributes: ToCalculateSpiritAttribute, GetUpStarBonus
//   Touches and scrolling: CellRect, TouchBegan, TouchMoved, TouchEnded, ScrollStep
//   Frame: Render, RenderUnderlying, AnimationStep, RendInformation,
//     RendSpiritAttribute, RendEquipment, RendFeedingInfo

#include "interface/growth/ElvesDraw.h"
#include "interface/PageHelpers.h"
#include "interface/growth/ElvesFeedingPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/ElvesCareDraw.h"
#include "interface/growth/ElvesCareRules.h"
#include "interface/growth/ElvesMianPage.h"
#include "km/km.h"
#include "net/Command.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxUIManager.h"

using namespace elvescare;

namespace {

// Shows the bag items that can be fed to an elf in a two-column scrolling grid, adds up what the
// marked ones give and cost, and sends them to the server. Open copies the elf's data and builds
// the list, taps mark items, and FeedButton checks the limits before SpiritFeed fills the request
// buffer. SetSpirit takes over the elf's new values and starts a climb of the shown experience and
// level, which AnimationStep moves on once per drawn frame. The marks live in m_vecGoods, and the
// sums derived from them are rebuilt by SumSelection before they are used for a decision or a
// request.
constexpr size_t kRequestHead = 22;
constexpr size_t kIDBytes = 64;
constexpr int kShownRows = 4;
// Four rows of two columns; a list longer than this can scroll.
constexpr int kShownItems = 8;

// The message box callbacks are free functions that ignore their argument, so they find the page
// here and must test it for null.
CElvesFeedingPage* Page() { return pages::Get(&CInterface::GetElvesFeedingPage); }

using pages::Main;

// The list keeps ids instead of pointers, and the goods are looked up again at each use. An item
// that has left the bag in the meantime then gives null, which callers have to handle.
const CGoods* Goods(const std::string& strID)
{
    CPlayer* p = Main();
    return p ? p->GetGoodsByID(strID.c_str()) : nullptr;
}

// Writes the lowest byte first whatever the machine's byte order, and works at unaligned places
// such as offset 2 of the request: 260 becomes 4, 1, 0, 0.
void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Rounds up, so that an odd last item still gets its row: 9 items need 5 rows.
int Rows(size_t n) { return static_cast<int>((n + 1) / 2); }

}  // namespace

CElvesFeedingPage::CElvesFeedingPage()
{
    // Room for 256 entries, the same number at which SpiritFeed stops filling a request. The list
    // itself may grow past it.
    m_vecGoods.reserve(256);
    m_vecIDs.reserve(256);
}

CElvesFeedingPage::~CElvesFeedingPage()
{
    // The particle system belongs to the page and is deleted here, after the textures held by
    // m_look.
    FreeTextures();
    delete m_pParticle;
}

bool CElvesFeedingPage::Create(const char* pszFile)
{
    // The base class has to load the dialog first, since the control lookups below depend on it.
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1003))) {
        // Display only.
        pBar->ModifyStyle(0x2000, 0);
        pBar->Enable(false);
        pBar->SetCanBeActive(false);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
    }
    // Made once and kept, so a second Create doesn't leak the first system. It may stay null, and
    // its later uses test for that.
    if (!m_pParticle) {
        m_pParticle = vx::ui::ParticleSystemQuad::create("particles_effect/jingling_tiao.plist");
        if (m_pParticle) {
            m_pParticle->resetSystem();
        }
    }
    // RenderUnderlying draws the sequence only while the id is 54; the running time starts at
    // zero.
    m_seqAnim.dwAnimID = 54;
    m_seqAnim.dwCurTime = 0;
    return true;
}

void CElvesFeedingPage::Open(CElvesMianPage::ELVESDATA data)
{
    // Opening a page that is already visible does nothing, which keeps the current marks and a
    // running climb.
    if (IsVisible()) {
        return;
    }
    Initialize(data);
    PlayUiSoundEffect(1);
    BeginPopup();
}

// Puts the list back to its top and stops a drag or fling. It is called whenever the list is
// rebuilt for new data, because an old offset could lie past the end of a shorter list. The
// tracked finger and the tapped cell are not touched here.
void CElvesFeedingPage::ResetMotion()
{
    m_bDragging = false;
    m_fOffset = 0.0f;
    m_fLastStep = 0.0f;
    m_fFlingStep = 0.0f;
    m_nFlingFrames = 0;
    m_fLastX = m_fLastY = m_fStartX = m_fStartY = 0.0f;
}

int CElvesFeedingPage::Initialize(CElvesMianPage::ELVESDATA data)
{
    m_data = data;
    // The page's copy goes without the model pointer; the entry held by the main page keeps it.
    m_data.pModel = nullptr;
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_dwSelExp = m_dwSelCost = 0;
    m_nTarget = 0;
    // The cell template 3001 gives the height of a row. Cell positions, the scroll limit and the
    // first drawn row all depend on this value, so it must be set before the list is drawn or
    // touched.
    m_fRowHeight = hud::Height(hud::Rect(this, 3001));
    m_seqAnim.dwCurTime = 0;
    m_nPulseAlpha = 51;
    m_byPulseUp = 1;
    m_bAnimating = m_bParticles = false;
    // The shown values start equal to the real ones, so nothing climbs until SetSpirit brings new
    // data.
    m_dwShownExp = m_data.dwValue16;
    m_dwShownLevel = m_data.dwLevel;
    m_nTapped = m_nWaiting = m_nTouchID = -1;
    ResetMotion();
    if (m_pParticle) {
        m_pParticle->resetSystem();
    }
    GetBackPackEquipment();
    m_look.Load(m_data.dwID);
    return 1;
}

void CElvesFeedingPage::FreeTextures()
{
    m_look.Free();
}

void CElvesFeedingPage::Close()
{
    // Open loads the textures again through Initialize, so they needn't outlive the closed page.
    vx::ui::Dialog::Close();
    FreeTextures();
}

// Takes over the elf's new values and starts the climb. The data is replaced only when the elf is
// still held and the serial is the one on this page; otherwise the old data stays, and if the
// shown values already match it, the first AnimationStep ends the climb again.
void CElvesFeedingPage::SetSpirit(uint32_t dwID, uint32_t dwSerial)
{
    const CElvesMianPage::ELVESDATA* pHeld = HeldElf(dwID);
    if (pHeld && dwSerial == m_data.dwSerial) {
        m_data = *pHeld;
        m_data.pModel = nullptr;
    }
    // The fed items may be gone from the bag, so the list is read anew before the sums and the
    // scroll position are cleared.
    GetBackPackEquipment();
    // The bar climbs from the shown values to the new ones.
    m_bAnimating = true;
    m_nPulseAlpha = 51;
    m_byPulseUp = 1;
    m_dwSelExp = m_dwSelCost = 0;
    ResetMotion();
}

// ---- List ----

void CElvesFeedingPage::GetBackPackEquipment()
{
    // Reads the ids from the bag, copies the fields needed for sorting into m_vecGoods, orders
    // them and sets up the scroll bar. Indexes into the old list, such as a tapped cell, no longer
    // fit after this.
    m_vecIDs.clear();
    m_vecGoods.clear();
    if (CPlayer* p = Main()) {
        p->GetBackPackEquippen(m_vecIDs);
    }
    for (const std::string& strID : m_vecIDs) {
        const CGoods* pGoods = Goods(strID);
        // An id without goods is left out, so m_vecGoods can be shorter than m_vecIDs and the two
        // must not be indexed together.
        if (!pGoods) {
            continue;
        }
        GOODSFEED item;
        item.strGoodsID = strID;
        item.nGrade = static_cast<int32_t>(pGoods->getEGP(EGP_PINZHI));
        item.nLevelLimit = static_cast<int32_t>(pGoods->getEGP(EGP_LEVELLIMIT));
        item.nHasQuality = pGoods->checkEGP(EGP_QUALITY) ? 1 : 0;
        m_vecGoods.push_back(item);
    }
    const size_t nRead = m_vecGoods.size();
    if (nRead >= 2) {
        // The sorts run from the least to the most important key and are stable, so each one keeps
        // the order before it among equals. Equipment ends up by grade, then items without quality
        // before those with it, then by level limit. Within one grade, limit 40 with quality, 60
        // without and 20 without come out as 20, 60, 40.
        std::stable_sort(m_vecGoods.begin(), m_vecGoods.end(),
                         [](const GOODSFEED& a, const GOODSFEED& b) { return a.nLevelLimit < b.nLevelLimit; });
        // Experience items first by grade, then equipment grade 0 to 4.
        std::vector<GOODSFEED> groups[6];
        for (GOODSFEED& item : m_vecGoods) {
            const CGoods* pGoods = Goods(item.strGoodsID);
            if (pGoods && pGoods->getEGP(EGP_GOODSTYPE) == 15) {
                // Group 0 takes type 15 whatever its grade. Other goods go to the group of their
                // grade plus one, and a grade outside 0 to 4 goes into no group and so drops out.
                groups[0].push_back(std::move(item));
            } else if (item.nGrade >= 0 && item.nGrade <= 4) {
                groups[item.nGrade + 1].push_back(std::move(item));
            }
        }
        std::stable_sort(groups[0].begin(), groups[0].end(),
                         [](const GOODSFEED& a, const GOODSFEED& b) { return a.nGrade < b.nGrade; });
        for (int g = 1; g < 6; ++g) {
            std::stable_sort(groups[g].begin(), groups[g].end(),
                             [](const GOODSFEED& a, const GOODSFEED& b) { return a.nHasQuality < b.nHasQuality; });
        }
        m_vecGoods.clear();
        for (auto& group : groups) {
            for (GOODSFEED& item : group) {
                m_vecGoods.push_back(std::move(item));
            }
        }
    }
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1003))) {
        if (nRead > static_cast<size_t>(kShownItems)) {
            const float fAll = static_cast<float>(Rows(nRead));
            // The bar's range is the hidden share of the rows times the bar's height: 12 items are
            // 6 rows with 2 hidden, so a bar 300 high gets a maximum of 100.
            const float fHidden = fAll - static_cast<float>(kShownRows);
            pBar->ShowWindow(true);
            pBar->SetPos(0);
            pBar->SetMaxPos(static_cast<int>(fHidden / fAll * hud::Height(hud::Rect(pBar))));
        } else {
            pBar->ShowWindow(false);
        }
    }
}

// Works out the experience an item gives and the money it costs. Both results are set to zero
// first, so a caller may use them whatever is returned. False means that the goods are gone; a
// missing table gives true with zeros.
bool CElvesFeedingPage::ItemValue(const GOODSFEED& item, uint32_t* pExp, uint32_t* pCost)
{
    *pExp = 0;
    *pCost = 0;
    const CGoods* pGoods = Goods(item.strGoodsID);
    if (!pGoods) {
        return false;
    }
    // Type 15 carries its experience itself and costs nothing.
    if (pGoods->getEGP(EGP_GOODSTYPE) == 15) {
        *pExp = pGoods->getEGP(EGP_SPIRIT_EXP);
        return true;
    }
    const zConfigTable* pEat = GetSpiriteatTable();
    if (!pEat) {
        return true;
    }
    const uint32_t dwRow = static_cast<uint32_t>(item.nGrade);
    const float P = pEat->cellToFloat(dwRow, "PINZHI");
    const float Z = pEat->cellToFloat(dwRow, "ZHUANHUANPARAM");
    const float M = pEat->cellToFloat(dwRow, "PINZHIMONEY");
    // The worth of the item is its price plus half of EGP_ALL_CAST_MONEY: 1000 and 600 make 1300.
    // The sum is made in 64 bits so that two large values can't overflow.
    const float fValue = static_cast<float>(
        static_cast<int64_t>(pGoods->getEGP(EGP_PRICE)) +
        static_cast<int64_t>(static_cast<float>(pGoods->getEGP(EGP_ALL_CAST_MONEY)) * 0.5f));
    // A grade row without its numbers gives nothing (no division by zero).
    if (P == 0.0f || P + M == 0.0f) {
        return true;
    }
    // With P 4, M 1 and Z 10 the divisor is 10 * 4/5 = 8, so a worth of 1300 gives 162.5 and, cut
    // to a whole number, 162 experience.
    const float fDivisor = Z * (P / (P + M));
    const float fExp = fDivisor != 0.0f ? fValue / fDivisor : 0.0f;
    // P + M cancels out, which leaves worth * M / P: 1300 * 1 / 4 = 325. Both results are then cut
    // to whole numbers. A value that is not positive, not a number, or 4294967040 and above
    // becomes 0, because 4294967040 is the last float below 2^32 and the cast has to fit 32 bits.
    const float fCost = fValue * (P + M) / P * (M / (P + M));
    *pExp = static_cast<uint32_t>(fExp > 0.0f && fExp < 4294967040.0f ? static_cast<int64_t>(fExp) : 0);
    *pCost = static_cast<uint32_t>(fCost > 0.0f && fCost < 4294967040.0f ? static_cast<int64_t>(fCost) : 0);
    return true;
}

// Starts from zero each time, so it may be called at any moment and as often as wanted. A marked
// item whose goods are gone adds nothing.
void CElvesFeedingPage::SumSelection()
{
    m_dwSelExp = m_dwSelCost = 0;
    for (const GOODSFEED& item : m_vecGoods) {
        uint32_t dwExp = 0;
        uint32_t dwCost = 0;
        if (item.bySelected && ItemValue(item, &dwExp, &dwCost)) {
            m_dwSelExp += dwExp;
            m_dwSelCost += dwCost;
        }
    }
}

// Toggles the mark of an item, asking first when its level limit is above the player's level. The
// result is 0 on all paths and says nothing about success.
int CElvesFeedingPage::SetCurSelGoodIndex(int nIndex, bool bForce)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecGoods.size())) {
        return 0;
    }
    GOODSFEED& item = m_vecGoods[static_cast<size_t>(nIndex)];
    const CGoods* pGoods = Goods(item.strGoodsID);
    if (!pGoods) {
        return 0;
    }
    // Forcing sets the mark without toggling it and without the level question.
    if (bForce) {
        item.bySelected = 1;
        return 0;
    }
    // Taking a mark away never asks, so this comes before the level test.
    if (item.bySelected) {
        item.bySelected = 0;
        return 0;
    }
    CPlayer* pPlayer = Main();
    // Without a player the level counts as 0, so an item with a limit above 0 leads to the
    // question.
    const int nRoleLevel = pPlayer ? pPlayer->GetLevel() : 0;
    CInterface* t = gm::GetInterface();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    if (item.nLevelLimit > nRoleLevel && pBox) {
        // The callbacks don't receive the index, so it waits here until FeddingChoose picks it up.
        // The item stays unmarked while the box is open.
        m_nWaiting = nIndex;
        char sz[512];
        FormatCut(sz, sizeof(sz), hud::Text(11436), item.nLevelLimit,
                  hud::Text(static_cast<int>(pGoods->getEGP(EGP_DISPLAYNAME))));
        pBox->Open(static_cast<const char*>(sz), EMSG_YESNO, FeddingChoose, FeddingCancel, 30136, 30137, 30140, false,
                   false);
        pBox->SetParentDlg(this);
        // Closing the box counts as a no.
        pBox->SetCloseEvent(FeddingCancel);
        return 0;
    }
    item.bySelected = 1;
    return 0;
}

void CElvesFeedingPage::ChooseWaitingItem()
{
    // The list may have been rebuilt and become shorter while the box was open, so the index is
    // tested again.
    if (m_nWaiting >= 0 && m_nWaiting < static_cast<int>(m_vecGoods.size())) {
        GOODSFEED& item = m_vecGoods[static_cast<size_t>(m_nWaiting)];
        item.bySelected = item.bySelected ? 0 : 1;
    }
    // Cleared so that a second call can't toggle the item back.
    m_nWaiting = -1;
}

// The yes of the level question: marks the waiting item, then brings the page up again if it is
// still visible.
void FeddingChoose(void*)
{
    CElvesFeedingPage* p = Page();
    if (!p) {
        return;
    }
    p->ChooseWaitingItem();
    if (p->IsVisible()) {
        p->BeginPopup();
    }
}

// The yes of the overfeeding question. It goes straight to SpiritFeed, because FeedButton made its
// other checks before it opened the box.
void ConfirmFeeding(void*)
{
    if (CElvesFeedingPage* p = Page()) {
        p->SpiritFeed();
        if (p->IsVisible()) {
            p->BeginPopup();
        }
    }
}

// Shared by both questions as the no and as the close event. It changes no marks and only brings
// the page back.
void FeddingCancel(void*)
{
    if (CElvesFeedingPage* p = Page()) {
        if (p->IsVisible()) {
            p->BeginPopup();
        }
    }
}

// ---- Feeding ----

uint32_t CElvesFeedingPage::ReachedLevel(uint32_t dwTarget, uint32_t dwFallback) const
{
    const uint32_t dwQuality = static_cast<uint32_t>(m_data.nGrade);
    const int nMax = m_data.nMaxLevel;
    // With fewer than two levels there is no range to search.
    if (nMax < 2) {
        return dwFallback;
    }
    const int64_t nTarget = dwTarget;
    // GrowthInt with 10547 gives the total experience at which a level starts, and the search
    // looks for the level whose range holds the target. With starts 0, 100 and 300, a target of
    // 150 gives level 2, since 100 <= 150 < 300. The upper bound is excluded, so exactly 100 is
    // already level 2.
    for (int L = 1; L < nMax; ++L) {
        const int64_t nLow = GrowthInt(dwQuality, 10547, L);
        const int64_t nHigh = GrowthInt(dwQuality, 10547, L + 1);
        if (nLow <= nTarget && nTarget < nHigh) {
            return static_cast<uint32_t>(L);
        }
    }
    // At or past the last level's start: the last level.
    if (nTarget >= GrowthInt(dwQuality, 10547, nMax)) {
        return static_cast<uint32_t>(nMax);
    }
    // Reached when the target lies below the first level's start or in no range of the table.
    return dwFallback;
}

// Refuses with a toast when the elf is at its last level, when the money doesn't cover the cost,
// or when the elf would pass the player's level. Feeding beyond the last level's start may need a
// confirmation first; otherwise the request goes out at once.
void CElvesFeedingPage::FeedButton()
{
    CPlayer* pPlayer = Main();
    if (!pPlayer) {
        return;
    }
    // The money and level checks below need sums that match the current marks.
    SumSelection();
    if (m_data.dwLevel >= static_cast<uint32_t>(m_data.nMaxLevel)) {
        gm::TNoastL(11415, kToastColour);
        return;
    }
    if (pPlayer->GetMoney() < m_dwSelCost) {
        gm::TNoastL(10546, kToastColour);
        return;
    }
    const uint32_t dwTarget = m_data.dwValue16 + m_dwSelExp;
    // The level the elf would have after the feed. At player level 50, marks that would lift the
    // elf to 51 are refused, while exactly 50 is allowed.
    const uint32_t dwReached = ReachedLevel(dwTarget, 1);
    if (static_cast<int64_t>(dwReached) > pPlayer->GetLevel()) {
        gm::TNoastL(10396, kToastColour);
        return;
    }
    const int64_t nLast = GrowthInt(static_cast<uint32_t>(m_data.nGrade), 10547, m_data.nMaxLevel);
    CInterface* t = gm::GetInterface();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    // Asks only when the total would pass the start of the last level and the stored variable is
    // above 0. SpiritFeed sets that variable with the first request, so the first feed goes out
    // without the question. Without a message box it is sent directly too.
    if (static_cast<int64_t>(dwTarget) > nLast && pPlayer->GetVarInt("firset_feed_spirit") > 0 && pBox) {
        pBox->Open(hud::Text(11290), EMSG_YESNO, ConfirmFeeding, FeddingCancel, 30136, 30137, 30140, false, false);
        pBox->SetParentDlg(this);
        pBox->SetCloseEvent(FeddingCancel);
        return;
    }
    SpiritFeed();
}

// Builds the request from the marked items and sends it. The list and the elf's data stay as they
// are; new values arrive through SetSpirit.
void CElvesFeedingPage::SpiritFeed()
{
    SumSelection();
    uint32_t n = 0;
    uint8_t* pEntries = m_byRequest + kRequestHead;
    for (const GOODSFEED& item : m_vecGoods) {
        // At most 256 ids go into one request, so m_byRequest has to hold 22 + 256 * 64 = 16406
        // bytes.
        if (!item.bySelected || n >= 256) {
            continue;
        }
        // An id must fit its 64 bytes with the terminating zero.
        if (item.strGoodsID.size() >= kIDBytes) {
            vx::console::OutputEx(12, "SpiritFeed: goods id of %u bytes not sent\n",
                                  static_cast<unsigned int>(item.strGoodsID.size()));
            continue;
        }
        uint8_t* p = pEntries + kIDBytes * n;
        // The buffer is used again for each request, so the entry is cleared first. That removes
        // the rest of a longer id and supplies the terminating zero.
        std::memset(p, 0, kIDBytes);
        std::memcpy(p, item.strGoodsID.data(), item.strGoodsID.size());
        ++n;
    }
    // Nothing was marked, or no marked id could be packed, so nothing is sent.
    if (n == 0) {
        gm::TNoastL(11272, kToastColour);
        return;
    }
    // The total expected after the feed. AnimationStep takes its steps off this number.
    m_nTarget = static_cast<int>(m_data.dwValue16 + m_dwSelExp);
    // The head is 22 bytes: command 1 and parameter 247 in one byte each, then five 32-bit numbers
    // at offsets 2, 6, 10, 14 and 18. The elf's serial stands at 10 and the number of ids at 14;
    // the ids follow from offset 22.
    m_byRequest[0] = 1;
    m_byRequest[1] = 247;
    PutU32(m_byRequest + 2, 0);
    PutU32(m_byRequest + 6, 260);
    PutU32(m_byRequest + 10, m_data.dwSerial);
    PutU32(m_byRequest + 14, n);
    PutU32(m_byRequest + 18, 0);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 247, static_cast<int>(n));
    // Only the filled part is sent: 3 ids make 22 + 3 * 64 = 214 bytes.
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(m_byRequest),
                              static_cast<int>(kRequestHead + kIDBytes * n));
    CPlayer* pPlayer = Main();
    // Remembers that a feed was sent, which turns on the question in FeedButton for later ones.
    if (pPlayer && pPlayer->GetVarInt("firset_feed_spirit") < 1) {
        pPlayer->StoreLuaVarValue("s_savecurvarforever", "firset_feed_spirit", 1);
    }
}

void CElvesFeedingPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    // A control that is missing or is not a button counts as not clicked.
    auto clicked = [this](unsigned int id) {
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(id));
        return p && p->TestClick();
    };
    // Closing is tested first, so one call never both closes the page and feeds.
    if (clicked(1004)) {
        PlayUiSoundEffect(2);
        BackToMainPage();
        Close();
    } else if (clicked(2000)) {
        PlayUiSoundEffect(3);
        FeedButton();
    }
}

// ---- Attributes ----

void CElvesFeedingPage::ToCalculateSpiritAttribute(CElvesMianPage::ELVESDATA& data, int nLevel)
{
    // The results are written into the data passed in: AnimationStep uses it on m_data while
    // climbing and on a copy of the held entry at the end.
    CalculateAttributes(data, static_cast<uint32_t>(nLevel));
}

// Gives the full value the attribute would have after feeding the marked items, not the increase;
// RendSpiritAttribute subtracts the present value. With factors 1.5 and 0.5 and a base of 40 the
// result is 80.
float CElvesFeedingPage::GetUpStarBonus(const char* pszColumn) const
{
    const zConfigTable* pSprite = GetSpriteNewTable();
    if (!pszColumn || !pszColumn[0] || !pSprite) {
        return 0.0f;
    }
    const uint32_t dwQuality = static_cast<uint32_t>(m_data.nGrade);
    const float s = StarFactor(dwQuality, m_data.dwStar);
    // The level used when ReachedLevel finds no range is read from text 10338; a text that doesn't
    // start with a number gives 0.
    const int nFallback = std::atoi(hud::Text(10338));
    const uint32_t L = ReachedLevel(m_data.dwValue16 + m_dwSelExp, static_cast<uint32_t>(nFallback));
    const float l = LevelFactor(dwQuality, L);
    const int32_t b = pSprite->cellToInt32(m_data.dwID, pszColumn);
    // A base of zero means that the elf lacks this attribute, so the level isn't added either.
    if (b == 0) {
        return 0.0f;
    }
    const float f = (s + l) * static_cast<float>(b);
    // Only these three add the level.
    if (!std::strcmp(pszColumn, "crit") || !std::strcmp(pszColumn, "duck") || !std::strcmp(pszColumn, "defense")) {
        // At level 12 a computed 80 becomes 92 for these columns.
        return static_cast<float>(L) + f;
    }
    return f;
}

// ---- Touches and scrolling ----

RECTF CElvesFeedingPage::CellRect(int nIndex)
{
    // Even indexes use the left template and odd ones the right. Later rows lie at smaller y, and
    // a positive offset moves the list the other way: index 5 with rows of 100 and an offset of 30
    // moves the right template by 30 - 200 = -170.
    const RECTF tmpl = hud::Rect(this, nIndex % 2 == 0 ? 3001u : 3002u);
    return Moved(tmpl, 0.0f, m_fOffset - static_cast<float>(nIndex / 2) * m_fRowHeight);
}

bool CElvesFeedingPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // One finger is followed at a time. A second one is ignored here until the first is lifted,
    // though the base class has already seen it.
    if (!pTouch || !m_pFont || (m_nTouchID != -1 && m_nTouchID != pTouch->getID())) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    m_bDragging = false;
    const cc::CCPoint pt = pTouch->getLocation();
    // Cells scrolled out of the list area still have rectangles, so the area is tested before the
    // cells.
    if (!hud::Inside(hud::Rect(this, 3000), pt.x, pt.y)) {
        return bResult;
    }
    m_fStartX = pt.x;
    m_fStartY = pt.y;
    for (int i = 0; i < static_cast<int>(m_vecGoods.size()); ++i) {
        if (hud::Inside(CellRect(i), pt.x, pt.y)) {
            m_nTapped = i;
            PlayUiSoundEffect(3);
            break;
        }
    }
    if (m_vecGoods.size() > static_cast<size_t>(kShownItems)) {
        m_bDragging = true;
        // Touching the list stops a running fling.
        m_fFlingStep = 0.0f;
        m_nFlingFrames = 0;
        m_fLastX = pt.x;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CElvesFeedingPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // A finger that leaves the cell it pressed no longer marks it.
    if (m_nTapped >= 0 && !hud::Inside(CellRect(m_nTapped), pt.x, pt.y)) {
        m_nTapped = -1;
    }
    if (m_bDragging && m_vecGoods.size() > static_cast<size_t>(kShownItems)) {
        // The last step also sets the speed of the fling in TouchEnded. The offset may leave its
        // range here, because ScrollStep brings it back in the next frame.
        m_fLastStep = pt.y - m_fLastY;
        m_fOffset += m_fLastStep;
        m_fLastX = pt.x;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CElvesFeedingPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    // A fling needs a drag that ended inside the list more than 30 away from its start on either
    // axis, with a last step above 1.
    if (hud::Inside(hud::Rect(this, 3000), pt.x, pt.y) && m_bDragging &&
        (std::fabs(pt.x - m_fStartX) > 30.0f || std::fabs(pt.y - m_fStartY) > 30.0f)) {
        if (std::fabs(m_fLastStep) > 1.0f) {
            m_nFlingFrames = 90;
            // ScrollStep multiplies this by the frames left, 89 down to 0, which add up to 4005,
            // so the list slows down evenly. A last step of 20 gives about 0.0247, a first move of
            // about 2.2 and about 99 in all.
            m_fFlingStep = m_fLastStep * 4.0f / 8100.0f * 2.5f;
        }
        m_fLastX = m_fLastY = 0.0f;
    }
    if (m_nTapped >= 0) {
        const int nTapped = m_nTapped;
        // Cleared before the call, so the tap is handled once.
        m_nTapped = -1;
        SetCurSelGoodIndex(nTapped, false);
    }
    return bResult;
}

float CElvesFeedingPage::ScrollLimit() const
{
    // The height of the rows that don't fit: 11 items are 6 rows, so the list can move by 2 rows.
    // Up to 8 items give zero or less, which becomes 0.
    const float f = m_fRowHeight * static_cast<float>(Rows(m_vecGoods.size()) - kShownRows);
    return f > 0.0f ? f : 0.0f;
}

void CElvesFeedingPage::ScrollStep()
{
    if (m_nFlingFrames > 0) {
        // Counted down before use, so the last frame of the fling moves by 0.
        --m_nFlingFrames;
        m_fOffset += m_fFlingStep * static_cast<float>(m_nFlingFrames);
    }
    const float fLimit = ScrollLimit();
    // Holds the offset between the top and the end of the list after both drags and flings, so a
    // list that fits stays at 0.
    m_fOffset = std::max(0.0f, std::min(m_fOffset, fLimit));
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(1003))) {
        // A limit of 0 would divide by zero. Otherwise the bar follows in proportion: half of the
        // limit gives half of its maximum.
        if (fLimit > 0.0f) {
            pBar->SetPos(static_cast<int>(m_fOffset / fLimit * static_cast<float>(pBar->GetMaxPos())));
        }
    }
}

// ---- Frame ----

void CElvesFeedingPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    Backdrop(m_look.hBackLeft, m_look.hBackRight);
    DrawBackGround();
    RenderUnderlying();
    DrawControl();
    RendInformation();
    // Summed after RenderUnderlying and before the gains and totals are drawn, so those match the
    // current marks, while the preview on the bar uses the sums from before this point.
    SumSelection();
    RendSpiritAttribute();
    DrawForeground();
    Banner(m_pFont, hud::Rect(this, 3015), 160111);
    // The offset is moved and limited before the first row is derived from it, so both fit the
    // same frame.
    ScrollStep();
    // An offset of 250 with rows of 100 gives row 2, so drawing starts at item 4. A row height of
    // 0 gives row 0.
    const int nFirstRow = m_fRowHeight > 0.0f ? static_cast<int>(static_cast<float>(static_cast<int>(m_fOffset)) /
                                                                 m_fRowHeight)
                                              : 0;
    const RECTF area = hud::Rect(this, 3000);
    vx::graphics::BeginClipRectRender(&area, 24);
    RendEquipment(nFirstRow);
    vx::graphics::EndClipRectRender();
    // Drawn after the list so that the button lies on top of it.
    if (vx::ui::Control* pClose = GetControl(1004)) {
        pClose->Render();
    }
    // Drawn outside the clipped part, as its rectangles are page positions and not relative to the
    // list area.
    RendFeedingInfo();
}

// Moves the shown experience on by a twentieth of what the level needs: a need of 1000 gives 50 a
// frame, so a whole level takes about 20 frames. A need of 0 takes the twentieth from dwNext
// instead. RenderUnderlying calls it while m_bAnimating is set.
void CElvesFeedingPage::AnimationStep(uint32_t dwCur, uint32_t dwNext, uint32_t dwNeed)
{
    (void)dwCur;
    // At least 1 a frame: a need below 20 still ends the climb.
    uint32_t dwStep = dwNeed != 0 ? dwNeed / 20 : dwNext / 20;
    dwStep = dwStep < 1 ? 1 : dwStep;
    const int nBefore = m_nTarget;
    m_dwShownExp += dwStep;
    // At most one level is gained per call. The shown experience isn't reset, since it is a total
    // over all levels and the bar subtracts the level's start when drawing.
    if (m_dwShownExp >= dwNext) {
        if (static_cast<int64_t>(m_dwShownLevel) < m_data.nMaxLevel) {
            PlayUiSoundEffect(57);
        }
        m_bParticles = true;
        if (m_dwShownLevel < m_data.dwLevel) {
            ++m_dwShownLevel;
            // The attributes follow the shown level, so their numbers climb together with the bar.
            ToCalculateSpiritAttribute(m_data, static_cast<int>(m_dwShownLevel));
        }
    }
    m_nTarget -= static_cast<int>(dwStep);
    // The climb ends when the shown experience and level have both reached the real ones, or when
    // the number counted down from the request equals this step.
    if ((m_dwShownExp >= m_data.dwValue16 && m_dwShownLevel >= m_data.dwLevel) ||
        nBefore == static_cast<int>(dwStep)) {
        m_bAnimating = false;
        m_bParticles = false;
        m_nTarget = 0;
        // Steps can overshoot, so the exact values are set at the end: 980 plus a step of 50 gives
        // 1030, which goes back to a real 1000.
        m_dwShownExp = m_data.dwValue16;
        m_dwShownLevel = m_data.dwLevel;
        // The held entry gets its attributes computed for the final level, so the main page shows
        // the same numbers. If the elf is no longer held, nothing is stored.
        if (const CElvesMianPage::ELVESDATA* pHeld = HeldElf(m_data.dwID)) {
            CInterface* t = gm::GetInterface();
            CElvesMianPage::ELVESDATA held = *pHeld;
            ToCalculateSpiritAttribute(held, static_cast<int>(m_dwShownLevel));
            // The stored entry keeps its model (the same pointer goes back).
            t->GetElvesMianPage()->SetElvesData(held.dwID, held);
        }
        if (m_pParticle) {
            // Rewound so that the next climb starts the effect from its beginning.
            m_pParticle->resetSystem();
        }
    }
}

void CElvesFeedingPage::RenderUnderlying()
{
    Frame(m_look.wStatic1, hud::Rect(this, 3013));
    Frame(m_look.wGroupBox, hud::Rect(this, 3014));
    Frame(m_look.wStatic12, hud::Rect(this, 1002));
    // Both attribute columns stand on the dark plate, the second one a column's pitch to the right.
    const RECTF column = hud::Rect(this, 2007);
    Frame(m_look.wStatic6, column);
    Frame(m_look.wStatic6, Moved(column, hud::Rect(this, 2010).right - column.left, 0.0f));
    if (m_look.hPicture) {
        const RECTF rc = hud::Rect(this, 1001);
        vx::graphics::BeginSelfAlphaBlendMode(1, 0);
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), kWhite, m_look.hPicture, false);
        vx::graphics::EndSelfAlphaBlendMode();
    }
    hud::Icon(3, 12, hud::Rect(this, 1009));
    const uint32_t dwQuality = static_cast<uint32_t>(m_data.nGrade);
    // The level's start, its end and its size are taken for the shown level, so during a climb the
    // bar runs through the levels one after another.
    const uint32_t dwCur = CElvesMianPage::GetElvesCurEXP(m_dwShownLevel, dwQuality);
    const uint32_t dwNext = CElvesMianPage::GetElvesNextEXP(m_dwShownLevel, dwQuality);
    const uint32_t dwNeed = CElvesMianPage::GetElvesUpNeedEXP(m_dwShownLevel, dwQuality);
    const uint32_t dwE = m_bAnimating ? m_dwShownExp : m_data.dwValue16;
    // The share of the level that is filled: with a start of 300 and an end of 500, 400 gives 0.5.
    // The differences are made in 64 bits, so a value below the start turns negative instead of
    // wrapping round. An end of 0 means a full bar.
    auto fraction = [&](uint32_t dwValue) {
        return dwNext == 0 ? 1.0f
                           : static_cast<float>(static_cast<int64_t>(dwValue) - dwCur) /
                                 static_cast<float>(static_cast<int64_t>(dwNext) - dwCur);
    };
    const RECTF bar = hud::Rect(this, 1010);
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    if (m_dwSelExp != 0) {
        // Added in 64 bits and limited to the level's end, so the preview can't wrap or run past
        // the bar.
        const uint32_t dwPreview = std::min<uint64_t>(static_cast<uint64_t>(m_dwShownExp) + m_dwSelExp, dwNext);
        hud::Icon(0, 23, Fraction(bar, dwNext == 0 ? 1.0f : fraction(dwPreview)),
                  (static_cast<uint32_t>(m_nPulseAlpha) << 24) | 0xFFFFFFu);
        // About 1.3 seconds for a full 255: a frame of 16 ms changes the alpha by 3.
        const int nStep = static_cast<int>(static_cast<float>(dwElapse) / 1000.0f / 1.3f * 255.0f);
        m_nPulseAlpha += m_byPulseUp ? nStep : -nStep;
        // The alpha is put back just inside its range of 51 to 204 when the direction turns, so it
        // can't turn again at once or spill out of its 8 bits.
        if (m_nPulseAlpha >= 205) {
            m_nPulseAlpha = 204;
            m_byPulseUp = 0;
        } else if (m_nPulseAlpha <= 50) {
            m_nPulseAlpha = 51;
            m_byPulseUp = 1;
        }
    }
    if (m_bAnimating) {
        // A faint bar behind the climbing one marks its goal: the whole bar while levels are still
        // to come, then the final experience.
        hud::Icon(0, 23, Fraction(bar, m_dwShownLevel != m_data.dwLevel ? 1.0f : fraction(m_data.dwValue16)),
                  0x33FFFFFFu);
    }
    // Drawn last, so the solid bar covers the filled part of the preview and the goal.
    hud::Icon(0, 23, Fraction(bar, fraction(dwE)));
    float fW = 0.0f;
    float fH = 0.0f;
    // Stars are drawn at 0.8 with a gap of 2: an icon 40 wide gives a pitch of 34. If the size
    // isn't known, only the gap is left.
    const float fPitch = hud::IconSize(0, 43, &fW, &fH) ? 0.8f * fW + 2.0f : 2.0f;
    const RECTF star = hud::Rect(this, 1008);
    const uint32_t dwMax = m_data.nMaxStar > 0 ? static_cast<uint32_t>(m_data.nMaxStar) : 0u;
    // No more than 16 stars are drawn, whatever the data says.
    for (uint32_t i = 0; i < dwMax && i < 16; ++i) {
        hud::IconAt(0, i < m_data.dwStar ? 43u : 38u, star.left + static_cast<float>(i) * fPitch, star.top, 0.8f);
    }
    char sz[64];
    if (dwNext == 0) {
        std::snprintf(sz, sizeof(sz), "%d/%d", static_cast<int>(dwNeed), static_cast<int>(dwNeed));
    } else {
        // Shown relative to the level: a total of 400 between 300 and 500 reads 100/200.
        std::snprintf(sz, sizeof(sz), "%d/%d", static_cast<int>(dwE - dwCur), static_cast<int>(dwNext - dwCur));
    }
    Centred(m_pFont, hud::Rect(this, 1009), sz, kPale, 0.8f);
    if (m_bAnimating) {
        // Stepped after the bar and its text are drawn, so both show the same values and a change
        // appears in the next frame.
        AnimationStep(dwCur, dwNext, dwNeed);
    }
    if (m_data.bFlag && m_seqAnim.dwAnimID == 54) {
        m_seqAnim.dwCurTime += dwElapse;
        const RECTF rc = hud::Rect(this, 1013);
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left, rc.top, hud::Width(rc), hud::Height(rc), m_seqAnim,
                                                         kWhite);
    }
    if (m_bParticles && m_pParticle) {
        m_pParticle->setPosition(kmVec2{(bar.left + bar.right) / 2.0f, (bar.top + bar.bottom) / 2.0f});
        m_pParticle->update(static_cast<float>(dwElapse) * 0.001f);
        m_pParticle->draw();
        // The effect turns itself off when it has run out; AnimationStep turns it on again at the
        // next level end.
        if (!m_pParticle->isActive()) {
            m_bParticles = false;
        }
    }
}

void CElvesFeedingPage::RendInformation()
{
    char sz[256];
    FormatCut(sz, sizeof(sz), hud::Text(11256), static_cast<int>(m_dwShownLevel));
    const RECTF level = hud::Rect(this, 2002);
    const float fW = m_pFont ? 0.8f * m_pFont->GetRichTextWidth(sz) : 0.0f;
    const float fH = m_pFont ? 0.8f * static_cast<float>(m_pFont->GetFontSize()) : 0.0f;
    // Aligned right by starting one text width before the right edge, and centred vertically with
    // the scaled font size.
    TextAt(m_pFont, level.right - fW, level.top + (hud::Height(level) - fH) / 2.0f, sz, kWhite, 0.8f, true);
    // An elf without a serial gets the fixed text 10286 in place of its own.
    const char* pszAcquire = m_data.dwSerial != 0 ? hud::Text(m_data.nAcquireID) : hud::Text(10286);
    Centred(m_pFont, hud::Rect(this, 2003), pszAcquire, 0xFF665945u, 0.9f, false);
    Divider(hud::Rect(this, 2006));
}

void CElvesFeedingPage::RendSpiritAttribute()
{
    const RECTF label = hud::Rect(this, 2010);
    const RECTF value = hud::Rect(this, 2008);
    const RECTF gain = hud::Rect(this, 2009);
    // The second column repeats the first, moved from the left edge of 2007 to the right edge of
    // 2010, the same pitch as its dark plate in RenderUnderlying.
    const float fPitch = hud::Rect(this, 2010).right - hud::Rect(this, 2007).left;
    float fValue = 0.0f;
    // A negative index means that the elf has no main attribute; then only the column labels are
    // drawn.
    const int k = MainAttribute(m_data, &fValue);
    char sz[512];
    for (int c = 0; c < 2; ++c) {
        const float dx = static_cast<float>(c) * fPitch;
        Centred(m_pFont, Moved(label, dx, 0.0f), hud::Text(10366 + c), 0xFFFFF785u, 1.0f, false);
        if (k < 0) {
            continue;
        }
        const int nValue = ToInt(fValue);
        // The second column shows half of the value as a whole number: 75 gives 37.
        std::snprintf(sz, sizeof(sz), "%s%d", hud::Text(kAttributeColumns[k].nNameID), c == 0 ? nValue : nValue / 2);
        Centred(m_pFont, Moved(value, dx, 0.0f), sz, kWhite, 1.0f, false);
        // The marks are tested as well as the sum, so items that give no experience still bring up
        // the gain line.
        if (m_dwSelExp != 0 || std::any_of(m_vecGoods.begin(), m_vecGoods.end(),
                                           [](const GOODSFEED& g) { return g.bySelected != 0; })) {
            int nGain = ToInt(GetUpStarBonus(kAttributeColumns[k].pszColumn)) - nValue;
            // The gain is halved after the subtraction: from 80 to 91 the columns show +11 and +5.
            // A negative gain is shown as +0.
            nGain = c == 1 ? nGain / 2 : nGain;
            std::snprintf(sz, sizeof(sz), "+%d", nGain < 0 ? 0 : nGain);
            Centred(m_pFont, Moved(gain, dx, 0.0f), sz, (BlinkAlpha() << 24) | 0x00CC00u, 1.0f);
        }
    }
    if (m_data.nCruiseID != 0) {
        const RECTF box = hud::Rect(this, 3016);
        Frame(m_look.wStatic6, box);
        const zConfigTable* pCruise = GetSpritecruiseNewTable();
        const uint32_t dwRow = static_cast<uint32_t>(m_data.nCruiseID);
        // The cell is divided by 3600 and cut to a whole number, so 7200 appears as 2.
        FormatCut(sz, sizeof(sz), hud::Text(10545), pCruise ? pCruise->cellToInt32(dwRow, "cruise_CD") / 3600 : 0,
                  pCruise ? pCruise->cellToInt32(dwRow, "num") : 0, hud::Text(m_data.nRewardNameID));
        const float fLine = m_pFont ? static_cast<float>(m_pFont->GetFontSize()) : 0.0f;
        TextAt(m_pFont, box.left + 5.0f, box.top + 10.0f, sz, kWhite, 0.8f);
        // The second line stands below the first by its scaled height plus another 10.
        TextAt(m_pFont, box.left + 5.0f, box.top + 20.0f + 0.8f * fLine, hud::Text(10368), 0xFFFFF785u, 1.0f);
    }
}

void CElvesFeedingPage::RendEquipment(int nFirstRow)
{
    static const uint32_t kGradeColour[6] = {0xFFFFFFFFu, 0xFF00F000u, 0xFF0066FFu,
                                             0xFFF000F0u, 0xFFFFC600u, 0xFFEE0000u};
    static const char* const kQualityCode[6] = {"#d8cab4", "#d8cab4", "#0096ff", "#e300e6", "#ff7800", "#ff0000"};
    const RECTF area = hud::Rect(this, 3000);
    const int n = static_cast<int>(m_vecGoods.size());
    const int nFirst = std::max(0, nFirstRow * 2);
    // Covers 8 rows from the first, so cells that are partly scrolled in are drawn too; the
    // clipping cuts off the rest. First row 2 gives items 4 to 19.
    const int nLast = std::max(nFirst + 2 * (kShownRows + 4), kShownItems);
    char sz[512];
    for (int i = nFirst; i < nLast; ++i) {
        // The first 8 cells get a frame even without an item, so a short list still fills the
        // grid. Past those, drawing stops at the end of the list.
        if (i >= n && i >= kShownItems) {
            break;
        }
        // The same shift as in CellRect, but relative to the corner of the list area, as the cells
        // are drawn inside the clip rectangle. The two must stay in step, or taps would hit other
        // cells than the ones seen.
        const float dy = m_fOffset - static_cast<float>(i / 2) * m_fRowHeight - area.top;
        const bool bLeft = i % 2 == 0;
        auto part = [&](unsigned int nLeftID) {
            // The control for the right column has the id of the left one plus 1.
            return Moved(hud::Rect(this, bLeft ? nLeftID : nLeftID + 1), -area.left, dy);
        };
        const RECTF icon = part(3003);
        Frame(m_look.wStatic12, part(3001));
        hud::Icon(0, 83, icon);
        if (i >= n) {
            continue;
        }
        const GOODSFEED& item = m_vecGoods[static_cast<size_t>(i)];
        const CGoods* pGoods = Goods(item.strGoodsID);
        // Goods that have left the bag since the list was built leave an empty cell.
        if (!pGoods) {
            continue;
        }
        // Grade 5 has a name colour but no grade icon. Any other grade outside 0 to 4 shows
        // neither, which keeps the colour index inside its table.
        const bool bGraded = item.nGrade >= 0 && item.nGrade <= 5;
        if (item.nGrade >= 0 && item.nGrade <= 4) {
            hud::Icon(15, static_cast<unsigned int>(item.nGrade + 4), icon);
        }
        if (pGoods->checkEGP(EGP_IMAGESETID) && pGoods->checkEGP(EGP_ICONID)) {
            hud::Icon(pGoods->getEGP(EGP_IMAGESETID), pGoods->getEGP(EGP_ICONID), hud::Grow(icon, -5.0f));
        }
        if (item.bySelected) {
            hud::Icon(26, 60, icon);
        }
        if (bGraded) {
            Centred(m_pFont, part(3005), hud::Text(static_cast<int>(pGoods->getEGP(EGP_DISPLAYNAME))),
                    kGradeColour[item.nGrade], 0.7f);
        }
        if (item.nHasQuality) {
            const uint32_t q = pGoods->getEGP(EGP_QUALITY);
            // A quality outside 1 to 5 counts as 1, so the colour index and the text id, 10976 to
            // 10980, stay in range.
            const uint32_t qi = q >= 1 && q <= 5 ? q : 1;
            FormatCut(sz, sizeof(sz), hud::Text(11228), kQualityCode[qi], hud::Text(static_cast<int>(10975 + qi)));
            Centred(m_pFont, part(3007), sz, kWhite, 0.7f);
        }
        if (item.nLevelLimit != 0) {
            FormatCut(sz, sizeof(sz), hud::Text(11229), item.nLevelLimit);
            Centred(m_pFont, part(3009), sz, kPale, 0.7f);
        }
        if (pGoods->getEGP(EGP_GOODSLEVEL) != 0) {
            FormatCut(sz, sizeof(sz), hud::Text(10207), static_cast<int>(pGoods->getEGP(EGP_GOODSLEVEL)));
            const float w = m_pFont ? 0.7f * m_pFont->GetRichTextWidth(sz) : 0.0f;
            const float h = m_pFont ? 0.7f * static_cast<float>(m_pFont->GetFontSize()) : 0.0f;
            // Shadowed: the pale level stands on the goods icon.
            TextAt(m_pFont, icon.right - w - 5.0f, icon.bottom - h - 5.0f, sz, kPale, 0.7f, true);
        }
        uint32_t dwExp = 0;
        uint32_t dwCost = 0;
        // The result isn't needed, because both values are 0 when the item can't be valued.
        ItemValue(item, &dwExp, &dwCost);
        const RECTF exp = part(3011);
        hud::IconAt(0, 98, exp.left, exp.top, 0.8f);
        float fW = 0.0f;
        float fH = 0.0f;
        hud::IconSize(0, 98, &fW, &fH);
        FormatCut(sz, sizeof(sz), hud::Text(10207), static_cast<int>(dwExp));
        // The number starts right after the icon, whose width is scaled by the same 0.8 as its
        // drawing.
        TextAt(m_pFont, exp.left + 0.8f * fW, exp.top, sz, 0xFF4E93E0u, 0.7f, true);
    }
}

void CElvesFeedingPage::RendFeedingInfo()
{
    char sz[32];
    const RECTF exp = hud::Rect(this, 2004);
    const RECTF cost = hud::Rect(this, 2005);
    float fW = 0.0f;
    float fH = 0.0f;
    hud::IconSize(0, 98, &fW, &fH);
    // The icon keeps its own size and is centred on the height of the field.
    hud::Icon(0, 98, Rect4(exp.left, exp.top + (hud::Height(exp) - fH) / 2.0f, exp.left + fW,
                           exp.top + (hud::Height(exp) + fH) / 2.0f));
    std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(m_dwSelExp));
    TextAt(m_pFont, exp.left + fW + 4.0f, exp.top, sz, kWhite, 1.0f, true);
    float fIW = 0.0f;
    float fIH = 0.0f;
    hud::IconSize(0, 136, &fIW, &fIH);
    fIW *= 0.9f;
    fIH *= 0.9f;
    // The icon sits at the right edge, in a box of 0.9 times the size read for icon 136.
    hud::Icon(0, 30, Rect4(cost.right - fIW, cost.top, cost.right, cost.top + fIH));
    std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(m_dwSelCost));
    const float w = m_pFont ? m_pFont->GetRichTextWidth(sz) : 0.0f;
    // Laid out from the right, so a longer number grows to the left: an edge at 500, an icon of
    // 36, a text of 60 and the gap of 4 start it at 400.
    TextAt(m_pFont, cost.right - fIW - w - 4.0f, cost.top, sz, kWhite, 1.0f, true);
}
