// Drill ground page.
//   Cards: RefreshData, EmptyCard, FillCard
//   Opening: Create, Open, Init, Close
//   Input: the touches, HandleInput, Enter and the box answers
//   Frame: Render, DrawCard, DrawCount

#include "interface/arena/YanWuChangPage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/GameStateFunctions.h"
#include "game/PageFunctions.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Looked up afresh for every call, because the message box callbacks get only a void* that they
// ignore. Null when there is no interface, so callers must check the result.
CYanWuChangPage* DrillPage()
{
    CInterface* t = gm::GetInterface();
    return t ? t->GetYanWuChangPage() : nullptr;
}

// The cast gives null for a control that is absent or not a button, so both cases read as not
// clicked.
bool DrillClicked(vx::ui::Dialog* pPage, unsigned int nID)
{
    auto* b = dynamic_cast<vx::ui::Button*>(pPage->GetControl(nID));
    return b && b->TestClick();
}

// A reward cell's pieces ("name:count@name:count", empty pieces skipped),
// each split at ":".
std::vector<std::vector<std::string>> DrillPieces(const char* pszCell)
{
    // A null cell is read as an empty string. "a:5@b:2" gives {{a, 5}, {b, 2}}. A piece may come
    // out with fewer than two fields, so callers test size() before they read the second one.
    std::vector<std::string> pieces;
    vx::resource::stringtok(pieces, pszCell ? pszCell : "", "@");
    std::vector<std::vector<std::string>> out;
    for (const std::string& piece : pieces) {
        out.emplace_back();
        vx::resource::stringtok(out.back(), piece, ":");
    }
    return out;
}

// The whole part of a table product, held to the int range (NaN gives 0).
int DrillWhole(double d)
{
    // Only NaN differs from itself. It must be caught before the clamp: both comparisons there are
    // false for NaN, so the result would be -2147483648 and not 0.
    if (!(d == d)) {
        return 0;
    }
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    // 12.9 gives 12, -12.9 gives -12 and 3e9 gives 2147483647.
    return static_cast<int>(std::max(-2147483648.0, std::min(d, 2147483647.0)));
}

// Quality frame icon and colour of image set 15; qualities outside 0-4 take the first.
void DrillQuality(int q, unsigned int* pIcon, uint32_t* pColor)
{
    static const uint32_t kColors[5] = {0xFFD8CAB4u, 0xFF0096FFu, 0xFFE300E6u, 0xFFFF7800u, 0xFFFF0000u};
    // Quality 3 gives icon 7 and colour 0xFFFF7800; quality 9 or -1 gives icon 4 and 0xFFD8CAB4.
    const int k = q >= 0 && q <= 4 ? q : 0;
    *pIcon = 4u + static_cast<unsigned int>(k);
    *pColor = kColors[k];
}

// Reward slot j of the card: the goods' icon, image set and quality, and the count.
void PutReward(CYanWuChangPage::YANWUCHANGDATA& card, size_t j, const char* pszGoods, int nCount)
{
    // Without the goods table the slot gets icon, set and quality 0. Set 0 is not the empty mark
    // -1, so DrawCard still draws the slot with its count.
    const zConfigTable* pGoods = GetGoodsTable();
    card.nRewardIcon[j] = pGoods ? pGoods->cellToInt32(pszGoods, "iconid") : 0;
    card.nRewardSet[j] = pGoods ? pGoods->cellToInt32(pszGoods, "imagesetid") : 0;
    card.nRewardQuality[j] = pGoods ? pGoods->cellToInt32(pszGoods, "pinzhi") : 0;
    card.nRewardCount[j] = nCount;
}

}  // namespace

// Yes answer of the box that TouchEnded opens for card 0. The two functions below do the same for
// cards 1 and 2; kYes lists them in card order.
void EnterLeftYanWuChang(void*)
{
    if (CYanWuChangPage* p = DrillPage()) p->GetEnterLeftYanWuChang();
}

void EnterMiddleYanWuChang(void*)
{
    if (CYanWuChangPage* p = DrillPage()) p->GetEnterMiddleYanWuChang();
}

void EnterRightYanWuChang(void*)
{
    if (CYanWuChangPage* p = DrillPage()) p->GetEnterRightYanWuChang();
}

