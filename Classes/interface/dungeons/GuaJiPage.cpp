/*
 * Runs the idle-fight page with its countdowns, a ball that fills in cycles and the buttons to
 * stop, speed up or go offline. Open zeroes one elapsed-time counter and each visible Render adds
 * its frame time; the remaining times, the ball's fill and the speed-up price all derive from it.
 * HandleInput sends no command itself but opens the shared message box. The box's callbacks then
 * send the commands or end the application. Being free functions without a page pointer, they
 * fetch the box and the player anew.
 */
#include "interface/dungeons/GuaJiPage.h"

#include "CCDirector.h"
#include "data/VoiceRecord.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/SystemPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "km/km.h"
#include "net/Command.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/Player.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

#pragma pack(push, 1)
// Idle-fight stop (1,247)/277.
struct stGuaJiStopCmd {
    // Two bytes of head, three fields of four bytes and 16 reserved bytes make the 30 asserted
    // below.
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubID;
    int32_t nMode;
    uint8_t reserved[16];
};
// Idle-fight speed-up (1,247)/279.
struct stGuaJiSpeedCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubID;
    int32_t nZero;
};
// Offline idle-fight information (1,247)/278: the header only.
struct stGuaJiInfoCmd {
    Cmd::t_NullCmd head;
    uint32_t dwSeq;
    uint32_t dwSubID;
};
#pragma pack(pop)
// The records must keep these exact sizes; padding or a changed field type would shift the fields,
// and the asserts stop the build instead.
static_assert(sizeof(stGuaJiStopCmd) == 30, "idle-fight stop is 30 bytes");
static_assert(sizeof(stGuaJiSpeedCmd) == 14, "idle-fight speed-up is 14 bytes");
static_assert(sizeof(stGuaJiInfoCmd) == 10, "idle-fight information is 10 bytes");

constexpr uint32_t kSubStop = 277;
constexpr uint32_t kSubInfo = 278;
constexpr uint32_t kSubSpeed = 279;

// Channels whose platform layer quits the application itself.
const char* const kBridgeQuitChannels[2] = {"glti5006_54853_463", "wbvf4593_65845_125"};

using pages::Pages;

// Fetches the shared message box on each use; callers test it for null.
CMsgBoxPage* Box() { return pages::Get(&CInterface::GetMsgBoxPage); }

// Reads one column of row 22, where the page's VIP limits stand. Without the table the limit is 0.
int VipFunction(const char* pszColumn)
{
    const zConfigTable* pTable = celldb("vipfunction");
    return pTable ? pTable->cellToInt32(22u, pszColumn) : 0;
}

// Without a main player the level counts as 0.
int VipLevel()
{
    const CPlayer* pMain = gm::GetMainPlayer();
    return pMain ? static_cast<int>(pMain->GetVipLevel()) : 0;
}

void UnlockBrain()
{
    if (CPlayer* pMain = gm::GetMainPlayer()) {
        pMain->GetAAI().UnLock();
    }
}

// A zeroed extended command of the sub-id; the caller fills the rest.
template <class T>
void InitExt(T& cmd, uint32_t dwSubID)
{
    Cmd::InitCommand(cmd, 1, Cmd::MSG_CG_MESSAGEEXT);
    cmd.dwSubID = dwSubID;
}

using pages::Send;

// Opens the three-way question about going offline: yes, look or no, each with its own callback.
// pParent may be null, as when OfflineBack asks again; the box then gets no parent from here.
void AskOffline(vx::ui::Dialog* pParent)
{
    CMsgBoxPage* pBox = Box();
    if (!pBox) {
        return;
    }
    pBox->OpenYNL(loginui::CText(120328), EMSG_YESNOLOOK, &OfflineGuajiYes, &OfflineGuajiLook, &OfflineGuajiNo, 30136,
                  120337, 30137, 120324, false, false, false);
    if (pParent) {
        pBox->SetParentDlg(pParent);
    }
}

void CloseBox()
{
    if (CMsgBoxPage* pBox = Box()) {
        pBox->Close();
    }
}

}  // namespace

CGuaJiPage::~CGuaJiPage()
{
    if (m_pParticle) {
        m_pParticle->release();
        m_pParticle = nullptr;
    }
}

