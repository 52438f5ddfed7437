// The ladder page, in four parts:
//   Slots and records: the opponents the ladder messages fill, the record lines
//   Fights: fights left, cool-down and their purchase boxes
//   Open and input: Open, Close, HandleInput, the touches, starting a fight
//   Frame: Render and its painters

#include "interface/arena/HighLadderChallengePage.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/arena/DuelBars.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/SeekGoodsLockPage2.h"
#include "interface/login/NewCreateRolePage.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/RoleView.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImage.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace {

constexpr uint32_t kLadderValue = 0xff682828u;
constexpr uint32_t kLadderText = 0xffd8cab4u;
// Ranks beyond 1001 share the last reward row: rank 5000 reads row 1001.
constexpr int kLadderRewardRowCap = 1001;

// The message-box answers are free functions without a page pointer, so they look the page up
// again through this and must expect null.
CHighLadderChallengePage* LadderPage()
{
    CInterface* t = gm::GetInterface();
    return t ? t->GetHighLadderChallengePage() : nullptr;
}

// Tests a click on a control whose concrete type the caller need not know. A missing or hidden
// control counts as not clicked, so hiding a button is enough to switch off its action in
// HandleInput.
bool LadderClicked(vx::ui::Dialog* pPage, unsigned int nID)
{
    vx::ui::Control* p = pPage->GetControl(nID);
    if (!p || !p->IsVisible()) {
        return false;
    }
    if (auto* b = dynamic_cast<vx::ui::Button*>(p)) {
        return b->TestClick();
    }
    if (auto* i = dynamic_cast<vx::ui::Icon*>(p)) {
        return i->TestClick();
    }
    if (auto* s = dynamic_cast<vx::ui::Static*>(p)) {
        return s->TestClick();
    }
    return false;
}

bool LadderVisible(vx::ui::Dialog* pPage, unsigned int nID)
{
    vx::ui::Control* p = pPage->GetControl(nID);
    return p && p->IsVisible();
}

void LadderShow(vx::ui::Dialog* pPage, unsigned int nID, bool bShow)
{
    if (vx::ui::Control* p = pPage->GetControl(nID)) {
        p->ShowWindow(bShow);
    }
}

void LadderEnable(vx::ui::Dialog* pPage, unsigned int nID, bool bOn)
{
    if (vx::ui::Control* p = pPage->GetControl(nID)) {
        p->Enable(bOn);
    }
}

// The language text formatted with the arguments; "" when it does not fit.
template <class... Args>
const char* LadderFormat(char* pszOut, size_t nSize, int nTextID, Args... args)
{
    // A negative result means the text did not fit; the buffer is then cut to an empty string so
    // that callers can draw or append it without a test.
    if (vx::format::Format(pszOut, nSize, hud::Text(nTextID), args...) < 0) {
        pszOut[0] = '\0';
    }
    return pszOut;
}

// Text centred in the rectangle (vertically by the line height).
void LadderCentred(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColor, float fScale)
{
    // The width is measured as rich text because RenderTextEx draws rich text: colour codes must
    // not count towards the centring. Measuring and drawing have to use the same scale.
    const float w = pFont->GetRichTextWidth(pszText) * fScale;
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    pFont->BeginRenderText();
    pFont->RenderTextEx((rc.left + rc.right - w) / 2.0f, (rc.top + rc.bottom - h) / 2.0f, pszText, dwColor, fScale);
    pFont->EndRenderText();
}

void LadderLeft(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColor, float fScale)
{
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    pFont->BeginRenderText();
    pFont->RenderTextEx(rc.left, (rc.top + rc.bottom - h) / 2.0f, pszText, dwColor, fScale);
    pFont->EndRenderText();
}

void LadderRight(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColor, float fScale)
{
    const float w = pFont->GetRichTextWidth(pszText) * fScale;
    const float h = static_cast<float>(pFont->GetFontSize()) * fScale;
    pFont->BeginRenderText();
    pFont->RenderTextEx(rc.right - w, (rc.top + rc.bottom - h) / 2.0f, pszText, dwColor, fScale);
    pFont->EndRenderText();
}

CMsgBoxPage* LadderBox()
{
    CInterface* t = gm::GetInterface();
    return t ? t->GetMsgBoxPage() : nullptr;
}

// Reads one column of the VIP table, with the level as row key. Without the table every allowance
// and price is 0.
int LadderVip(CPlayer*, const char* pszColumn, int nLevel)
{
    const zConfigTable* pVip = GetVipListTable();
    return pVip ? pVip->cellToInt32(static_cast<uint32_t>(nLevel), pszColumn) : 0;
}

// ---- Message-box answers ----

void LadderPopBack()
{
    // An answer can arrive when the page is no longer visible, and the popup must not start again
    // for a page that has been closed.
    if (CHighLadderChallengePage* p = LadderPage(); p && p->IsVisible()) {
        p->BeginPopup();
    }
}

}  // namespace

void makesurebuyladderchallengetime(void*)
{
    if (CPlayer* p = gm::GetMainPlayer()) {
        p->BuyLadderChallengeTime();
    }
    LadderPopBack();
}
void cancelbuyladderchallengetime(void*) { LadderPopBack(); }
void BuyWaitTime(void*)
{
    if (CPlayer* p = gm::GetMainPlayer()) {
        p->ExcuteScriptFunction("s_payladderCD");
    }
}
void CancelBuyWaitTime(void*) { LadderPopBack(); }
void HighLadderGoToBuyGold(void*) { OpenCShoppingMallPage(0, LadderPage()); }
void HighLadderCancelGoToBuyGold(void*) { LadderPopBack(); }
void YesBuyVip(void*) { OpenCShoppingMallPage(0, nullptr); }
void NoBuyVip(void*) { LadderPopBack(); }

// ---- Slots and records ----

CHighLadderChallengePage::tagPlayerModelInfo::tagPlayerModelInfo()
    : body{}, pWeapon(new vx::model::tagAnimInfo{}), pWing(new vx::model::tagAnimInfo{})
{
    // The braces zero the whole structure, so this field has to be set to 1 afterwards. Empty does
    // the same for the body when a slot is cleared.
    body.m_fReserved = 1.0f;
    pWeapon->m_fReserved = 1.0f;
    pWing->m_fReserved = 1.0f;
}

// The opponent is not freed here, because it may belong to the scene. Whoever drops a slot settles
// that through bOwned first.
CHighLadderChallengePage::tagPlayerModelInfo::~tagPlayerModelInfo()
{
    delete pWeapon;
    delete pWing;
}

// Forgets the opponent without freeing it, so ReleaseSlot or the page's destructor must have dealt
// with the player before. The weapon and wing structures and the control pointers stay, since the
// slot is used again for the next opponent.
void CHighLadderChallengePage::tagPlayerModelInfo::Empty()
{
    pPlayer = nullptr;
    nLadderRank = 0;
    bOccupied = false;
    fFacing = -90.0f;
    nObjectID = 0;
    bOwned = false;
    body = vx::model::tagAnimInfo{};
    body.m_fReserved = 1.0f;
}

CHighLadderChallengePage::CHighLadderChallengePage() = default;

CHighLadderChallengePage::~CHighLadderChallengePage()
{
    for (tagPlayerModelInfo& s : m_slots) {
        // Only opponents that never entered a scene belong to the page; the others are left to the
        // scene.
        if (s.bOwned) {
            delete s.pPlayer;
        }
        s.Empty();
    }
    vx::graphics::DeleteTexture(m_hTitleBar);
    vx::graphics::DeleteTexture(m_hBackLeft);
    vx::graphics::DeleteTexture(m_hBackRight);
}