// No answer of the same box, shared by all cards. The page is popped up again only if it is still
// visible, so a page hidden in the meantime is not brought back.
void CancelEnterYanWuOperation(void*)
{
    CYanWuChangPage* p = DrillPage();
    if (p && p->IsVisible()) p->BeginPopup();
}

// The page owns the picture of each card and both background halves, and gives them back here.
CYanWuChangPage::~CYanWuChangPage()
{
    for (YANWUCHANGDATA& c : m_cards) {
        vx::graphics::DeleteTexture(c.hPicture);
    }
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
}

// ---- Cards ----

void CYanWuChangPage::EmptyCard(YANWUCHANGDATA& card)
{
    // -1 marks the card as empty: RefreshData does not empty it again and Enter sends nothing for
    // it.
    card.nChallengeID = -1;
    card.strName.clear();
    card.strTitle.clear();
    card.strDesc.clear();
    card.descLines.clear();
    vx::graphics::DeleteTexture(card.hPicture);
    card.hPicture = 0;
    card.nDifficulty = card.nPower = card.nState = card.nExp = 0;
    for (int j = 0; j < kRewardSlots; ++j) {
        // An image set of -1 marks a free reward slot, which DrawCard skips. A count of 0 would
        // not do as the mark, since a filled slot may hold 0.
        card.nRewardSet[j] = card.nRewardIcon[j] = -1;
        card.nRewardCount[j] = card.nRewardQuality[j] = 0;
    }
}

// Joins two tables: the drill table by challenge id, for texts, picture and base amounts, and the
// difficulty table by the player's level, for the rates. If either table or the player is absent,
// the card keeps just its id, difficulty and state. The card must be an element of m_cards, since
// its index is worked out from its address.
void CYanWuChangPage::FillCard(YANWUCHANGDATA& card, int nChallengeID, int nDifficulty, int nState)
{
    const zConfigTable* pDrill = GetYanWuChangTable();
    const zConfigTable* pDiff = GetYanWuDifficultyTable();
    CPlayer* pMain = gm::GetMainPlayer();
    card.nChallengeID = nChallengeID;
    card.nDifficulty = nDifficulty;
    card.nState = nState;
    if (!pDrill || !pDiff || !pMain) {
        return;
    }
    const uint32_t row = static_cast<uint32_t>(nChallengeID);
    const uint32_t level = static_cast<uint32_t>(pMain->GetLevel());
    card.strName = hud::Text(pDrill->cellToInt32(row, "name"));
    card.strTitle = hud::Text(pDrill->cellToInt32(row, "title"));
    card.strDesc = hud::Text(pDrill->cellToInt32(row, "describle"));
    card.descLines.clear();
    if (m_pFont) {
        // The distance from the start of the array is the card's index, so the third card measures
        // title control 1014. The description is wrapped to that width at scale 0.8, the scale at
        // which DrawCard draws it; change both together.
        const unsigned int nTitle = 1012 + static_cast<unsigned int>(&card - m_cards);
        m_pFont->SplitText(card.strDesc.c_str(), hud::Width(hud::Rect(this, nTitle)), card.descLines, 0.8f);
    }
    // The old picture is deleted before its handle is overwritten, since nothing else would hold
    // it afterwards.
    vx::graphics::DeleteTexture(card.hPicture);
    const char* pszPicture = pDrill->cell(row, "yanWuPicture");
    // A name that the check turns down gives handle 0, and DrawCard then leaves the picture out.
    card.hPicture = IsSafeAssetName(pszPicture) ? vx::graphics::CreateTexture(pszPicture, false) : 0;
    char szColumn[32];
    FormatCut(szColumn, sizeof(szColumn), "exp%d", nDifficulty);
    // Base amount of the difficulty times the rate of the player's level: at difficulty 3, an exp3
    // cell of "1000" and an expreward of 1.5 give 1500.
    card.nExp = DrillWhole(std::atof(pDrill->cell(row, szColumn)) * pDiff->cellToFloat(level, "expreward"));
    card.nPower = PowerFor(pDrill->cell(row, "powerdes"), nDifficulty, pDiff->cellToFloat(level, "powerx"));
    // This column is numbered by the challenge id and read from the level's row, unlike the exp,
    // money, goods and lingpai columns, which are numbered by difficulty and read from the
    // challenge's row. Challenge 2 at difficulty 3 takes reward2 as the rate for money3.
    FormatCut(szColumn, sizeof(szColumn), "reward%d", nChallengeID);
    const float fMoneyRate = pDiff->cellToFloat(level, szColumn);
    FormatCut(szColumn, sizeof(szColumn), "money%d", nDifficulty);
    // Money fills the slots from 0 and the returned piece count tells where the goods begin. The
    // rate applies to money; goods counts are taken as written, so the 1.0f passed for them has no
    // effect.
    const size_t nMoney = PutRewards(card, 0, pDrill->cell(row, szColumn), fMoneyRate, true);
    FormatCut(szColumn, sizeof(szColumn), "goods%d", nDifficulty);
    const size_t nGoods = PutRewards(card, nMoney, pDrill->cell(row, szColumn), 1.0f, false);
    FormatCut(szColumn, sizeof(szColumn), "lingpai%d", nDifficulty);
    const int nTokens = DrillWhole(std::atof(pDrill->cell(row, szColumn)) * pDiff->cellToFloat(level, "lingpaireward"));
    // One money piece and two goods pieces put the tokens into slot 3; two and two give 4, which
    // is past the last slot. The sum counts pieces and not filled slots, so it can also go beyond
    // 4.
    const size_t nSlot = nMoney + nGoods;
    if (nSlot < kRewardSlots) {
        PutReward(card, nSlot, "lingpai", nTokens);
    } else {
        // Four slots only: a token reward after four money and goods pieces is not shown.
        vx::console::OutputEx(12, "drill %d: no reward slot left for the token reward\n", nChallengeID);
    }
}

