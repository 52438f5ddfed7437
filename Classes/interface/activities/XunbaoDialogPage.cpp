/*
 * Shows the treasure hunt's questions and messages in one popup and turns the player's click into
 * a server request, a purchase, a follow-up question or a way out. The Open overloads store the
 * text, code and buttons; HandleInput later passes a click to Yes or No, which branch on the
 * stored m_nCode. Codes -5 to -2 have branches of their own, while the others are answered to the
 * server through SendAnswer. Close resets the code to -10, so whatever reads it must run before.
 * When gold is short a message box takes over, and its cancel handler brings this dialog back if
 * it is still visible.
 */
#include "interface/activities/XunbaoDialogPage.h"

#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/activities/XunBaoMainPage.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxTime.h"

namespace {

using pages::Main;
using pages::Pages;

CXunbaoDialogPage* HuntDialog() { return pages::Get(&CInterface::GetXunbaoDialogPage); }

// An extended command (1,247) of N bytes with its sub-id; fields written after.
template <size_t N>
struct HuntDialogRecord {
    // The memset comes first so that bytes no caller writes, such as 2 to 5, go out as 0. The
    // sub-id fills bytes 6 to 9, so a caller's own fields start at 10.
    explicit HuntDialogRecord(uint32_t dwSubID)
    {
        std::memset(b, 0, N);
        b[0] = 1;
        b[1] = 247;
        std::memcpy(b + 6, &dwSubID, 4);
    }
    // Copies bytes because a field may sit at an unaligned offset such as 11. The caller keeps at
    // + 4 within N: in a 19-byte record, 15 is the last offset that fits.
    void U32(size_t at, uint32_t v) { std::memcpy(b + at, &v, 4); }
    void Send() { gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(b), static_cast<int>(N)); }
    uint8_t b[N];
};

void HuntGoldBox()
{
    CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    pBox->Open(hud::Text(180371), EMSG_YESNO, &XunBaoBuyGold, &XunBaoCancelBuyGold, 180431, 30137, 30140, false,
               false);
    // Closing the box counts as cancelling, so both ways out restore the dialog beneath.
    pBox->SetCloseEvent(&XunBaoCancelBuyGold);
}

}  // namespace

bool CXunbaoDialogPage::Create(const char* pszFile)
{
    // The set-up below runs even when loading fails; the helpers skip missing controls, and the
    // caller still gets the load result.
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    m_anim28.dwAnimID = 28;
    m_anim35.dwAnimID = 35;
    ShowControl(5001, false);
    ShowControl(5002, false);
    if (vx::ui::Window* w = GetControl(5100)) {
        w->SetCanBeActive(false);
    }
    return bLoaded;
}

void CXunbaoDialogPage::ShowControl(unsigned int nID, bool bShow)
{
    if (vx::ui::Window* w = GetControl(nID)) {
        w->ShowWindow(bShow);
    }
}

// A missing control counts as hidden, so Render draws no picture for it.
bool CXunbaoDialogPage::Shown(unsigned int nID)
{
    vx::ui::Window* w = GetControl(nID);
    return w && w->IsVisible();
}

// Yes/no and confirm exclude each other. Another type is stored but leaves the buttons as they
// were.
void CXunbaoDialogPage::SetButtons(EventType type)
{
    m_nEventType = type;
    if (type == 0) {
        ShowControl(1003, true);
        ShowControl(1004, true);
        ShowControl(5000, false);
    } else if (type == 1) {
        ShowControl(1003, false);
        ShowControl(1004, false);
        ShowControl(5000, true);
    }
}

void CXunbaoDialogPage::Open(EventType type, const std::string& strText)
{
    ShowControl(5001, false);
    ShowControl(5002, false);
    m_strText = strText;
    hud::SetText(GetControl(1006), m_strText.c_str());
    SetButtons(type);
    // An open dialog is already the popup, so a follow-up text only replaces its contents in
    // place.
    if (!IsVisible()) {
        BeginPopup();
    }
}

void CXunbaoDialogPage::Open(EventType type, const std::string& strText, int nCode)
{
    m_nCode = nCode;
    // The marks are set after this call because the inner Open hides both of them.
    Open(type, strText);
    ShowControl(5002, nCode == -2);
    ShowControl(5001, nCode == -3);
}