bool CHighLadderChallengePage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // Each slot finds its controls by adding its index to a base: slot 2 has its box at 3102, its
    // name at 3402 and its level at 3412. The name and level bases are just 10 apart, so more than
    // ten slots would make them overlap.
    for (int k = 0; k < kSlots; ++k) {
        tagPlayerModelInfo& s = m_slots[k];
        const unsigned int u = static_cast<unsigned int>(k);
        s.pBox = GetControl(3100 + u);
        s.pRank = GetControl(3200 + u);
        s.pPower = GetControl(3300 + u);
        s.pName = GetControl(3400 + u);
        s.pLevel = GetControl(3410 + u);
        s.pFrame = GetControl(3500 + u);
        s.pPortrait = GetControl(3600 + u);
        s.pLabel = GetControl(3800 + u);
        s.pChallenge = GetControl(3900 + u);
    }
    // The two lists decide what FreshPageShowContent hides and shows when the page turns. A
    // control in neither list, such as the close button 10000, is left as it is in both modes, so
    // a new control of one mode has to be entered here.
    m_vecMainIDs = {1000, 1001, 2000, 2001, 2100, 2101, 2102, 2200, 2201, 2300, 2301, 2400, 2401, 2502,
                    2600, 2601, 2800, 2802, 2901, 2902, 3000, 4000, 4001, 5001};
    for (int base : {3100, 3200, 3300, 3400, 3410, 3500, 3600, 3800, 3900}) {
        for (int k = 0; k < kSlots; ++k) {
            m_vecMainIDs.push_back(base + k);
        }
    }
    m_vecRulesIDs = {9000, 9001, 9002, 9003, 9004, 9100, 9101};
    return true;
}

// Gives the live opponent of a slot, or null for an empty slot, when there is no scene, or when
// the scene no longer knows the ID. An occupied slot can therefore still yield null, and callers
// have to test the result each time instead of using the stored pointer.
CPlayer* CHighLadderChallengePage::SlotPlayer(const tagPlayerModelInfo& s) const
{
    if (!s.bOccupied || !s.pPlayer) {
        return nullptr;
    }
    if (s.bOwned) {
        return s.pPlayer;
    }
    // The scene may have dropped the opponent: only its own lookup is trusted.
    CScene* pScene = gm::GetCurrentScene();
    return pScene ? pScene->GetPlayerByID(static_cast<uint32_t>(s.nObjectID)) : nullptr;
}

// Removes the opponent according to who owns it, then empties the slot in every case. An owned
// player is deleted at once. A scene player is looked up by ID and removed by one of two routes
// chosen by bDeferred, unless its ID is nKeepID; -1 keeps nobody. A kept opponent stays in the
// scene, but the page no longer has any link to it.
void CHighLadderChallengePage::ReleaseSlot(tagPlayerModelInfo& s, bool bDeferred, int nKeepID)
{
    if (s.bOccupied && s.pPlayer) {
        if (s.bOwned) {
            delete s.pPlayer;
        } else if (nKeepID == -1 || s.nObjectID != nKeepID) {
            if (CScene* pScene = gm::GetCurrentScene()) {
                if (CPlayer* p = pScene->GetPlayerByID(static_cast<uint32_t>(s.nObjectID))) {
                    if (bDeferred) {
                        p->Delete();
                    } else {
                        pScene->DeleteChildObject(p);
                    }
                }
            }
        }
    }
    s.Empty();
}

void CHighLadderChallengePage::ClearHighLadderAllPlayer()
{
    for (tagPlayerModelInfo& s : m_slots) {
        ReleaseSlot(s, false, -1);
    }
}

// Takes over an opponent and puts it in the first slot without a live player. With a scene the
// player is added to it and the scene owns it from then on; without one the slot keeps it and
// bOwned is set. Null and the main player are ignored and not freed. After the call the caller
// must not use the pointer unless it knows the player was taken.
void CHighLadderChallengePage::PushPlayer(CPlayer* pPlayer)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pPlayer || pPlayer == pMain) {
        return;
    }
    if (pPlayer->GetID() == 0) {
        // The page was handed the opponent: one it does not take is freed.
        delete pPlayer;
        return;
    }
    for (tagPlayerModelInfo& s : m_slots) {
        // An occupied slot whose player has vanished from the scene counts as free, so a stale
        // entry does not block a new opponent.
        if (s.bOccupied && SlotPlayer(s) && SlotPlayer(s)->GetID() != 0) {
            continue;
        }
        // Clears what is left of a stale entry, including its ownership flag and facing, before
        // the new values go in.
        ReleaseSlot(s, false, -1);
        s.bOccupied = true;
        if (CScene* pScene = gm::GetCurrentScene()) {
            pScene->AddObject(pPlayer);
        } else {
            s.bOwned = true;
        }
        // The opponent is not to be seen standing in the scene; RenderChooseRolePage draws it
        // inside its box instead.
        pPlayer->SetVisible(false);
        s.pPlayer = pPlayer;
        // The ID is kept beside the pointer because SlotPlayer finds a scene player by ID and does
        // not rely on the stored address.
        s.nObjectID = static_cast<int>(pPlayer->GetID());
        s.nLadderRank = pPlayer->GetCurLadderRank();
        CInterface* t = gm::GetInterface();
        if (CNewCreateRolePage* pRoles = t ? t->GetNewCreateRolePage() : nullptr) {
            CNewCreateRolePage::tagNewRoleInfo info;
            pRoles->GetModelInfo(static_cast<int>(pPlayer->GetOcupation()), info);
            // An occupation without a model entry leaves nOcc at -1, and the slot then keeps the
            // facing of -90 that Empty gave it. Otherwise the sign is turned: a role angle of 45
            // gives a facing of -45.
            if (info.nOcc != -1) {
                s.fFacing = -info.fRoleAngle;
            }
        }
        return;
    }
    // Five opponents shown: the page takes no sixth.
    delete pPlayer;
}

// Collects the live opponents without handing over ownership. Empty and stale slots are skipped,
// so a position in the result is not a slot number.
std::vector<CPlayer*> CHighLadderChallengePage::GetPlayers()
{
    std::vector<CPlayer*> out;
    for (const tagPlayerModelInfo& s : m_slots) {
        if (CPlayer* p = SlotPlayer(s)) {
            out.push_back(p);
        }
    }
    return out;
}

// Switches the waiting box that RenderChooseRolePage draws. Open switches it on; a call with false
// takes it away and also stores the guide variable, once, as long as that is not yet positive.
void CHighLadderChallengePage::SetRenderAcceptData(bool bWaiting)
{
    m_bRenderAcceptData = bWaiting;
    CPlayer* pMain = gm::GetMainPlayer();
    if (!bWaiting && pMain && pMain->GetVarInt("Level_Guide_20_Open") <= 0) {
        pMain->StorageVariable("Level_Guide_20_Open", 1, 0);
    }
}

// Remembers the ID and points the guide at the challenge button of the slot holding that opponent.
// The opponent must already be in a slot: with no match the ID is stored and no guide starts.
void CHighLadderChallengePage::SetRobitIndex(int nObjectID)
{
    m_dwRobotID = static_cast<uint32_t>(nObjectID);
    for (const tagPlayerModelInfo& s : m_slots) {
        CPlayer* p = SlotPlayer(s);
        if (p && static_cast<int>(p->GetID()) == nObjectID && s.pChallenge) {
            char szID[16];
            // The guide takes the control's ID as text.
            std::snprintf(szID, sizeof(szID), "%d", static_cast<int>(s.pChallenge->GetID()));
            DoGamePromptGuide("tianti_chooseplayer_fight_guide", szID);
            return;
        }
    }
}