// The cell pairs a difficulty with a base power, and the first matching pair wins. With
// "1:1000@2:2000", difficulty 2 and rate 1.5 the result is 3000; a difficulty that is not listed
// gives 0.
int CYanWuChangPage::PowerFor(const char* pszCell, int nDifficulty, float fRate)
{
    for (const std::vector<std::string>& p : DrillPieces(pszCell)) {
        if (p.size() >= 2 && std::atoi(p[0].c_str()) == nDifficulty) {
            return DrillWhole(std::atof(p[1].c_str()) * fRate);
        }
    }
    return 0;
}

// Returns the number of pieces in the cell, including those cut off at the last slot and those
// without a count. FillCard relies on this to place the next group.
size_t CYanWuChangPage::PutRewards(YANWUCHANGDATA& card, size_t nFirst, const char* pszCell, float fRate, bool bRated)
{
    const std::vector<std::vector<std::string>> pieces = DrillPieces(pszCell);
    for (size_t j = 0; j < pieces.size() && nFirst + j < kRewardSlots; ++j) {
        const std::vector<std::string>& p = pieces[j];
        // A piece without a count leaves its slot untouched but still uses up the position, so
        // later pieces do not move up.
        if (p.size() >= 2) {
            // Rated counts are multiplied as doubles and cut to the whole part: "15" at a rate of
            // 1.5 is 22.5 and gives 22.
            const int nCount = bRated ? DrillWhole(std::atof(p[1].c_str()) * fRate) : std::atoi(p[1].c_str());
            PutReward(card, nFirst + j, p[0].c_str(), nCount);
        }
    }
    return pieces.size();
}

// Rebuilds the cards from the player's drill entries. Emptying comes first, so when there are
// fewer entries than cards the rest stay empty, and without a player all of them do. Returns 1 in
// either case.
int CYanWuChangPage::RefreshData()
{
    for (YANWUCHANGDATA& c : m_cards) {
        if (c.nChallengeID != -1) {
            EmptyCard(c);
        }
    }
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return 1;
    }
    int k = 0;
    // Cards follow the order of the player's container, and entries beyond the last card are
    // ignored. The entry's type serves as the challenge id and its star as the difficulty.
    for (const auto& entry : pMain->GetYanWu()) {
        if (k >= kCards) {
            break;
        }
        FillCard(m_cards[k++], entry.second.type, entry.second.star, entry.second.state);
    }
    return 1;
}

// ---- Opening ----

bool CYanWuChangPage::Create(const char* pszFile)
{
    const bool bResult = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    return bResult;
}

// The argument is not used. Nothing opens unless the player and the VIP, drill and difficulty
// tables are there, because the cards and counters are built from them.
void CYanWuChangPage::Open(bool)
{
    const zConfigTable* pDrill = GetYanWuChangTable();
    if (!gm::GetMainPlayer() || !GetVipListTable() || !pDrill || !GetYanWuDifficultyTable()) {
        return;
    }
    // The price is the same for all cards and stands in row 1 of the drill table, whichever
    // challenges are on offer. HandleInput reads that cell again when it checks the gold.
    m_nRefreshPrice = std::atoi(pDrill->cell(1u, "costgold"));
    // Fills the cards and loads the backgrounds before the page pops up, so its first frame has
    // them.
    Init();
    BeginPopup();
}