// Does its own set-up instead of calling the text overload, and leaves both marks hidden whatever
// the code is.
void CXunbaoDialogPage::Open(EventType type, int nQuestion, int nCode, int nExtra)
{
    ShowControl(5001, false);
    ShowControl(5002, false);
    m_nQuestion = nQuestion;
    m_nCode = nCode;
    m_nExtra = nExtra;
    // The id comes from the server: an unknown one shows an empty text.
    m_strText = hud::Text(nQuestion);
    hud::SetText(GetControl(1006), m_strText.c_str());
    SetButtons(type);
    if (!IsVisible()) {
        BeginPopup();
    }
}

void CXunbaoDialogPage::Close()
{
    ShowControl(5001, false);
    ShowControl(5002, false);
    m_nCode = -10;
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Another popup, such as the gold box, may have taken over by now; ending the popup
    // unconditionally would end that one instead.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

bool CXunbaoDialogPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    constexpr unsigned int kPanel = 5100;
    CXunBaoMainPage* pBoard = Pages() ? Pages()->GetXunBaoMainPage() : nullptr;
    if (pTouch && IsVisible() && (m_nCode == -3 || m_nCode == -4) && pBoard && pBoard->IsVisible()) {
        const cc::CCPoint pt = pTouch->getLocation();
        // Only a tap outside this panel but inside the board's control 1008 is passed on; where
        // the two overlap, the panel wins.
        if (!hud::Inside(hud::Rect(this, kPanel), pt.x, pt.y) && hud::Inside(hud::Rect(pBoard, 1008), pt.x, pt.y)) {
            // The box gives way: the board takes the touch and its end (leave asks first).
            Close();
            return pBoard->TouchBegan(pTouch, pEvent);
        }
    }
    return vx::ui::Dialog::TouchBegan(pTouch, pEvent);
}

// ---- Answers ----

void CXunbaoDialogPage::SendAnswer(int nAnswer)
{
    // Byte 10 holds the code, 11 to 14 the question and 15 the answer; the rest stay 0. The code
    // shrinks to one signed byte, so -1 travels as 255.
    HuntDialogRecord<20> r(53);
    r.b[10] = static_cast<uint8_t>(static_cast<int8_t>(m_nCode));
    r.U32(11, static_cast<uint32_t>(m_nQuestion));
    r.b[15] = static_cast<uint8_t>(nAnswer);
    r.Send();
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,type:%d ,question:%d ,answer:%d]\n", 1, 247,
                          m_nCode, m_nQuestion, nAnswer);
}

void CXunbaoDialogPage::BuyHuntTimes()
{
    CPlayer* pMain = Main();
    const zConfigTable* pVip = GetVipListTable();
    if (!pMain) {
        return;
    }
    // Without the VIP table the limit is 0, so even a player who has bought nothing is refused.
    const int nLimit = pVip ? pVip->cellToInt32(pMain->GetVipLevel(), "buyhunttimes") : 0;
    if (pMain->GetVarInt("dj_alreadybuytimes") >= nLimit) {
        // This overload keeps m_nCode, so after a refusal the code is still -3 and a tap on the
        // board's leave button still works.
        Open(1, hud::Text(pMain->GetVipLevel() > 9 ? 130107 : 130110));
        return;
    }
    m_nBuyCount = 5;
    // Five gold a time: 5 times cost 25, so 24 gold leads to the gold box. The dialog stays open
    // under it, ready to come back on cancel.
    if (pMain->GetGold() < static_cast<uint32_t>(5 * m_nBuyCount)) {
        HuntGoldBox();
        return;
    }
    vx::console::OutputEx(6, "sendMsg MSG_CG_BUY_HUNT_TIMES\n");
    HuntDialogRecord<14> r(31);
    r.U32(10, static_cast<uint32_t>(m_nBuyCount));
    r.Send();
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,addtimes:%d]\n", 1, 247, m_nBuyCount);
    CloseDaoshu();
    PlayUiSoundEffect(2);
    Close();
}