void CHighLadderChallengePage::PushHighLadderNotice(int nHour, int nMinute, bool bWon, bool bAttacked,
                                                    const char* pszName, int, int nKind, int nRank)
{
    if (!pszName) {
        return;
    }
    int nText = 0;
    bool bWithRank = false;
    // The text depends on who attacked, who won and the kind. For an attack won, kind 1 gives
    // 30816 with the rank and the other kinds 30817; an attack lost gives 30818. For a defence won
    // it is 30819, and for a defence lost kind 3 gives 30821 with the rank while kinds 1 and 2
    // give 30820.
    if (bAttacked) {
        if (bWon) {
            nText = nKind == 1 ? 30816 : 30817;
            bWithRank = nKind == 1;
        } else if (nKind >= 1 && nKind <= 3) {
            nText = 30818;
        }
    } else if (bWon) {
        nText = 30819;
    } else if (nKind == 3) {
        nText = 30821;
        bWithRank = true;
    } else if (nKind == 1 || nKind == 2) {
        nText = 30820;
    }
    // A lost fight of a kind outside 1 to 3 has no text and leaves no record.
    if (nText == 0) {
        return;
    }
    // The name is the peer's: it goes in as an argument, never as the format.
    char szLine[512];
    // The time gets leading zeros by hand: 9 and 5 become 09:05. With the seven characters of the
    // colour code and the closing blank the prefix is then 13 long, which leaves 499 bytes for the
    // text. RenderChooseRolePage cuts off exactly those seven characters, so the code's length
    // must not change on one side alone.
    const int nPrefix = std::snprintf(szLine, sizeof(szLine), "#d8cab4%s%d:%s%d ", nHour < 10 ? "0" : "", nHour,
                                      nMinute < 10 ? "0" : "", nMinute);
    char* pText = szLine + nPrefix;
    const size_t nLeft = sizeof(szLine) - static_cast<size_t>(nPrefix);
    if (bWithRank) {
        LadderFormat(pText, nLeft, nText, pszName, nRank);
    } else {
        // If the text does not fit, LadderFormat ends the line after the prefix, and the record
        // shows just the time.
        LadderFormat(pText, nLeft, nText, pszName);
    }
    // The newest record goes to the front and the surplus falls off the back, so the list stays in
    // the order in which it is drawn.
    m_listRecord.push_front(szLine);
    while (m_listRecord.size() > kRecords) {
        m_listRecord.pop_back();
    }
}

void CHighLadderChallengePage::RequireLadderFighterList()
{
    uint8_t cmd[10] = {1, 247};
    // The subcommand lies at bytes 6 to 9, after the two command bytes and four zeros. It is
    // copied because that offset need not be aligned for a 32-bit write.
    const uint32_t dwSub = 290;
    std::memcpy(cmd + 6, &dwSub, 4);
    vx::console::OutputEx(14, "Send msg MSG_CG_GET_LADDERLIST\n");
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), static_cast<int>(sizeof(cmd)));
}

// ---- Fights ----

int CHighLadderChallengePage::GetCurHaveFightTime() const
{
    CPlayer* pPlayer = gm::GetMainPlayer();
    if (!pPlayer || !GetVipListTable()) {
        return 0;
    }
    const int nFree = LadderVip(pPlayer, "LADDERFREE", static_cast<int>(pPlayer->GetVipLevel()));
    const int nTaken = pPlayer->GetVarInt("FM_LADDER_COUNT");
    // Fights bought are read from FM_PAY_COUNT here and in the purchase boxes;
    // the drawn count reads FM_LADDER_PAY_COUNT.
    const int nBought = pPlayer->GetVarInt("FM_PAY_COUNT");
    // Bought fights can be left out here because TouchBuyFightTime offers none while free ones
    // remain.
    if (nTaken < nFree) {
        return nFree - nTaken;
    }
    const int nLeft = nFree + nBought - nTaken;
    return nLeft > 0 ? nLeft : 0;
}

// Works out the seconds of cool-down left and returns true when there are none. Render calls it
// every frame, so the result is kept for 1000 ms and m_nWaitLeft may lag by up to that time.
bool CHighLadderChallengePage::FreshFightWaitTime()
{
    const uint32_t dwNow = vx::time::GetCurTime();
    // The unsigned difference stays right when the clock value wraps round. The flag forces a real
    // calculation on the first call, when there is no earlier time to compare with.
    if (m_bWaitFreshed && dwNow - m_dwWaitFreshTime < 1000) {
        return m_nWaitLeft == 0;
    }
    CPlayer* pPlayer = gm::GetMainPlayer();
    const uint32_t dwServer = static_cast<uint32_t>(gm::GetServiceTimeUN());
    const uint32_t dwLast = pPlayer ? static_cast<uint32_t>(pPlayer->GetVarInt("FM_LAST_LADDER_TIME")) : 0;
    const uint32_t dwLength = static_cast<uint32_t>(m_nWaitLength > 0 ? m_nWaitLength : 0);
    // With a length of 600, a last fight at 1000 and a server time of 1240, 240 have passed and
    // 360 are left. If the last fight is not earlier than the server time, the subtraction would
    // wrap to a huge number, so the full length is taken instead.
    if (dwLast < dwServer) {
        const uint32_t dwPassed = dwServer - dwLast;
        m_nWaitLeft = dwPassed < dwLength ? static_cast<int>(dwLength - dwPassed) : 0;
    } else {
        m_nWaitLeft = static_cast<int>(dwLength);
    }
    m_dwWaitFreshTime = dwNow;
    m_bWaitFreshed = true;
    return m_nWaitLeft == 0;
}

// Offers one more fight for gold, and does nothing while free fights remain. At the purchase limit
// it hands over to NotifyCanBotBuyFightTime. That method calls back here only below the limit, so
// the two conditions exclude each other and the calls do not go round in circles.
void CHighLadderChallengePage::TouchBuyFightTime()
{
    CPlayer* p = gm::GetMainPlayer();
    CMsgBoxPage* pBox = LadderBox();
    if (!p || !pBox) {
        return;
    }
    const int nVip = static_cast<int>(p->GetVipLevel());
    const int nFree = LadderVip(p, "LADDERFREE", nVip);
    const int nTaken = p->GetVarInt("FM_LADDER_COUNT");
    const int nBought = p->GetVarInt("FM_PAY_COUNT");
    const int nPay = LadderVip(p, "LADDERPAY", nVip);
    if (nTaken < nFree) {
        return;
    }
    if (nBought >= nPay) {
        NotifyCanBotBuyFightTime();
        return;
    }
    // The price rises with each purchase: a base of 10 and a step of 5 make the third fight, with
    // 2 already bought, cost 20.
    const int nPrice = LadderVip(p, "LADDERPRICE", nVip) + LadderVip(p, "LADDERADDPRICE", nVip) * nBought;
    // Widening to 64 bits keeps the comparison signed and leaves large amounts of gold intact.
    if (static_cast<int64_t>(p->GetGold()) < nPrice) {
        char szText[256];
        pBox->Open(LadderFormat(szText, sizeof(szText), 30825, nPrice), EMSG_OK, nullptr, nullptr, 30136, 30137,
                   30140, false, false);
    } else {
        char szText[1024];
        // The text also tells how many purchases are left, counting the one on offer: a limit of 4
        // with 1 bought shows 3.
        pBox->Open(LadderFormat(szText, sizeof(szText), 30826, nPrice, nPay - nBought), EMSG_YESNO,
                   &makesurebuyladderchallengetime, &cancelbuyladderchallengetime, 30136, 30137, 30140, false, false);
    }
    pBox->SetParentDlg(this);
}