void CYanWuChangPage::Init()
{
    // -1 means no finger followed, token icon not held and no card pressed. Resetting them drops a
    // press left over from an earlier showing.
    m_nTouchID = m_nTokenHeld = m_nPressedCard = -1;
    // Must come before RefreshData: FillCard splits the descriptions with this font and leaves
    // them without lines when it is null.
    if (!m_pFont) {
        m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    }
    RefreshData();
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
    m_hLeft = vx::graphics::CreateTexture("interfacetexture/beijing_3.jpg", false);
    m_hRight = vx::graphics::CreateTexture("interfacetexture/beijing_4.jpg", false);
}

void CYanWuChangPage::Close()
{
    ShowWindow(false);
    // Only the pictures are released; ids and texts stay until the next RefreshData. The handle is
    // set to 0 so that a later EmptyCard or the destructor does not pass on one already deleted.
    for (YANWUCHANGDATA& c : m_cards) {
        vx::graphics::DeleteTexture(c.hPicture);
        c.hPicture = 0;
    }
    vx::graphics::DeleteTexture(m_hLeft);
    vx::graphics::DeleteTexture(m_hRight);
}

// Whatever source is absent counts as 0, which refuses the action: no entries left blocks
// entering, and 0 bought against 0 allowed blocks the refresh. Render calls this every frame, and
// the input code calls it again just before it decides.
void CYanWuChangPage::ReadCounters()
{
    CPlayer* pMain = gm::GetMainPlayer();
    CPromptGuide* pPrompt = gm::GetPromptGuide();
    m_nEntriesLeft = pPrompt ? pPrompt->DetectionArmsDrillHallRemainNumber() : 0;
    m_nRefreshesBought = pMain ? pMain->GetVarInt("FM_GOLD_YANWU_COUNT") : 0;
    const zConfigTable* pVip = GetVipListTable();
    m_nRefreshesAllowed =
        pMain && pVip ? pVip->cellToInt32(static_cast<uint32_t>(pMain->GetPlayerProperty().viplevel), "YanwuPay") : 0;
}

// ---- Input ----

bool CYanWuChangPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // One finger is followed at a time. A second one still reaches the dialog's own controls
    // through the base call, but cannot press a card or the token icon.
    if (!pTouch || (m_nTouchID != -1 && m_nTouchID != pTouch->getID())) {
        return bResult;
    }
    m_nTouchID = pTouch->getID();
    const cc::CCPoint pt = pTouch->getLocation();
    // The token icon is tested first, and a touch that takes it does not press a card as well.
    if (m_nTokenHeld == -1 && hud::Inside(hud::Rect(this, 1022), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_nTokenHeld = 0;
    } else if (m_nPressedCard == -1) {
        for (unsigned int i = 0; i < kCards; ++i) {
            if (hud::Inside(hud::Rect(this, 1000 + i), pt.x, pt.y)) {
                PlayUiSoundEffect(3);
                m_nPressedCard = static_cast<int>(i);
                break;
            }
        }
    }
    return bResult;
}

bool CYanWuChangPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Sliding off cancels the press for good: moving back does not restore it, because only
    // TouchBegan sets it. The card press below works the same way.
    if (m_nTokenHeld == 0 && !hud::Inside(hud::Rect(this, 1022), pt.x, pt.y)) {
        m_nTokenHeld = -1;
    }
    if (m_nPressedCard >= 0 &&
        !hud::Inside(hud::Rect(this, 1000 + static_cast<unsigned int>(m_nPressedCard)), pt.x, pt.y)) {
        m_nPressedCard = -1;
    }
    return bResult;
}