// The player pointer is used unchecked in some branches; HandleInput calls this only while a main
// player exists.
void CXunbaoDialogPage::Yes()
{
    CPlayer* pMain = Main();
    switch (m_nCode) {
    case -5:
        PlayUiSoundEffect(2);
        Close();
        return;
    case -4:
        // Being out of hunt times leads straight to the buy question: the dialog stays open and
        // the next yes arrives with code -3.
        Open(0, hud::Text(130108), -3);
        return;
    case -3:
        BuyHuntTimes();
        return;
    case -2:
        PlayUiSoundEffect(2);
        // Any gold at all sends the request: the server compares it with the cost.
        if (pMain->GetGold() == 0) {
            HuntGoldBox();
        } else {
            vx::console::OutputEx(6, "sendMsg MSG_HUNT_FREECOOLDOWN by client\n");
            HuntDialogRecord<19> r(52);
            r.b[10] = 1;
            r.U32(11, static_cast<uint32_t>(m_nCost));
            r.Send();
            vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,sender:%d ,cost:%d]\n", 1, 247, 1,
                                  m_nCost);
        }
        // Closes in both cases, so cancelling the gold box opened above finds this dialog hidden
        // and does not bring it back.
        Close();
        return;
    default:
        break;
    }
    if (m_nCode == 9 && m_nExtra == 4) {
        // The answer depends on gold: 21 sends 1, while 20 sends 0 and leaves the reason on
        // screen.
        const bool bEnough = pMain->GetGold() >= 21;
        SendAnswer(bEnough ? 1 : 0);
        PlayUiSoundEffect(2);
        if (!bEnough) {
            // Left as a message, so that the player sees why the answer was no.
            Open(1, hud::Text(130086));
            return;
        }
        Close();
        return;
    }
    // Must come before Close, which overwrites the code that the answer carries.
    SendAnswer(1);
    PlayUiSoundEffect(2);
    Close();
}

void CXunbaoDialogPage::No()
{
    PlayUiSoundEffect(2);
    switch (m_nCode) {
    case -5:
    case -4:
        ReturnToMainLoopGame();
        return;
    case -3:
        // Declining to buy ends the hunt only when no hunt times are left; otherwise the player
        // goes back to the board.
        if (Main()->GetVarInt("scenehunttimes") == 0) {
            ReturnToMainLoopGame();
        } else {
            Close();
        }
        return;
    case -2:
        Close();
        return;
    default:
        SendAnswer(0);
        Close();
        return;
    }
}

void CXunbaoDialogPage::HandleInput()
{
    if (!IsVisible() || !Main()) {
        return;
    }
    // The else-if chain handles at most one button per call, so a click that closes or replaces
    // the question cannot also trigger the next button.
    if (loginui::Clicked(GetControl(5000))) {
        PlayUiSoundEffect(2);
        Close();
    } else if (loginui::Clicked(GetControl(1003))) {
        Yes();
    } else if (loginui::Clicked(GetControl(1004))) {
        No();
    }
}

void CXunbaoDialogPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    hud::Icon(17, 11, hud::Rect(this, 5100));
    // The yes and no pictures lie under the buttons' captioned looks.
    if (Shown(1003)) {
        hud::Icon(0, 142, hud::Rect(this, 1004));
        hud::Icon(0, 192, hud::Rect(this, 1003));
    }
    vx::ui::Dialog::Render();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    const RECTF rcAnim = hud::Rect(this, 1001);
    // Animation time grows only while the dialog is drawn, and it carries on from its old value at
    // the next opening.
    m_anim28.dwCurTime += dwElapse;
    pUI->DrawSequenceAnim(rcAnim.left, rcAnim.top, hud::Width(rcAnim), hud::Height(rcAnim), m_anim28, 0xFFFFFFFF);
    if (Shown(5000)) {
        const RECTF rc = hud::Rect(this, 5000);
        m_anim35.dwCurTime += dwElapse;
        pUI->DrawSequenceAnim(rc.right - 100.0f, rc.top, m_anim35, 0xFFFFFFFF, 1.0f);
    }
    if (Shown(5001)) {
        hud::Icon(0, 29, hud::Rect(this, 5001));
    }
    if (Shown(5002)) {
        hud::Icon(0, 29, hud::Rect(this, 5002));
    }
}

// ---- Message-box answers ----

void XunBaoBuyGold(void* pParam)
{
    (void)pParam;
    OpenCShoppingMallPage(0, HuntDialog());
}

void XunBaoCancelBuyGold(void* pParam)
{
    (void)pParam;
    CXunbaoDialogPage* p = HuntDialog();
    // Visible means the dialog was left open beneath the gold box, as in the purchase of hunt
    // times; a closed one stays closed.
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}