// Explains that no more fights can be bought and, below VIP level 15, offers the way to the shop.
// If the limit is not reached after all, it opens the purchase box instead, so callers need not
// check that first.
void CHighLadderChallengePage::NotifyCanBotBuyFightTime()
{
    CPlayer* p = gm::GetMainPlayer();
    CMsgBoxPage* pBox = LadderBox();
    if (!p || !pBox) {
        return;
    }
    const int nVip = static_cast<int>(p->GetVipLevel());
    const int nPay = LadderVip(p, "LADDERPAY", nVip);
    if (p->GetVarInt("FM_PAY_COUNT") < nPay) {
        TouchBuyFightTime();
        return;
    }
    if (nVip < 1) {
        pBox->Open(hud::Text(30950), EMSG_YESNO, &YesBuyVip, &NoBuyVip, 30084, 30137, 30140, false, false);
    } else if (nVip < 15) {
        int nNext = 0;
        // Looks for the nearest level that really allows more purchases, not just the next one. If
        // level 3 allows 2, level 4 also 2 and level 5 allows 3, a level 3 player is told 5.
        for (int w = nVip + 1; w <= 15; ++w) {
            if (LadderVip(p, "LADDERPAY", w) > nPay) {
                nNext = w;
                break;
            }
        }
        char szText[512];
        pBox->Open(LadderFormat(szText, sizeof(szText), 30951, nNext), EMSG_YESNO, &YesBuyVip, &NoBuyVip, 30084,
                   30137, 30140, false, false);
    } else {
        pBox->Open(hud::Text(30952), EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
    }
    // Closing the box without an answer must bring the page back just as a refusal does.
    pBox->SetCloseEvent(&NoBuyVip);
    pBox->SetParentDlg(this);
}

// Offers to end the cool-down for gold. It relies on m_nWaitLeft from the last FreshFightWaitTime
// and opens no box when nothing is left to wait for.
void CHighLadderChallengePage::TouchBuyFightWaitTime()
{
    CPlayer* p = gm::GetMainPlayer();
    CMsgBoxPage* pBox = LadderBox();
    if (!p || !pBox || m_nWaitLeft <= 0) {
        return;
    }
    constexpr int kClearPrice = 5;
    // With too little gold the box leads to the shop instead of the purchase. In both branches the
    // close event is the refusal, so closing the box has the same effect as saying no.
    if (p->GetGold() < static_cast<uint32_t>(kClearPrice)) {
        pBox->Open(hud::Text(180371), EMSG_YESNO, &HighLadderGoToBuyGold, &HighLadderCancelGoToBuyGold, 180431,
                   30137, 30140, false, false);
        pBox->SetCloseEvent(&HighLadderCancelGoToBuyGold);
    } else {
        char szText[256];
        pBox->Open(LadderFormat(szText, sizeof(szText), 180619, kClearPrice), EMSG_YESNO, &BuyWaitTime,
                   &CancelBuyWaitTime, 30136, 30137, 30140, false, false);
        pBox->SetCloseEvent(&CancelBuyWaitTime);
    }
    pBox->SetParentDlg(this);
}

// ---- Open and input ----

void CHighLadderChallengePage::LoadRewards()
{
    m_vecRewards.clear();
    CPlayer* p = gm::GetMainPlayer();
    const zConfigTable* pTable = GetHighLadderRewardTable();
    const zConfigTable* pGoods = GetGoodsTable();
    int nRank = p ? p->GetYestadayLadderRank() : 0;
    nRank = nRank > kLadderRewardRowCap ? kLadderRewardRowCap : nRank;
    if (nRank <= 0 || !pTable) {
        return;
    }
    std::vector<std::string> pieces;
    // The cell holds goods and counts such as a:3@b:1, which gives 3 of a and 1 of b.
    vx::resource::stringtok(pieces, pTable->cell(static_cast<uint32_t>(nRank), "Reward"), "@");
    static const int kFrameIcon[5] = {4, 5, 6, 7, 8};
    static const uint32_t kColour[5] = {0xffd8cab4u, 0xff0096ffu, 0xffe300e6u, 0xffff7800u, 0xffff0000u};
    for (const std::string& piece : pieces) {
        std::vector<std::string> parts;
        vx::resource::stringtok(parts, piece.c_str(), ":");
        // A piece that does not split into exactly a name and a count is dropped, and the rest of
        // the list still loads.
        if (parts.size() != 2) {
            continue;
        }
        Reward r;
        r.strName = parts[0];
        r.nCount = std::atoi(parts[1].c_str());
        if (pGoods) {
            const char* pszName = r.strName.c_str();
            r.nNameId = pGoods->cellToInt32(pszName, "nameid");
            r.nImageSet = pGoods->cellToInt32(pszName, "imagesetid");
            r.nIcon = pGoods->cellToInt32(pszName, "iconid");
            r.nGoodsType = pGoods->cellToInt32(pszName, "goodstype");
            const int nQuality = pGoods->cellToInt32(pszName, "pinzhi");
            // The quality indexes both tables, so anything outside 0 to 4 keeps the defaults of
            // Reward. Quality 2 takes frame icon 6 and the third colour.
            if (nQuality >= 0 && nQuality < 5) {
                r.nFrameIcon = kFrameIcon[nQuality];
                r.dwColor = kColour[nQuality];
            }
        }
        const int t = r.nGoodsType;
        // Goods types 1 to 13 get a frame, except 4, 8 and 9: type 5 is framed, types 8 and 14 are
        // not.
        r.nFramed = t >= 1 && t <= 13 && t != 4 && t != 8 && t != 9 ? 1 : 0;
        m_vecRewards.push_back(std::move(r));
    }
}

// Resets the state of the last visit, shows the ladder mode and then asks the server for rank,
// records and opponents. The requests come last so that the reset cannot wipe what their answers
// bring.
void CHighLadderChallengePage::Open()
{
    PlayUiSoundEffect(1);
    GameManager* pManager = GameManager::GetInstance();
    pManager->CloseArrowInPage();
    CPlayer* pMain = gm::GetMainPlayer();
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // Nothing of the page has been changed yet, so without a player or font it simply does not
    // open. The painting methods use m_pFont without testing it.
    if (!pMain || !pFont) {
        return;
    }
    m_pFont = pFont;
    HideAll();
    m_dwRobotID = 0xFFFFFFFFu;
    // StartFight sets this flag and input stays blocked while it is on, so a page opened after a
    // fight must clear it.
    m_bChallengeState = false;
    vx::ui::Static::QueryStyleImageRectIndex(16, "StaticNormal", m_StaticImg);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal4", m_Static4Img);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_Static8Img);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", m_ScrollImg);
    // The old textures go before new ones are made, since the page can be opened again without a
    // Close in between.
    vx::graphics::DeleteTexture(m_hTitleBar);
    vx::graphics::DeleteTexture(m_hBackLeft);
    vx::graphics::DeleteTexture(m_hBackRight);
    m_hTitleBar = vx::graphics::CreateTexture("interfacetexture/biaotibeijingtiao.png");
    m_hBackLeft = vx::graphics::CreateTexture("interfacetexture/tiantibeijing_01.jpg");
    m_hBackRight = vx::graphics::CreateTexture("interfacetexture/tiantibeijing_02.jpg");
    m_fRulesScroll = 0.0f;
    m_fDownX = m_fDownY = 0.0f;
    m_ClaimAnim.dwAnimID = 43;
    m_ClaimAnim.dwCurTime = 0;
    // Opponents of an earlier list have to leave first, or their slots would be taken when
    // PushPlayer brings the new ones.
    ClearHighLadderAllPlayer();
    // The mode must be set before the call below, which chooses the visible controls by it.
    m_nPageMode = 0;
    FreshPageShowContent();
    m_nTouchID = -1;
    m_nShopPress = -1;
    m_bRenderAcceptData = true;
    m_fSpinAngle = 0.0f;
    LoadRewards();
    m_bRulesPressed = false;
    m_nPressedReward = -1;
    if (m_vecRewards.empty()) {
        LadderEnable(this, 2802, false);
    }
    // The length of the cool-down comes from the language text, read as a number; a text that is
    // no number gives 0, and so no wait.
    m_nWaitLength = std::atoi(hud::Text(185027));
    // The kept result was worked out with the former length, so it is dropped before the wait is
    // calculated again.
    m_bWaitFreshed = false;
    FreshFightWaitTime();
    // The first frame would otherwise count all the time since the page was last drawn, and its
    // animations would jump.
    m_dwLastFrame = vx::time::GetCurTime();
    BeginPopup();
    pMain->SendMsgRequireMyLadderRank();
    pMain->SendMsgRequireMyLadderRecord();
    RequireLadderFighterList();
    if ((pMain->GetVarInt("function_offlinevs") >= 1 && pMain->GetVarInt("s_20") < 1) ||
        pManager->NewGuide_GuideFlag) {
        pManager->NewGuide_GuideFlag = true;
        pManager->NewGuide_TouchScreen = true;
        DoGamePromptGuide("Level_Guide_20_1", "");
    }
}

