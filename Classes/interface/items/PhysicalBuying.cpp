// Stamina purchase page.
//   Opening and closing: Create, Open, Close
//   Frame: Render, BarShare, PurchasesLeft
//   Buttons: HandleInput and the buy-gold box's answers

#include "interface/items/PhysicalBuying.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Text;

// The message box answers below are free functions without a page object, so they look the page up
// here.
CPhysicalBuying* Page() { return pages::Get(&CInterface::GetPhysicalBuying); }

// The stamina page's request on opening: byCmd 1, byParam 117, the sequence, a 32-bit 0.
#pragma pack(push, 1)
struct stVitInfoCmd {
    // The head takes 6 of the 10 bytes. Without the packing, dwValue would be aligned to offset 8
    // and the struct would grow to 12.
    Cmd::t_GameCmd head;
    uint32_t dwValue;
};
#pragma pack(pop)
static_assert(sizeof(stVitInfoCmd) == 10, "the stamina request is 10 bytes");

// The caller must have checked pMain, which is used here without a test.
int StaminaCap(CPlayer* pMain)
{
    const tagPlayerProperty& prop = pMain->GetPlayerProperty();
    return static_cast<int>(prop.maxvit + prop.vitadd);
}

}  // namespace

bool CPhysicalBuying::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    // Render draws nothing while this font is null.
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

// Keeps the scene and difficulty for the later BuyVIT call, asks the server for stamina data and
// fills in the price before the popup starts. Without a player or the VIP table it returns before
// the request, so the page does not open, although the sound has already played.
void CPhysicalBuying::Open(int nSceneID, int nDifficulty)
{
    PlayUiSoundEffect(1);
    CPlayer* pMain = Main();
    const zConfigTable* pVip = GetVipListTable();
    if (!pMain || !pVip) {
        return;
    }
    // Zero-initialised so that dwValue goes out as 0.
    stVitInfoCmd cmd{};
    cmd.head.head.byCmd = 1;
    cmd.head.head.byParam = 117;
    gm::SendMsgToServer(&cmd.head.head, static_cast<int>(sizeof(cmd)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, 117);

    m_nSceneID = nSceneID;
    m_nDifficulty = nDifficulty;
    const uint32_t dwRow = pMain->GetVipLevel();
    FormatCut(m_szPrice, sizeof(m_szPrice), Text(100082), pMain->GetBuyPhysicalStrengthCost(),
              pVip->cellToInt32(dwRow, "recoverbuy"));
    hud::SetText(GetControl(1001), m_szPrice);
    // The cap must be stored before SecondsLeftNow runs, because that compares VIT_POINT with
    // m_nCap. Render, BarShare and HandleInput use this stored value as well.
    m_nCap = StaminaCap(pMain);
    m_nSecondsLeft = SecondsLeftNow();
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal8", m_wStatic8);
    BeginPopup();
}

// Clears the scene and difficulty, so anything that needs them must run before this call.
void CPhysicalBuying::Close()
{
    ShowWindow(false);
    m_nSceneID = 0;
    m_nDifficulty = 0;
}

// VIT_RESTORE_TIME is a moment on the service clock: 1000 with the clock at 940 leaves 60 seconds.
// A moment already past gives 0, as do full stamina and a missing player.
int CPhysicalBuying::SecondsLeftNow() const
{
    CPlayer* pMain = Main();
    if (!pMain || pMain->GetVarInt("VIT_POINT") >= m_nCap) {
        return 0;
    }
    // Widened before the subtraction so that it cannot overflow int; the result is then limited to
    // INT32_MAX.
    const int64_t left =
        static_cast<int64_t>(pMain->GetVarInt("VIT_RESTORE_TIME")) - gm::GetServiceTimeUN();
    return left > 0 ? static_cast<int>(std::min<int64_t>(left, INT32_MAX)) : 0;
}

// Uses the m_nSecondsLeft last stored, so Render must refresh that first. With 90 seconds left the
// share is 270 / 360 = 0.75. A wait above 360 would go negative and is clamped to 0; at the cap
// the share is 0 and no bar is drawn.
float CPhysicalBuying::BarShare() const
{
    CPlayer* pMain = Main();
    if (!pMain || pMain->GetVarInt("VIT_POINT") >= m_nCap) {
        return 0.0f;
    }
    // A point comes back every 360 s: the bar fills over that span.
    const float f = static_cast<float>(kSecondsPerPoint - m_nSecondsLeft) / static_cast<float>(kSecondsPerPoint);
    return std::clamp(f, 0.0f, 1.0f);
}

// Can be negative when TODAY_BUY exceeds the limit of the current VIP level, so callers test for
// at least 1 rather than for non-zero.
int CPhysicalBuying::PurchasesLeft() const
{
    CPlayer* pMain = Main();
    const zConfigTable* pVip = GetVipListTable();
    if (!pMain || !pVip) {
        return 0;
    }
    return pVip->cellToInt32(pMain->GetVipLevel(), "buycount") - pMain->GetVarInt("TODAY_BUY");
}

void CPhysicalBuying::Render()
{
    CPlayer* pMain = Main();
    if (!IsVisible() || !m_pFont || !pMain) {
        return;
    }
    DrawBackGround();
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1002), m_wStatic8, false, 0xFFFFFFFFu);
    vx::ui::Static::DrawImageEnd();
    DrawControl();
    hud::Icon(3, 12, hud::Rect(this, 1003));

    const bool bBelowCap = pMain->GetVarInt("VIT_POINT") < m_nCap;
    if (bBelowCap) {
        // The time left is read from the service clock again on each frame instead of being
        // counted down, so errors do not add up.
        const int nFrameSeconds = static_cast<int>(vx::time::GetTimeElapse() / 1000);
        m_nSecondsLeft = std::max(0, SecondsLeftNow() - nFrameSeconds);
    } else {
        m_nSecondsLeft = 0;
    }
    const RECTF bar = hud::Rect(this, 1004);
    const float f = BarShare();
    if (f > 0.0f) {
        // The rectangle is given as left, right, top, bottom. A bar 200 wide with a share of 0.75
        // is drawn 150 wide from its left edge.
        hud::Icon(0, 23, RECTF{bar.left, bar.left + hud::Width(bar) * f, bar.top, bar.bottom});
    }
    const RECTF title = hud::Rect(this, 1000);
    hud::Icon(10, 1, title);

    const float fs = static_cast<float>(m_pFont->GetFontSize());
    char sz[256];
    m_pFont->BeginRenderText();
    const char* pszTitle = Text(11575);
    m_pFont->RenderText(title.left + (hud::Width(title) - 1.7f * m_pFont->GetWidthFromString(pszTitle)) / 2.0f,
                        title.top + (hud::Height(title) - 1.5f * fs) / 2.0f, pszTitle, 0xFF000000u, 1.5f);
    if (bBelowCap) {
        std::string strTime;
        gm::ChangeUint2TimeStrNoHour(m_nSecondsLeft, strTime, 0);
        FormatCut(sz, sizeof(sz), Text(11576), strTime.c_str(), 1);
    } else {
        FormatCut(sz, sizeof(sz), Text(11448));
    }
    m_pFont->RenderText(bar, sz, 0xFFFFFFFFu, 1.0f);
    if (const zConfigTable* pVip = GetVipListTable()) {
        const int nBuyCount = pVip->cellToInt32(pMain->GetVipLevel(), "buycount");
        const int nLeft = PurchasesLeft();
        auto* pBuy = dynamic_cast<vx::ui::Button*>(GetControl(2000));
        if (pBuy) {
            // Follows the count on every frame, so the button turns off once the day's purchases
            // are used up; HandleInput still checks the limit itself.
            pBuy->Enable(nLeft >= 1);
        }
        if (nLeft >= 1) {
            FormatCut(m_szLeft, sizeof(m_szLeft), Text(160158), nLeft, nBuyCount);
        } else {
            // A literal 0 is passed because nLeft may be below zero here.
            FormatCut(m_szLeft, sizeof(m_szLeft), Text(160160), 0, nBuyCount);
        }
        const RECTF rc = hud::Rect(this, 2002);
        // Centred by the scaled font height: in a 40 high box with font size 20, the text is 16
        // high and starts 12 below the top.
        m_pFont->RenderTextEx(rc.left, rc.top + (hud::Height(rc) - 0.8f * fs) / 2.0f, m_szLeft, 0xFFFFFFFFu, 0.8f);
    }
    m_pFont->EndRenderText();
    DrawForeground();
}