bool CGuaJiPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    m_ballAnim.dwAnimID = 55;
    // Keeps a second Create from making another particle system over the first, whose reference
    // would be lost.
    if (!m_pParticle) {
        m_pParticle = vx::ui::ParticleSystemQuad::create("particles_effect/jingyanqiu.plist");
    }
    if (m_pParticle) {
        const RECTF rc = hud::Rect(this, 1013);
        // Centred across control 1013 and 15 units below its top edge: a control from 100 to 200
        // with top 40 puts the particles at (150, 55).
        m_pParticle->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, rc.top + 15.0f});
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_strTime.reserve(32);
    return bLoaded;
}

// Zeroing the counter makes the remaining times run from this moment, so m_nValue1 and
// m_nAllowance have to hold the seconds left as of the opening.
void CGuaJiPage::Open()
{
    m_dwElapsed = 0;
    m_ballAnim.dwCurTime = 0;
    m_ballAnim.dwTimes = 0;
    // The level has to be above the limit, not equal to it: with show_vip_lev at 3 the button
    // appears from level 4. The result is kept, so Render draws the caption only when the button
    // is shown.
    m_bSpeedShown = VipLevel() > VipFunction("show_vip_lev");
    if (vx::ui::Window* pSpeed = GetControl(1009)) {
        pSpeed->ShowWindow(m_bSpeedShown);
    }
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    BeginPopup();
}

void CGuaJiPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Ends the popup state only when this page holds it; otherwise closing would end the popup of
    // another dialog.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
}

// The remainder makes the ball start over after each full cycle. Halfway through a cycle the share
// is 0.5, and at the exact end it is back at 0.
float CGuaJiPage::BallShare() const
{
    return static_cast<float>(m_dwElapsed % kBallCycleMs) / static_cast<float>(kBallCycleMs);
}

int CGuaJiPage::BallPercent() const
{
    return static_cast<int>(BallShare() * 100.0f);
}

// Whole seconds only: with 90 at the start and 1999 ms elapsed, 89 are left. The result can fall
// below 0 once the time is over, which SpeedPriceRow catches.
int CGuaJiPage::SecondsLeft(int nSeconds) const
{
    return nSeconds - static_cast<int>(m_dwElapsed / 1000u);
}

// The price table is read by full minutes left: 3599 seconds give row 59, and 59 seconds or less
// give row 0.
int CGuaJiPage::SpeedPriceRow() const
{
    const int nLeft = SecondsLeft(m_nValue1);
    return nLeft > 0 ? nLeft / 60 : 0;
}

// Worked out from the time left at each call, so the price in the caption changes while the page
// is open. Without the table it is 0.
int CGuaJiPage::SpeedPrice() const
{
    const zConfigTable* pTable = celldb("goldvitonhook");
    return pTable ? pTable->cellToInt32(static_cast<uint32_t>(SpeedPriceRow()), "gold") : 0;
}

// Uses m_pFont untested; Render calls it only with a font. m_strTime serves both time lines in
// turn and is therefore cleared before each.
void CGuaJiPage::DrawTexts()
{
    char sz[256];
    const RECTF rcDay = hud::Rect(this, 1004);
    const RECTF rcFight = hud::Rect(this, 1005);
    const RECTF rcCount = hud::Rect(this, 1006);
    const RECTF rcHint = hud::Rect(this, 1008);
    m_pFont->BeginRenderText();
    m_strTime.clear();
    gm::ChangeUint2TimeStr(SecondsLeft(m_nAllowance), m_strTime);
    vx::format::Format(sz, sizeof(sz), hud::Text(120325), m_strTime.c_str());
    m_pFont->RenderText(rcDay.left, rcDay.top, sz, 0xFF000000, 1.0f);
    m_strTime.clear();
    gm::ChangeUint2TimeStr(SecondsLeft(m_nValue1), m_strTime);
    vx::format::Format(sz, sizeof(sz), hud::Text(120326), m_strTime.c_str());
    m_pFont->RenderText(rcFight.left, rcFight.top, sz, 0xFF000000, 0.8f);
    vx::format::Format(sz, sizeof(sz), hud::Text(120327), m_nValue2);
    m_pFont->RenderText(rcCount.left, rcCount.top, sz, 0xFF000000, 0.8f);
    m_pFont->RenderText(rcHint.left, rcHint.top, hud::Text(120353), 0xFFFF9933, 0xFF000000, 1.0f, 0.7f);
    m_pFont->EndRenderText();
}