bool CYanWuChangPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    // Released before any of the returns below, or the page would go on ignoring fingers with
    // another id.
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nTokenHeld == 0) {
        m_nTokenHeld = -1;
        if (hud::Inside(hud::Rect(this, 1022), pt.x, pt.y)) {
            OpenLingPaiShoppingPage(false, false, this);
        }
    }
    // The press is copied and cleared first, so that no return below leaves the card drawn
    // enlarged or blocks the next press.
    const int k = m_nPressedCard;
    m_nPressedCard = -1;
    if (k < 0 || !hud::Inside(hud::Rect(this, 1000 + static_cast<unsigned int>(k)), pt.x, pt.y)) {
        return bResult;
    }
    // Read again at the moment of the tap, so the decision does not rest on the figures of the
    // last frame.
    ReadCounters();
    if (m_nEntriesLeft == 0) {
        gm::TNotify(160134, "#00ccff", "", "");
        return bResult;
    }
    // Indexed by card. The box passes no card number to its callback, so each card needs a
    // function of its own.
    static const MSGBOXCALLBACK kYes[kCards] = {EnterLeftYanWuChang, EnterMiddleYanWuChang, EnterRightYanWuChang};
    CInterface* t = gm::GetInterface();
    CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
    if (pBox) {
        char sz[512];
        // The format string comes from the text table and must take the difficulty as an integer
        // first and the name as a string second.
        FormatCut(sz, sizeof(sz), hud::Text(160241), m_cards[k].nDifficulty, m_cards[k].strName.c_str());
        pBox->Open(sz, EMSG_YESNO, kYes[k], CancelEnterYanWuOperation, 30136, 30137, 30140, false, false);
        pBox->SetParentDlg(this);
    }
    return bResult;
}

// Handles one button per call: the close and help branches return, and the refresh button is
// looked at last. A hidden page reacts to nothing.
void CYanWuChangPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (DrillClicked(this, 1026)) {
        PlayUiSoundEffect(2);
        if (CInterface* t = gm::GetInterface()) {
            t->GetLuaActivityPage()->DetectLuaActivityPage();
        }
        Close();
        return;
    }
    if (DrillClicked(this, 1032)) {
        PlayUiSoundEffect(2);
        CInterface* t = gm::GetInterface();
        CBossDescPage* p = t ? t->GetBossDescPage() : nullptr;
        // The description page is opened only when its Init reports 1 for this text and parent.
        if (p && p->Init(hud::Text(184020), this) == 1) {
            p->Open();
        }
        return;
    }
    if (DrillClicked(this, 1021)) {
        ReadCounters();
        CPlayer* pMain = gm::GetMainPlayer();
        const zConfigTable* pDrill = GetYanWuChangTable();
        // The purchase limit is checked before the gold, so a player who fails both sees the limit
        // message. With 3 allowed, the third refresh passes at 2 bought and the next is refused at
        // 3.
        if (m_nRefreshesBought >= m_nRefreshesAllowed) {
            gm::TNoastL(120162, 0x00CCFF);
        } else if (!pMain || !pDrill ||
                   static_cast<int64_t>(pMain->GetGold()) < std::atoi(pDrill->cell(1u, "costgold"))) {
            gm::TNoastL(160124, 0x00CCFF);
        } else {
            // Bytes 0 and 1 name the command, 2 to 5 stay zero, and two 32-bit values start at
            // byte 6: 400 for a refresh, then 1. They are copied with memcpy because that offset
            // is not aligned for a uint32_t. Neither cards nor counters are changed here; the
            // bought count is read from the player on the next frame.
            uint8_t cmd[14] = {};
            cmd[0] = 1;
            cmd[1] = 247;
            const uint32_t v[2] = {400, 1};
            std::memcpy(cmd + 6, v, sizeof(v));
            gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
            vx::console::OutputEx(14, "MSG_QUEST_REFRENSH_YANWU\n");
        }
    }
}

// Reached from the yes answers of the box. The index is not checked, so callers must pass one
// inside m_cards. The card is read when the answer comes, with whatever RefreshData last put
// there.
void CYanWuChangPage::Enter(int nCard)
{
    const YANWUCHANGDATA& card = m_cards[nCard];
    if (card.nChallengeID == -1) {
        return;
    }
    uint8_t cmd[14] = {};
    cmd[0] = 1;
    cmd[1] = 247;
    // Same layout as the refresh command: for challenge 3, bytes 6 to 9 hold 402 and bytes 10 to
    // 13 hold 3.
    const uint32_t v[2] = {402, static_cast<uint32_t>(card.nChallengeID)};
    std::memcpy(cmd + 6, v, sizeof(v));
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), sizeof(cmd));
    vx::console::OutputEx(14, "MSG_QUEST_YANWU\n");
    if (CPlayer* pMain = gm::GetMainPlayer()) {
        pMain->SetBaiHuHurt(0);
    }
    m_nCurValue = card.nChallengeID;
    // Two drills need state set up on entry: challenge 4 resets the beast numbers, and challenge 3
    // raises the flag at difficulty 3 only. Entering another drill leaves the flag as it was.
    if (card.nChallengeID == 4) {
        SetHuntBeastNum(0, 0);
    } else if (card.nChallengeID == 3 && card.nDifficulty == 3) {
        g_bDrillGround = true;
    }
}