// Cancel is tested first and returns, so one call never handles both buttons.
void CPhysicalBuying::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto* pCancel = dynamic_cast<vx::ui::Button*>(GetControl(2001));
    if (pCancel && pCancel->TestClick()) {
        PlayUiSoundEffect(3);
        Close();
        return;
    }
    auto* pBuy = dynamic_cast<vx::ui::Button*>(GetControl(2000));
    if (!pBuy || !pBuy->TestClick()) {
        return;
    }
    PlayUiSoundEffect(3);
    CPlayer* pMain = Main();
    const zConfigTable* pVip = GetVipListTable();
    if (pMain && pVip) {
        // The first condition that holds decides the message: daily limit, then full stamina, then
        // too little gold. BuyVIT is reached only when none of them does.
        if (pMain->GetVarInt("TODAY_BUY") >= pVip->cellToInt32(pMain->GetVipLevel(), "buycount")) {
            gm::TNoastL(11730, 0x00CCFF);
        } else if (pMain->GetVarInt("VIT_POINT") >= m_nCap) {
            gm::TNoastL(10651, 0x00CCFF);
        } else if (static_cast<int64_t>(pMain->GetGold()) < pMain->GetBuyPhysicalStrengthCost()) {
            CInterface* t = gm::GetInterface();
            if (CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr) {
                pBox->Open(Text(180371), EMSG_YESNO, BuyVitBuyGold, BuyVitCancelBuyGold, 180431, 30137, 30140, false,
                           false);
                pBox->SetParentDlg(this);
                // Closing the box without an answer is handled like the cancel answer.
                pBox->SetCloseEvent(BuyVitCancelBuyGold);
            }
        } else {
            // Must come before the Close below, which sets both arguments to 0.
            pMain->BuyVIT(m_nSceneID, m_nDifficulty);
        }
    }
    // Every buy press closes the page, whatever its outcome.
    Close();
}

void BuyVitBuyGold(void*) { OpenCShoppingMallPage(0, Page()); }

void BuyVitCancelBuyGold(void*)
{
    // Restarts the popup only if the page exists and is visible; otherwise the answer has no
    // effect.
    if (CPhysicalBuying* p = Page(); p && p->IsVisible()) {
        p->BeginPopup();
    }
}