// Hides the page and drops textures and opponents. StartFight passes the ID of the opponent that
// has to remain in the scene; -1 keeps none.
void CHighLadderChallengePage::Close(int nKeepID)
{
    ShowWindow(false);
    vx::graphics::DeleteTexture(m_hTitleBar);
    vx::graphics::DeleteTexture(m_hBackLeft);
    vx::graphics::DeleteTexture(m_hBackRight);
    for (tagPlayerModelInfo& s : m_slots) {
        ReleaseSlot(s, true, nKeepID);
    }
    m_bRenderAcceptData = false;
    m_fSpinAngle = 0.0f;
}

// Distance between two rule lines: the font size at the drawing scale plus the height of control
// 9101 as the gap. A size of 20 and a gap of 6 give 24. The 0.9 has to match the scale used in
// RenderRulesPage.
float CHighLadderChallengePage::RulesPitch() const
{
    const float fSize = m_pFont ? static_cast<float>(m_pFont->GetFontSize()) : 0.0f;
    return fSize * 0.9f + hud::Height(hud::Rect(const_cast<CHighLadderChallengePage*>(this), 9101));
}

int CHighLadderChallengePage::RulesMax() const
{
    const float fPitch = RulesPitch();
    // Written as a negation so that a NaN is refused along with zero and negative values, before
    // the division.
    if (!(fPitch > 0.0f)) {
        return 0;
    }
    const int nFit = static_cast<int>(hud::Height(hud::Rect(const_cast<CHighLadderChallengePage*>(this), 9100)) /
                                      fPitch);
    const int nLines = static_cast<int>(m_vecRules.size());
    // The scroll range covers the lines that do not fit: with a pitch of 24 and an area 240 high,
    // 10 lines fit, and 15 lines give a range of 120.
    return nLines > nFit ? static_cast<int>(fPitch * static_cast<float>(nLines - nFit)) : 0;
}

// Hides the controls of both modes and then shows those of the current one, which also covers an
// ID present in both lists. Any mode other than 1 counts as the ladder. For the rules the texts
// are loaded anew and the scroll position returns to the start.
void CHighLadderChallengePage::FreshPageShowContent()
{
    for (const std::vector<int>* ids : {&m_vecMainIDs, &m_vecRulesIDs}) {
        for (int id : *ids) {
            LadderShow(this, static_cast<unsigned int>(id), false);
        }
    }
    if (m_nPageMode != 1) {
        for (int id : m_vecMainIDs) {
            LadderShow(this, static_cast<unsigned int>(id), true);
        }
        return;
    }
    for (int id : m_vecRulesIDs) {
        LadderShow(this, static_cast<unsigned int>(id), true);
    }
    m_fRulesScroll = 0.0f;
    m_fDownX = m_fDownY = 0.0f;
    m_vecRules.clear();
    std::vector<std::string> ids;
    // This text is itself a list of text IDs separated by @, one for each line of the rules.
    vx::resource::stringtok(ids, hud::Text(30822), "@");
    for (const std::string& id : ids) {
        m_vecRules.emplace_back(hud::Text(std::atoi(id.c_str())));
    }
    // RulesMax counts the lines, so it must follow the loop that fills them.
    const int nMax = RulesMax();
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(9003));
    // Exactly one of the two is visible: the plain strip 9002 when all lines fit, the scrollbar
    // 9003 otherwise. The touch methods take a visible 9003 as the sign that the rules can scroll.
    LadderShow(this, 9002, nMax <= 0);
    LadderShow(this, 9003, nMax > 0);
    if (pBar && nMax > 0) {
        pBar->SetMaxPos(nMax);
        pBar->SetPos(0);
    }
}

// Asks the server about the opponent in a slot. A slot whose player is gone sends nothing.
void CHighLadderChallengePage::SendPlayerQuery(tagPlayerModelInfo& s)
{
    CPlayer* p = SlotPlayer(s);
    if (!p) {
        return;
    }
    uint8_t cmd[58] = {1, 101};
    const uint32_t dwID = p->GetID();
    std::memcpy(cmd + 10, &dwID, 4);
    // The ID fills bytes 10 to 13 and the name field runs from 22 to 53, inside the 58 bytes. The
    // limit of 32 keeps a long name within its field; the other bytes stay zero.
    gm::CutUtf8(p->GetName(), reinterpret_cast<char*>(cmd + 22), 32);
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,num:%d]\n", 1, 101, 0);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), static_cast<int>(sizeof(cmd)));
}

// Leaves the page and turns the chosen opponent into a fighter in the current scene. An opponent
// held by the page itself, outside a scene, cannot be found by ID and starts no fight.
void CHighLadderChallengePage::StartFight(tagPlayerModelInfo& s)
{
    CScene* pScene = gm::GetCurrentScene();
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pMain = pManager->GetMainPlayer();
    CPlayer* pVs = pScene ? pScene->GetPlayerByID(static_cast<uint32_t>(s.nObjectID)) : nullptr;
    // The order matters: pVs can only be set when there is a scene, so the last test may use
    // pScene.
    if (!pVs || !pMain || !pScene->GetLuaScript()) {
        return;
    }
    m_bChallengeState = true;
    // The ID is copied because Close empties the slot, after which s.nObjectID is 0.
    const int nID = s.nObjectID;
    // Passing the ID keeps this opponent in the scene, so pVs remains usable below while the
    // others are removed.
    Close(nID);
    pScene->ExcuteScriptFunction("Ready", nID, 0, 0);
    pVs->PreLoadAllSkill();
    // Both fighters start at half of their maximum: 100 gives 50. They also get different camps, 3
    // and 2; leaving the page by its close button sets the main player to 1.
    pVs->SetNq(static_cast<int>(static_cast<float>(pVs->GetMaxNq()) * 0.5f));
    pVs->SetCamp(3);
    pMain->SetCamp(2);
    pMain->ResetSkillCoolDownTime();
    pMain->SetNq(static_cast<int>(static_cast<float>(pMain->GetMaxNq()) * 0.5f));
    duelbars::StartFighter(pVs, pMain);
    pManager->SetFightSceneState(FIGHTSCENESTATE_LADDER);
    pManager->SetGameState(E_JINGJICHANG, false);
    if (CInterface* t = gm::GetInterface()) {
        t->GetJingJiChangMyHpPage()->SetEnemyPlayerId(pVs->GetID());
        t->GetJingJiChangEnemyHpPage()->SetEnemyPlayerId(pVs->GetID());
    }
}