// Lays out price, icon and label in one row, each starting where the previous one ends. Needs a
// font, which Render checks before the call.
void CGuaJiPage::DrawSpeedCaption()
{
    const RECTF rc = hud::Rect(this, 1009);
    char szPrice[64];
    vx::format::Format(szPrice, sizeof(szPrice), hud::Text(120336), SpeedPrice());
    float fIconW = 0.0f;
    float fIconH = 0.0f;
    hud::IconSize(0, 29, &fIconW, &fIconH);
    fIconW *= 0.9f;
    fIconH *= 0.9f;
    const float fTextW = m_pFont->GetWidthFromString(szPrice);
    const float fFontH = static_cast<float>(m_pFont->GetFontSize());
    const float fMidY = (rc.top + rc.bottom) / 2.0f;
    // Centres the price and then shifts it left to make room for the icon. With a button 200 wide,
    // a price 60 wide and an icon 36 wide after scaling, the price starts at 70 - 16.2 = 53.8 and
    // the icon at 113.8.
    const float x = rc.left + (hud::Width(rc) - fTextW) / 2.0f - 0.45f * fIconW;
    const float fTextY = fMidY - fFontH / 2.0f;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, fTextY, szPrice, 0xFF000000, 1.0f);
    // The text batch is closed before the icon is drawn and a new one is opened for the label.
    m_pFont->EndRenderText();
    hud::IconAt(0, 29, x + fTextW, fMidY - fIconH / 2.0f, 0.9f);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x + fTextW + fIconW, fTextY, hud::Text(10504), 0xFFF3CE9F, 0xFF000000, 1.0f, 1.0f);
    m_pFont->EndRenderText();
}

// Two quads meet in the middle of the control. Their colours are mirrored, so the line is lightest
// at the seam and fades to dark at both ends.
void CGuaJiPage::DrawDivider()
{
    const RECTF rc = hud::Rect(this, 1011);
    const float fMid = (rc.left + rc.right) / 2.0f;
    const RECTF left{rc.left, fMid, rc.top, rc.top + 2.0f};
    const RECTF right{fMid, rc.right, rc.top, rc.top + 2.0f};
    vx::graphics::RenderSolidQuad(&left, 0xFF201913, 0xFF4E473D, 0xFF201913, 0xFF4E473D);
    vx::graphics::RenderSolidQuad(&right, 0xFF4E473D, 0xFF201913, 0xFF4E473D, 0xFF201913);
}

void CGuaJiPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    // Read once, so that the animation, the particles and the elapsed counter all advance by the
    // same step.
    const uint32_t dwFrame = vx::time::GetTimeElapse();
    DrawBackGround();
    DrawControl();
    hud::Frame(0, m_wStatic1, hud::Rect(this, 1002));
    hud::Icon(17, 1, hud::Rect(this, 1007));
    hud::Icon(17, 16, hud::Rect(this, 1013));

    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const float f = BallShare();
    float fW = 0.0f;
    float fH = 0.0f;
    if (hud::IconSize(17, 17, &fW, &fH)) {
        const RECTF rcFill = hud::Rect(this, 1014);
        // Takes the lower share of the fill icon: at a share of 0.25 and a height of 100, rows 75
        // to 100 are used, so the ball fills from the bottom up.
        const RECTF part{0.0f, fW, (1.0f - f) * fH, fH};
        pUI->DrawIconBegin(17, false);
        pUI->DrawIcon(rcFill.left, rcFill.top, part, 1.0f, 0xFFFFFFFF, 17);
        pUI->DrawIconEnd();
    }
    if (m_pFont) {
        DrawTexts();
        const RECTF rcStop = hud::Rect(this, 1003);
        const char* pszStop = hud::Text(120340);
        const float fFontH = static_cast<float>(m_pFont->GetFontSize());
        m_pFont->BeginRenderText();
        m_pFont->RenderText((rcStop.left + rcStop.right - m_pFont->GetWidthFromString(pszStop)) / 2.0f,
                            (rcStop.top + rcStop.bottom - fFontH) / 2.0f, pszStop, 0xFF000000, 1.0f);
        m_pFont->EndRenderText();
        if (m_bSpeedShown) {
            DrawSpeedCaption();
        }
    }
    m_ballAnim.dwCurTime += dwFrame;
    const RECTF rcAnim = hud::Rect(this, 1010);
    pUI->DrawSequenceAnim((rcAnim.left + rcAnim.right) / 2.0f - 128.0f, (rcAnim.top + rcAnim.bottom) / 2.0f - 19.5f,
                          m_ballAnim, 0xFFFFFFFF, 1.0f);
    DrawDivider();
    if (m_pFont) {
        char sz[16];
        vx::format::Format(sz, sizeof(sz), "%d%%", BallPercent());
        const RECTF rcPct = hud::Rect(this, 1012);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcPct.left, rcPct.top, sz, 0xFFC2EEFF, 0xFF000000, 1.0f, 0.8f);
        m_pFont->EndRenderText();
    }
    if (m_pParticle) {
        m_pParticle->draw();
        // Milliseconds become the seconds that the particle system expects.
        m_pParticle->update(static_cast<float>(dwFrame) * 0.001f);
    }
    // Added after drawing, so the first frame after Open still shows the full times. The early
    // return above means that a hidden page does not count on.
    m_dwElapsed += dwFrame;
    DrawForeground();
}

void CGuaJiPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1001))) {
        PlaySoundEffect(0);
        AskOffline(this);
    }
    if (loginui::Clicked(GetControl(1003))) {
        PlaySoundEffect(0);
        // The stop is only asked for here; StopGuajiYes sends it. The page becomes the box's
        // parent once the box is open.
        if (CMsgBoxPage* pBox = Box()) {
            pBox->Open(loginui::CText(120329), EMSG_YESNO, &StopGuajiYes, &StopGuajiNo, 30136, 30137, 120324, false,
                       false);
            pBox->SetParentDlg(this);
        }
    }
    if (loginui::Clicked(GetControl(1009))) {
        PlaySoundEffect(0);
        // A second limit besides the one in Open: show_vip_lev decides whether the button is seen,
        // vip_level whether it may be used. A lower level gets a notice instead of the box.
        if (VipLevel() < VipFunction("vip_level")) {
            gm::TNotify(120356, "#00ccff", "", "");
        } else if (CMsgBoxPage* pBox = Box()) {
            pBox->Open(loginui::CText(120339), EMSG_YESNO, &SpeedGuajiYes, &SpeedGuajiNo, 30136, 30137, 120338, false,
                       false);
            pBox->SetParentDlg(this);
        }
    }
}

// Unlocks the main player's AI before asking the server to stop. InitExt must come before nMode is
// set, because it resets the whole command.
void StopGuajiYes(void*)
{
    UnlockBrain();
    stGuaJiStopCmd cmd;
    InitExt(cmd, kSubStop);
    cmd.nMode = 2;
    Send(cmd);
}

// Sets nothing after InitExt: the remaining fields go out as zero.
void SpeedGuajiYes(void*)
{
    UnlockBrain();
    stGuaJiSpeedCmd cmd;
    InitExt(cmd, kSubSpeed);
    Send(cmd);
}

void StopGuajiNo(void*)
{
    CloseBox();
}

void SpeedGuajiNo(void*)
{
    CloseBox();
}

void OfflineGuajiNo(void*)
{
    CloseBox();
}

// Requests the offline information and reuses the same box for a single-button message. Its button
// leads through OfflineBack to the first question again, so the player can look and still decide.
void OfflineGuajiLook(void*)
{
    stGuaJiInfoCmd cmd;
    InitExt(cmd, kSubInfo);
    Send(cmd);
    if (CMsgBoxPage* pBox = Box()) {
        pBox->Open(loginui::CText(180361), EMSG_OK, &OfflineBack, nullptr, 180359, 0, 180360, false, false);
    }
}

void OfflineBack(void*)
{
    AskOffline(nullptr);
}

// Leaves the game for offline idling. On the listed channels the platform layer does the quitting,
// so the function returns at once and none of the cleanup below runs.
void OfflineGuajiYes(void*)
{
    const std::string strChannel = cc::getDeviceChannelCode();
    for (const char* pszChannel : kBridgeQuitChannels) {
        if (strChannel == pszChannel) {
            cc::CallJavaFunction(2, "");
            return;
        }
    }
    // Only the ".spx" voice files of the writable folder go.
    DataRead_DeleteVoiceRecordByUuid("");
    // Pages() is tested before it is used, so a missing page table or system page just skips the
    // closing.
    if (CSystemPage* pSystem = Pages() ? Pages()->GetSystemPage() : nullptr) {
        pSystem->Close();
    }
    cc::CCDirector::sharedDirector()->end();
    // Has to be last, since nothing after the end of the process would run.
    cc::TerminateProcess(0);
}