void CYanWuChangPage::GetEnterLeftYanWuChang() { Enter(0); }
void CYanWuChangPage::GetEnterMiddleYanWuChang() { Enter(1); }
void CYanWuChangPage::GetEnterRightYanWuChang() { Enter(2); }

// ---- Frame ----

void CYanWuChangPage::Render()
{
    // The font test also covers DrawCard and DrawCount, which use m_pFont without a check of their
    // own.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    ReadCounters();
    vx::ui::TypeFont* pFont = m_pFont;
    const float fs = static_cast<float>(pFont->GetFontSize());
    hud::Halves(m_hLeft, m_hRight);
    DrawBackGround();
    const RECTF token = hud::Rect(this, 1022);
    // Drawn after the background and before the controls, so controls that overlap it lie on top.
    // It is 5 larger while held, as feedback for the press.
    hud::Icon(6, 8, m_nTokenHeld == 0 ? hud::Grow(token, 5.0f) : token);
    DrawControl();
    DrawForeground();
    // Title frame in two halves, the right one mirrored.
    const RECTF bar = hud::Rect(this, 1028);
    const float fHalf = hud::Width(bar) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(25);
    pUI->DrawIcon(bar.left, bar.top, fHalf, hud::Height(bar), 0xFFFFFFFFu, 24);
    pUI->DrawIconFlip(bar.left + fHalf, bar.top, fHalf, hud::Height(bar), 0xFFFFFFFFu, 24, true, false);
    pUI->DrawIconEnd();
    pFont->BeginRenderText();
    pFont->RenderText(bar, hud::Text(160123), 0xFFF9EACDu, 0xFFF9EACDu, 0xFFEA8326u, 0xFFEA8326u, 0xFF000000u, 1.0f,
                      1.5f);
    pFont->EndRenderText();
    // All frames and power plates are drawn before any card's content. A pressed frame grows by
    // 10, and drawn within DrawCard it could cover what a neighbouring card had already drawn.
    for (unsigned int i = 0; i < kCards; ++i) {
        const RECTF frame = hud::Rect(this, 1000 + i);
        hud::Icon(28, 0, m_nPressedCard == static_cast<int>(i) ? hud::Grow(frame, 10.0f) : frame);
        hud::Icon(28, 9, hud::Rect(this, 1015 + i));
    }
    for (int i = 0; i < kCards; ++i) {
        DrawCard(i);
    }
    char sz[256];
    // Refreshes left.
    const RECTF refresh = hud::Rect(this, 1023);
    hud::Icon(0, 33, refresh);
    // The text takes the refreshes left and then the limit: 2 bought of 5 gives 3 and 5.
    FormatCut(sz, sizeof(sz), hud::Text(160121), m_nRefreshesAllowed - m_nRefreshesBought, m_nRefreshesAllowed);
    pFont->BeginRenderText();
    pFont->RenderText(refresh.left, refresh.bottom - (0.9f * fs + 5.0f), hud::Text(160120), 0xFF000000u, 0.9f);
    pFont->RenderTextEx(refresh.left, refresh.top, sz, 0xFF000000u, 0.9f);
    pFont->EndRenderText();
    // Drill points.
    const RECTF points = hud::Rect(this, 1024);
    hud::Icon(0, 201, points);
    CPlayer* pMain = gm::GetMainPlayer();
    FormatCut(sz, sizeof(sz), "%d", pMain ? pMain->GetVarInt("FM_YANWU_POINT") : 0);
    pFont->BeginRenderText();
    pFont->RenderText(points.right + 10.0f, points.top + (hud::Height(points) - fs) / 2.0f, sz, 0xFF682828u, 1.0f);
    pFont->EndRenderText();
    // Entries left.
    const RECTF entries = hud::Rect(this, 1025);
    hud::Icon(0, 34, entries);
    FormatCut(sz, sizeof(sz), hud::Text(160119), m_nEntriesLeft);
    pFont->BeginRenderText();
    // The measured width is multiplied by the scale used for drawing; the two must stay equal or
    // the text is off centre.
    pFont->RenderTextEx(entries.left + (hud::Width(entries) - 0.9f * pFont->GetRichTextWidth(sz)) / 2.0f,
                        entries.top + (hud::Height(entries) - 0.9f * fs) / 2.0f, sz, 0xFFFFFFFFu, 0.9f);
    pFont->EndRenderText();
    // Refresh button: text, gold icon, price, as one centred line.
    const RECTF btn = hud::Rect(this, 1021);
    const char* pszLabel = hud::Text(160117);
    FormatCut(sz, sizeof(sz), "%d%s", m_nRefreshPrice, hud::Text(160148));
    const float w1 = pFont->GetRichTextWidth(pszLabel);
    const float w2 = pFont->GetRichTextWidth(sz);
    // The icon is 33 wide. For a button at 100 that is 200 wide, with a label of 60 and a price of
    // 47, the line is 140 wide: the label starts at 130, the icon at 190 and the price at 223.
    float x = btn.left + (hud::Width(btn) - (w1 + 33.0f + w2)) / 2.0f;
    const float y = btn.top + (hud::Height(btn) - fs) / 2.0f;
    pFont->BeginRenderText();
    pFont->RenderText(x, y, pszLabel, 0xFF000000u, 1.0f);
    pFont->EndRenderText();
    x += w1;
    const float yIcon = btn.top + (hud::Height(btn) - 33.0f) / 2.0f;
    hud::Icon(0, 29, RECTF{x, x + 33.0f, yIcon, yIcon + 33.0f});
    pFont->BeginRenderText();
    pFont->RenderText(x + 33.0f, y, sz, 0xFF000000u, 1.0f);
    pFont->EndRenderText();
}