// Handles at most one click per call, in the order of the tests. Nothing is handled once a fight
// has been started, until Open clears the flag.
void CHighLadderChallengePage::HandleInput()
{
    if (!IsVisible() || m_bChallengeState) {
        return;
    }
    if (LadderClicked(this, 10000)) {
        PlayUiSoundEffect(2);
        // The same button has two meanings: on the ladder it leaves the page and the ladder state,
        // on the rules it only goes back to the ladder.
        if (m_nPageMode == 0) {
            GameManager* pManager = GameManager::GetInstance();
            pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
            if (CPlayer* pMain = pManager->GetMainPlayer()) {
                pMain->SetCamp(1);
            }
            if (CInterface* t = gm::GetInterface()) {
                t->GetLuaActivityPage()->DetectLuaActivityPage();
            }
            Close(-1);
            ReturnToMainLoopGame();
        } else {
            m_nPageMode = 0;
            FreshPageShowContent();
        }
        return;
    }
    if (LadderClicked(this, 2502)) {
        PlayUiSoundEffect(3);
        TouchBuyFightTime();
        return;
    }
    if (LadderClicked(this, 5001)) {
        PlayUiSoundEffect(3);
        TouchBuyFightWaitTime();
        return;
    }
    for (tagPlayerModelInfo& s : m_slots) {
        if (!s.bOccupied || !s.pPlayer) {
            continue;
        }
        if (s.pChallenge && LadderClicked(this, s.pChallenge->GetID())) {
            PlayUiSoundEffect(3);
            CPromptGuide* pGuide = gm::GetPromptGuide();
            // The challenge runs through the obstacles first. RenderFightTexts shows 2502 when no
            // fight is left and 5001 during the cool-down, so their visibility tells which
            // purchase to offer. The tests after that look at the numbers themselves, and the
            // fight starts only when none of them objects.
            if (LadderVisible(this, 2502)) {
                TouchBuyFightTime();
            } else if (LadderVisible(this, 5001)) {
                TouchBuyFightWaitTime();
            } else if (m_nWaitLeft > 0) {
                gm::TNotify(180617, "#00ccff", "", "");
            } else if (!pGuide || pGuide->GetArmsDrillHallChallengeNumber() < 1) {
                if (LadderVisible(this, 2502)) {
                    TouchBuyFightTime();
                } else {
                    NotifyCanBotBuyFightTime();
                }
            } else {
                // StartFight closes the page and empties the slots, so the loop must not go on;
                // the return below sees to that.
                StartFight(s);
            }
            return;
        }
        // A click on the frame or on the portrait asks for the opponent's details.
        if ((s.pFrame && LadderClicked(this, s.pFrame->GetID())) ||
            (s.pPortrait && LadderClicked(this, s.pPortrait->GetID()))) {
            PlayUiSoundEffect(3);
            SendPlayerQuery(s);
            return;
        }
    }
    if (LadderClicked(this, 2802)) {
        uint8_t cmd[10] = {1, 247};
        // Same layout as in RequireLadderFighterList, with 296 as the subcommand for claiming the
        // daily reward.
        const uint32_t dwSub = 296;
        std::memcpy(cmd + 6, &dwSub, 4);
        vx::console::OutputEx(14, "MSG_LADDER_EVERDY_REWARD\n");
        gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(cmd), static_cast<int>(sizeof(cmd)));
    }
}

// Left edge of the first cell of a centred row of n cells of width w, 5 apart. With the centre at
// 200 and w at 60, three cells start at 105 and end at 295; two start at 137.5 and end at 262.5.
// An odd number puts the middle cell on the centre, an even number puts the middle gap there.
float CHighLadderChallengePage::RewardCellLeft(float fLeft, float fWidth, float w, int n)
{
    const float fCentre = static_cast<float>(static_cast<int>(fLeft + fWidth / 2.0f));
    const int nHalf = n / 2;
    if (n % 2 == 1) {
        return fCentre - w / 2.0f - static_cast<float>(nHalf) * (w + 5.0f);
    }
    return fCentre - (w + 2.5f) - (w + 5.0f) * static_cast<float>(nHalf - 1);
}

// Seconds until the next 22:00, which is 79200 seconds into the day. At 21:00, 75600, it gives
// 3600. From 22:00 on the target is the next day's, 79200 plus 86400: at 23:00, 82800, the result
// is again 82800.
int CHighLadderChallengePage::RewardCountdown(int nSecondsOfDay)
{
    return nSecondsOfDay < 79200 ? 79200 - nSecondsOfDay : 165600 - nSecondsOfDay;
}

// Finds the reward cell at a point, or -1. It repeats the layout of FreshGetRewardButtonState,
// with the same width cut to whole pixels and the same step, so both must change together or
// touches will miss the cells drawn.
int CHighLadderChallengePage::RewardUnder(float x, float y)
{
    const RECTF rc = hud::Rect(this, 2800);
    const float w = static_cast<float>(static_cast<int>(hud::Width(rc)));
    const int n = static_cast<int>(m_vecRewards.size());
    float fLeft = RewardCellLeft(rc.left, hud::Width(rc), w, n);
    for (int i = 0; i < n; ++i, fLeft += w + 5.0f) {
        // The rectangle's fields run left, right, top, bottom.
        if (hud::Inside(RECTF{fLeft, fLeft + w, rc.top, rc.bottom}, x, y)) {
            return i;
        }
    }
    return -1;
}

bool CHighLadderChallengePage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bTook = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // The first finger down leads; another finger is passed to the dialog but cannot begin a press
    // or a scroll of the page.
    if (m_nTouchID == -1) {
        m_nTouchID = pTouch->getID();
    } else if (m_nTouchID != pTouch->getID()) {
        return bTook;
    }
    if (m_bChallengeState) {
        return bTook;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (bTook && LadderVisible(this, 9003)) {
        m_fDownX = pt.x;
        m_fDownY = pt.y;
        m_fLastY = pt.y;
    }
    // A press on the shop button is marked with 0. Render draws the button larger meanwhile, and
    // TouchEnded opens the shop.
    if (LadderVisible(this, 2901) && m_nShopPress != 0 && hud::Inside(hud::Rect(this, 2901), pt.x, pt.y)) {
        PlayUiSoundEffect(3);
        m_nShopPress = 0;
        return bTook;
    }
    m_nPressedReward = -1;
    m_bRulesPressed = false;
    // Reward cells and the rules button react on the ladder only. The press is just noted here,
    // and TouchEnded acts if the finger is lifted at the same place.
    if (m_nPageMode == 0) {
        m_nPressedReward = RewardUnder(pt.x, pt.y);
        m_bRulesPressed = LadderVisible(this, 2902) && hud::Inside(hud::Rect(this, 2902), pt.x, pt.y);
    }
    return bTook;
}

bool CHighLadderChallengePage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bTook = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    const cc::CCPoint pt = pTouch->getLocation();
    // Leaving the shop button cancels its press, and coming back does not renew it.
    if (m_nShopPress == 0 && !hud::Inside(hud::Rect(this, 2901), pt.x, pt.y)) {
        m_nShopPress = -1;
    }
    if (!m_bChallengeState && bTook && LadderVisible(this, 9003)) {
        const float dy = pt.y - m_fDownY;
        // Small movements do not scroll: the finger has to be more than 30 away from where it went
        // down.
        if (dy > 30.0f || dy < -30.0f) {
            const int nMax = RulesMax();
            m_fRulesScroll += pt.y - m_fLastY;
            // The position is held between 0 and the range of RulesMax, so the text cannot be
            // dragged out of its area.
            m_fRulesScroll = m_fRulesScroll < 0.0f ? 0.0f : m_fRulesScroll;
            m_fRulesScroll = m_fRulesScroll > static_cast<float>(nMax) ? static_cast<float>(nMax) : m_fRulesScroll;
            if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(9003))) {
                pBar->SetPos(static_cast<int>(m_fRulesScroll));
            }
        }
        // Updated below the threshold as well, so that scrolling starts without a jump. Down at
        // 100, then at 125 and 135, the text moves by 10 and not by 35.
        m_fLastY = pt.y;
    }
    return bTook;
}

bool CHighLadderChallengePage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bTook = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    // The leading finger is free again, so the next touch can take its place.
    if (m_nTouchID == pTouch->getID()) {
        m_nTouchID = -1;
    }
    // The press was not cancelled on the way, so the finger counts as lifted on the button and the
    // shop opens.
    if (m_nShopPress == 0) {
        m_nShopPress = -1;
        OpenScoresShoppingPage(0, 0, this);
        return bTook;
    }
    if (m_bChallengeState) {
        return bTook;
    }
    m_fDownX = m_fDownY = 0.0f;
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nPageMode == 0) {
        const int nCell = RewardUnder(pt.x, pt.y);
        // Pressing one cell and letting go over another opens nothing. The test for 0 or more also
        // keeps -1, no cell, from matching an equal -1.
        if (nCell >= 0 && nCell == m_nPressedReward) {
            CInterface* t = gm::GetInterface();
            if (CSeekGoodsLockPage2* pLook = t ? t->GetSeekGoodsLockPage2() : nullptr) {
                pLook->LookUp(m_vecRewards[static_cast<size_t>(nCell)].strName.c_str(), -1);
                pLook->Open(this);
            }
        } else if (m_bRulesPressed && hud::Inside(hud::Rect(this, 2902), pt.x, pt.y)) {
            PlayUiSoundEffect(3);
            m_nPageMode = 1;
            FreshPageShowContent();
        }
    }
    m_nPressedReward = -1;
    m_bRulesPressed = false;
    return bTook;
}

// ---- Frame ----

void CHighLadderChallengePage::RenderFightTexts()
{
    CPromptGuide* pGuide = gm::GetPromptGuide();
    const int nLeft = pGuide ? pGuide->GetArmsDrillHallChallengeNumber() : 0;
    LadderShow(this, 2902, true);
    LadderShow(this, 2502, nLeft < 1);
    LadderShow(this, 5001, nLeft >= 1 && m_nWaitLeft > 0);
    char szText[128];
    LadderLeft(m_pFont, hud::Rect(this, 3800), hud::Text(31101), 0xff000000u, 0.9f);
    LadderCentred(m_pFont, hud::Rect(this, 3801), LadderFormat(szText, sizeof(szText), 31103, nLeft), kLadderValue,
                  0.9f);
    // Without a fight left the cool-down does not matter, and its line is not drawn.
    if (nLeft < 1) {
        return;
    }
    LadderLeft(m_pFont, hud::Rect(this, 3802), hud::Text(31102), 0xff000000u, 0.9f);
    if (m_nWaitLeft > 0) {
        std::string strTime;
        gm::ChangeUint2TimeStr(m_nWaitLeft, strTime);
        LadderCentred(m_pFont, hud::Rect(this, 3803), strTime.c_str(), kLadderValue, 0.9f);
    } else {
        LadderLeft(m_pFont, hud::Rect(this, 3803), hud::Text(31104), kLadderValue, 0.9f);
    }
}

// Paints the ladder: title and frames, the player's own figures, the opponents, the records and,
// while an answer is awaited, the waiting box over them. The opponents come from SlotPlayer on
// each frame.
void CHighLadderChallengePage::RenderChooseRolePage(uint32_t dwFrame)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pMain) {
        return;
    }
    const RECTF rcTitle = hud::Rect(this, 1000);
    if (m_hTitleBar) {
        // The title bar is one texture drawn twice side by side: a width of 600 becomes two halves
        // of 300.
        const float fHalf = hud::Width(rcTitle) / 2.0f;
        vx::graphics::RenderTexture(rcTitle.left, rcTitle.top, fHalf, hud::Height(rcTitle), 0xffffffffu, m_hTitleBar,
                                    true, false, false);
        vx::graphics::RenderTexture(rcTitle.left + fHalf, rcTitle.top, fHalf, hud::Height(rcTitle), 0xffffffffu,
                                    m_hTitleBar, false);
    }
    hud::Icon(4, 33, hud::Rect(this, 1001));
    hud::Frame(0, m_Static4Img, hud::Rect(this, 2001));
    hud::Frame(16, m_StaticImg, hud::Rect(this, 2000));
    hud::Frame(0, m_Static8Img, hud::Rect(this, 4000));

    char szText[128];
    LadderLeft(m_pFont, hud::Rect(this, 2600), hud::Text(30798), 0xffffffffu, 0.9f);
    // A rank of 0 means no place on the ladder, and a text stands in for the number.
    if (pMain->GetCurLadderRank() > 0) {
        std::snprintf(szText, sizeof(szText), "%d", pMain->GetCurLadderRank());
        LadderRight(m_pFont, hud::Rect(this, 2601), szText, 0xfffff000u, 0.9f);
    } else {
        LadderRight(m_pFont, hud::Rect(this, 2601), hud::Text(180618), 0xfffff000u, 0.9f);
    }
    LadderLeft(m_pFont, hud::Rect(this, 2200), hud::Text(30799), 0xffffffffu, 0.9f);
    std::snprintf(szText, sizeof(szText), "%d", pMain->GetFightPowerValue());
    LadderRight(m_pFont, hud::Rect(this, 2201), szText, 0xfffff000u, 0.9f);
    LadderLeft(m_pFont, hud::Rect(this, 2300), hud::Text(30795), 0xffffffffu, 0.9f);
    LadderRight(m_pFont, hud::Rect(this, 2301), LadderFormat(szText, sizeof(szText), 30719, pMain->GetRoleLevel()),
                0xff0df9c6u, 0.9f);
    LadderLeft(m_pFont, hud::Rect(this, 2400), hud::Text(30796), 0xffffffffu, 0.9f);
    std::snprintf(szText, sizeof(szText), "%d", pMain->GetVarInt("TOTALSCORES"));
    LadderRight(m_pFont, hud::Rect(this, 2401), szText, 0xff0df9c6u, 0.9f);

    for (tagPlayerModelInfo& s : m_slots) {
        if (!s.bOccupied) {
            continue;
        }
        for (vx::ui::Control* c : {s.pPortrait, s.pFrame, s.pChallenge}) {
            if (c && !c->IsVisible()) {
                c->ShowWindow(true);
            }
        }
        hud::Icon(3, 10, hud::Rect(s.pFrame));
        CPlayer* p = SlotPlayer(s);
        // The player may have left the scene while the slot is still occupied. The frame stays,
        // but model and figures are left out.
        if (!p) {
            continue;
        }
        // The facing is kept in degrees and the drawing call gets radians: -90 becomes about
        // -1.57.
        const float fAngle = s.fFacing * 3.1415926f / 180.0f;
        roleview::DrawInRect(hud::Rect(s.pBox), 75, 1.0f, [&] {
            p->DisplayForRoleWindow(s.body, 0.0f, 0.0f, 0.0f, 1.0f, fAngle, "s000", 1.0f, s.pWeapon, s.pWing);
        });
        const RECTF rcRank = hud::Rect(s.pRank);
        hud::Icon(0, 21, rcRank);
        LadderCentred(m_pFont, rcRank, LadderFormat(szText, sizeof(szText), 30814, s.nLadderRank), 0xfffff000u, 1.0f);
        // The name is the peer's: drawn as plain text, never as colour codes.
        const RECTF rcName = hud::Rect(s.pName);
        // The width uses the 0.8 of the drawing call below; different values would push the name
        // off centre.
        const float wName = m_pFont->GetWidthFromString(p->GetName()) * 0.8f;
        m_pFont->BeginRenderText();
        m_pFont->RenderText((rcName.left + rcName.right - wName) / 2.0f,
                            (rcName.top + rcName.bottom - static_cast<float>(m_pFont->GetFontSize()) * 0.8f) / 2.0f,
                            p->GetName(), 0xffffffffu, 0.8f);
        m_pFont->EndRenderText();
        std::snprintf(szText, sizeof(szText), "Lv.%d", p->GetRoleLevel());
        LadderCentred(m_pFont, hud::Rect(s.pLevel), szText, 0xff0df9c6u, 0.9f);
        const RECTF rcPower = hud::Rect(s.pPower);
        hud::Icon(0, 21, rcPower);
        LadderCentred(m_pFont, rcPower, LadderFormat(szText, sizeof(szText), 30815, p->GetFightPowerValue()),
                      0xff25ff25u, 0.9f);
    }

    const RECTF rcLine = hud::Rect(this, 4001);
    // Control 4001 gives the left edge and start of the list, and its height serves as the gap
    // between records. The y value falls by one pitch for each older record.
    const float fPitch = static_cast<float>(m_pFont->GetFontSize()) + hud::Height(rcLine);
    float y = rcLine.bottom;
    // Length of the colour code that PushHighLadderNotice puts before each record.
    constexpr size_t kColourCode = 7;
    for (const std::string& line : m_listRecord) {
        // The "#d8cab4" prefix colours the whole line; the rest holds a peer's
        // name, drawn as plain text so that no code in it takes effect.
        const char* pszRest = line.size() > kColourCode ? line.c_str() + kColourCode : "";
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcLine.left, y, pszRest, kLadderText, 0.9f);
        m_pFont->EndRenderText();
        y -= fPitch;
    }

    if (m_bRenderAcceptData) {
        const RECTF rcBox = hud::Rect(this, 3000);
        hud::Frame(0, m_Static8Img, rcBox);
        // The angle grows with the time passed, not with the number of frames: a frame time of 16
        // adds 1.6.
        m_fSpinAngle += 0.1f * static_cast<float>(dwFrame);
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        pUI->DrawIconBegin(5, false);
        pUI->DrawIconRotation(rcBox.left, rcBox.top, hud::Width(rcBox), hud::Height(rcBox), 0xffffffffu, 43,
                              m_fSpinAngle);
        pUI->DrawIconEnd();
        const float cx = (rcBox.left + rcBox.right) / 2.0f;
        const float cy = (rcBox.top + rcBox.bottom) / 2.0f - 50.0f;
        // LadderCentred uses only the sums of opposite edges, so a rectangle with no height, 2
        // wide around the point, is enough to centre the text there.
        LadderCentred(m_pFont, RECTF{cx - 1.0f, cx + 1.0f, cy, cy}, hud::Text(30705), 0xffffffffu, 1.0f);
    }
}