// 9999 is written in full; 10000 becomes 1.0 and 12345 becomes 1.2, each followed by the unit
// text. The decimal is rounded, so 99999 shows as 10.0.
void CYanWuChangPage::CountText(int nCount, char* pszOut, size_t nSize)
{
    if (nCount > 9999) {
        FormatCut(pszOut, nSize, "%.1f%s", static_cast<double>(nCount) / 10000.0, hud::Text(160142));
    } else {
        FormatCut(pszOut, nSize, "%d", nCount);
    }
}

// Lays a band 20 high along the slot's top edge and centres the number on it at scale 0.8. Call it
// after the slot's icon, or the icon would cover both.
void CYanWuChangPage::DrawCount(const RECTF& slot, int nCount)
{
    char sz[64];
    CountText(nCount, sz, sizeof(sz));
    const float w = hud::Width(slot);
    hud::Icon(0, 21, RECTF{slot.left, slot.right, slot.top, slot.top + 20.0f});
    m_pFont->BeginRenderText();
    m_pFont->RenderText(slot.left + (w - 0.8f * m_pFont->GetRichTextWidth(sz)) / 2.0f, slot.top + 5.0f, sz,
                        0xFFFFFFFFu, 0.8f);
    m_pFont->EndRenderText();
}

// Each part's rectangle is a layout control whose id is a base plus the card index, so the name
// plates are 1003 to 1005 and the pictures 1006 to 1008. An empty card still gets its plates, the
// difficulty label and a power of 0; only picture, stars, texts and rewards drop out.
void CYanWuChangPage::DrawCard(int i)
{
    const YANWUCHANGDATA& c = m_cards[i];
    const unsigned int n = static_cast<unsigned int>(i);
    vx::ui::TypeFont* pFont = m_pFont;
    const float fs = static_cast<float>(pFont->GetFontSize());
    // Name plate.
    const RECTF plate = hud::Rect(this, 1003 + n);
    hud::Icon(0, 189, plate);
    pFont->BeginRenderText();
    pFont->RenderText(plate.left + (hud::Width(plate) - pFont->GetRichTextWidth(c.strName.c_str())) / 2.0f,
                      plate.top + (hud::Height(plate) - fs) / 2.0f, c.strName.c_str(), 0xFFFFFFFFu, 1.0f);
    pFont->EndRenderText();
    if (c.hPicture) {
        const RECTF pic = hud::Rect(this, 1006 + n);
        vx::graphics::RenderTexture(pic.left, pic.top, hud::Width(pic), hud::Height(pic), 0xFFFFFFFFu, c.hPicture,
                                    false);
    }
    // Difficulty label and stars.
    const RECTF diff = hud::Rect(this, 1029 + n);
    pFont->BeginRenderText();
    pFont->RenderText(diff.left, diff.top, hud::Text(160122), 0xFFFFFFFFu, 0.8f);
    pFont->EndRenderText();
    float fStarW = 0.0f, fStarH = 0.0f;
    hud::IconSize(0, 37, &fStarW, &fStarH);
    // At most 10 stars, starting at the label's right edge. The step uses the same 0.8 as the
    // drawing scale, so they sit side by side: an icon 30 wide gives steps of 24.
    for (int s = 0; s < c.nDifficulty && s < 10; ++s) {
        hud::IconAt(0, 37, diff.right + static_cast<float>(s) * 0.8f * fStarW, diff.top, 0.8f);
    }
    // Description frame, title and description lines.
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1009 + n));
    const RECTF title = hud::Rect(this, 1012 + n);
    pFont->BeginRenderText();
    pFont->RenderText(title.left + (hud::Width(title) - 0.9f * pFont->GetRichTextWidth(c.strTitle.c_str())) / 2.0f,
                      title.top + (hud::Height(title) - 0.9f * fs) / 2.0f, c.strTitle.c_str(), 0xFF000000u, 0.9f);
    // Lines run towards smaller y. With a font size of 20 the first is 28 from the title's top and
    // the others follow 16 apart.
    float y = title.top - (0.9f * fs + 10.0f);
    for (const std::string& line : c.descLines) {
        pFont->RenderTextEx(title.left, y, line.c_str(), 0xFF000000u, 0.8f);
        y -= 0.8f * fs;
    }
    // Required power.
    const RECTF power = hud::Rect(this, 1015 + n);
    char sz[64];
    FormatCut(sz, sizeof(sz), "%d", c.nPower);
    const char* pszPower = hud::Text(40224);
    const float wLabel = pFont->GetRichTextWidth(pszPower);
    const float wAll = 0.8f * (wLabel + pFont->GetRichTextWidth(sz));
    // Label and number are centred as one piece: widths of 50 and 30 make 64 at scale 0.8, so on a
    // plate 100 wide the label starts 18 in and the number 40 after it.
    const float px = power.left + (hud::Width(power) - wAll) / 2.0f;
    const float py = power.top + (hud::Height(power) - 0.9f * fs) / 2.0f;
    pFont->RenderText(px, py, pszPower, 0xFF000000u, 0.8f);
    pFont->RenderText(px + 0.8f * wLabel, py, sz, 0xFF682828u, 0.8f);
    pFont->EndRenderText();
    // Rewards.
    const RECTF first = hud::Rect(this, 1018 + n);
    const float w = hud::Width(first);
    const float h = hud::Height(first);
    // The layout places only the first slot; the others follow at its width plus 5. With slots 60
    // wide they start at 0, 65, 130 and 195 from it.
    auto slotRect = [&](int j) {
        const float x = first.left + static_cast<float>(j) * (w + 5.0f);
        return RECTF{x, x + w, first.top, first.top + h};
    };
    for (int j = 0; j < kRewardSlots; ++j) {
        if (c.nRewardSet[j] == -1) {
            continue;
        }
        const RECTF slot = slotRect(j);
        unsigned int nFrame = 4;
        uint32_t dwColor = 0xFFD8CAB4u;
        DrillQuality(c.nRewardQuality[j], &nFrame, &dwColor);
        hud::Icon(15, nFrame, slot, dwColor);
        hud::Icon(static_cast<unsigned int>(c.nRewardSet[j]), static_cast<unsigned int>(c.nRewardIcon[j]),
                  RECTF{slot.left + 8.0f, slot.left + 8.0f + w - 5.0f, slot.top + 8.0f, slot.top + 8.0f + h - 5.0f});
        DrawCount(slot, c.nRewardCount[j]);
    }
    // The experience takes the third slot's place, over a reward there if any (kept so).
    if (c.nExp > 0) {
        const RECTF slot = slotRect(2);
        hud::Icon(35, 1, RECTF{slot.left + 8.0f, slot.left + 8.0f + w - 5.0f, slot.top + 8.0f,
                              slot.top + 8.0f + h - 5.0f});
        DrawCount(slot, c.nExp);
    }
}