// Draws the rule lines in the text area, moved by the scroll position that TouchMoved keeps.
void CHighLadderChallengePage::RenderRulesPage()
{
    hud::Frame(0, m_Static8Img, hud::Rect(this, 9000));
    hud::Frame(0, m_Static8Img, hud::Rect(this, 9004));
    if (LadderVisible(this, 9002)) {
        hud::Frame(0, m_ScrollImg, hud::Rect(this, 9002));
    }
    const RECTF rcArea = hud::Rect(this, 9100);
    const float fPitch = RulesPitch();
    // The return stands before the clip begins, so that every begun clip is also ended.
    if (!(fPitch > 0.0f)) {
        return;
    }
    // Inside the clip, positions are relative to the text area.
    vx::graphics::BeginClipRectRender(&rcArea, 0);
    const float fHeight = hud::Height(rcArea);
    // Without scrolling, an area 240 high with a pitch of 24 puts the first line at 216 and the
    // tenth at 0. Scrolled by 48 the first line is at 264, beyond the height, and is skipped.
    float y = m_fRulesScroll + fHeight - fPitch;
    for (const std::string& line : m_vecRules) {
        // Each following line lies lower still, so nothing after this one can be visible.
        if (y < -fPitch) {
            break;
        }
        if (y <= fHeight) {
            m_pFont->BeginRenderText();
            m_pFont->RenderText(0.0f, y, line.c_str(), kLadderText, 0.9f);
            m_pFont->EndRenderText();
        }
        y -= fPitch;
    }
    vx::graphics::EndClipRectRender();
}

// Draws the reward cells and sets the claim button: enabled with an animation when a reward can be
// taken, otherwise disabled with the time until 22:00 beside it. This runs on every ladder frame
// and so overrides the state Open gave the button.
void CHighLadderChallengePage::FreshGetRewardButtonState(uint32_t dwFrame)
{
    LadderCentred(m_pFont, hud::Rect(this, 2102), hud::Text(11998), 0xff000000u, 1.0f);
    if (!m_vecRewards.empty()) {
        LadderShow(this, 2800, true);
        const RECTF rc = hud::Rect(this, 2800);
        const float w = static_cast<float>(static_cast<int>(hud::Width(rc)));
        const int n = static_cast<int>(m_vecRewards.size());
        // Same starting point and step as in RewardUnder, which has to find these cells again
        // under a finger.
        float fLeft = RewardCellLeft(rc.left, hud::Width(rc), w, n);
        char szCount[32];
        // The counts' digit tops stand 5 px under the cell's upper edge.
        const vx::ui::tagTTFontGlyph* pDigit = m_pFont->GetGlyphByCharacter(L'0');
        // The glyph's own height places the count; without the glyph the font size has to do.
        const float fDigitTop = pDigit ? pDigit->top + 2.0f : static_cast<float>(m_pFont->GetFontSize());
        for (const Reward& r : m_vecRewards) {
            const RECTF rcCell {fLeft, fLeft + w, rc.top, rc.bottom};
            if (r.nFramed) {
                hud::Icon(15, static_cast<unsigned int>(r.nFrameIcon), rcCell);
            }
            hud::Icon(static_cast<unsigned int>(r.nImageSet), static_cast<unsigned int>(r.nIcon), rcCell);
            LadderFormat(szCount, sizeof(szCount), 10512, r.nCount);
            // The count is aligned to the right, 5 inside the cell, so its width is needed at the
            // scale of 0.9 used for drawing.
            const float wText = m_pFont->GetRichTextWidth(szCount) * 0.9f;
            m_pFont->BeginRenderText();
            m_pFont->RenderTextShadowEx(rcCell.right - 5.0f - wText, rcCell.bottom - 5.0f - 0.9f * fDigitTop, szCount,
                                        kLadderText, 0xff000000u, 1.0f, 0.9f);
            m_pFont->EndRenderText();
            fLeft += w + 5.0f;
        }
    }
    CPromptGuide* pGuide = gm::GetPromptGuide();
    if (pGuide && pGuide->ArenaDailyRewardReceive() == 1) {
        LadderEnable(this, 2802, true);
        const RECTF rc = hud::Rect(this, 2802);
        m_ClaimAnim.dwCurTime += dwFrame;
        vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.right - 90.0f, rc.bottom - 80.0f, m_ClaimAnim,
                                                         0xffffffffu, 1.0f);
        return;
    }
    const std::tm now = GameManager::GetInstance()->GetServiceTime();
    const int nLeft = RewardCountdown(now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec);
    std::string strTime;
    gm::ChangeUint2TimeStr(nLeft, strTime);
    LadderCentred(m_pFont, hud::Rect(this, 2100), hud::Text(30839), 0xff000000u, 1.0f);
    LadderCentred(m_pFont, hud::Rect(this, 2101), strTime.c_str(), kLadderValue, 1.0f);
    LadderEnable(this, 2802, false);
    // The animation is wound back while there is nothing to claim, so it begins at its first
    // picture next time.
    m_ClaimAnim.dwCurTime = 0;
}

// One frame: bring the clock and cool-down up to date, then paint the background, the current
// mode, the controls and finally the ladder's texts. The cool-down comes first because the texts
// and the purchase buttons depend on it.
void CHighLadderChallengePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    const uint32_t dwFrame = dwNow - m_dwLastFrame;
    m_dwLastFrame = dwNow;
    FreshFightWaitTime();
    hud::Halves(m_hBackLeft, m_hBackRight);
    DrawBackGround();
    if (!m_pFont) {
        return;
    }
    if (m_nPageMode == 0) {
        RenderChooseRolePage(dwFrame);
    } else {
        RenderRulesPage();
    }
    if (LadderVisible(this, 2901)) {
        // The icon grows by 5 while the shop button is held down.
        hud::Icon(6, 10, hud::Grow(hud::Rect(this, 2901), m_nShopPress == 0 ? 5.0f : 0.0f));
    }
    DrawControl();
    DrawForeground();
    // The rules have no fight texts or claim button. Going on would also make purchase buttons
    // visible again that the mode has hidden.
    if (m_nPageMode != 0) {
        return;
    }
    RenderFightTexts();
    // RenderFightTexts has just decided which button is visible, after the controls were drawn.
    // Drawing it here makes that choice count in the same frame and puts the button above the
    // texts.
    for (unsigned int id : {5001u, 2502u}) {
        if (LadderVisible(this, id)) {
            GetControl(id)->Render();
        }
    }
    FreshGetRewardButtonState(dwFrame);
}
