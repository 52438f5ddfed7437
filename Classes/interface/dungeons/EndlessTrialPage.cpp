// The endless trial tower page. Sections: set-up and opening, the answers of
// the server, drawing, the floor rows, touches and buttons.
#include "interface/dungeons/EndlessTrialPage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/TowerConfig.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "game/ScriptUtils.h"
#include "interface/PageHelpers.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/dungeons/EndlessTrialRewardPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/HeldInt.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// Row count of the list. Render uses it for the lowest scroll offset and DrwaFloorStructure to
// skip rows that don't exist, so both follow a change here.
constexpr int kRows = 25;
constexpr const char* kNoticeColour = "#00ccff";

using pages::Table;

CPlayer* Main()
{
    return gm::GetMainPlayer();
}

// Reads one role variable. Without a main player the result is 0, which callers can't tell from a
// variable that really holds 0.
int Var(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

// "floorreset" of the main player's VIP level (0 without the table).
int FloorReset()
{
    CPlayer* p = Main();
    zConfigTable* pVip = GetVipListTable();
    return p && pVip ? pVip->cellToInt32(p->GetVipLevel(), "floorreset") : 0;
}

// Visibility and the enabled flag change together because TouchBegan and Render test only
// Enabled(). A button hidden with ShowWindow alone would still take touches.
void Show(vx::ui::Window* w, bool bOn)
{
    if (w) {
        w->ShowWindow(bOn);
        w->Enable(bOn);
    }
}

bool Enabled(vx::ui::Window* w)
{
    return w && w->IsEnable();
}

void CallPublic(const char* pszFunc)
{
    if (CToLuaScript* pScript = gm::GetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC)) {
        pScript->ExecuteGlobalFunction(pszFunc);
    }
}

CMsgBoxPage* Box() { return pages::Get(&CInterface::GetMsgBoxPage); }

// Yes answer of the sweep question in RunButtonTouch. It only runs the script function; the
// display starts later, when OnceChallenge arrives with type 0.
void OnSweepYes(void*)
{
    CallPublic("s_onceChallenge");
}

void OnResetYes(void*)
{
    CallPublic("s_cooldowntower");
}

// No answer shared by the sweep and the reset question: it closes the box and sends nothing.
void OnCloseBox(void*)
{
    if (CMsgBoxPage* pBox = Box()) {
        pBox->Close();
    }
}

// Colour of a goods name by its quality.
uint32_t QualityColour(int nQuality)
{
    switch (nQuality) {
    case 1: return 0xFF00F000;
    case 2: return 0xFF0066FF;
    case 3: return 0xFFF000F0;
    case 4: return 0xFFFFC600;
    default: return 0xFFFFFFFF;
    }
}

// Shifts a rectangle down by dy without changing its height. It works on a copy, so the control's
// own rectangle stays as the layout set it.
RECTF Moved(RECTF rc, float dy)
{
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

}  // namespace

// ------------------------------------------------------------ set-up and opening

CEndlessTrialPage::CEndlessTrialPage()
{
    m_lastAnim.dwAnimID = 35;
    m_lastAnim.dwCurTime = 0;
    m_lastAnim.dwTimes = 0;
}

bool CEndlessTrialPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // The floor window 4000 and its cells 4001 to 4004 are templates here: TouchBegan tests their
    // rectangles itself, shifted by the scroll offset, so the controls don't need to become
    // active.
    for (unsigned int nID : {4000u, 4001u, 4002u, 4003u, 4004u, 1005u, 8001u}) {
        if (vx::ui::Window* w = GetControl(nID)) {
            w->SetCanBeActive(false);
        }
    }
    if (vx::ui::Window* w = GetControl(3001)) {
        w->SetCanBeActive(false);
        w->ShowWindow(false);
    }
    // A row is exactly as high as the floor window. DrwaFloorStructure relies on this when it
    // draws just two rows, and the scroll offset is counted in this unit.
    m_fRowHeight = hud::Height(hud::Rect(this, 4000));
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_strGoods1.reserve(32);
    m_strGoods2.reserve(32);
    return bLoaded;
}

// Shows exactly one of three buttons. With T_ENTER_COUNT at 0 it is 3003; otherwise it is 3002
// while TOWER_CONTINUE is 0, and 1006 once it isn't. Render also ties the line with the resets
// left to 1006 being enabled.
void CEndlessTrialPage::ApplyButtonStates()
{
    const bool bEntered = Var("T_ENTER_COUNT") != 0;
    const bool bContinue = Var("TOWER_CONTINUE") != 0;
    Show(GetControl(3003), !bEntered);
    Show(GetControl(3002), bEntered && !bContinue);
    Show(GetControl(1006), bEntered && bContinue);
}

// Integer division rounds the best floor down to a block of five. With a best floor of 23 the
// limit is 20, so the button works for sweep floors up to 19. Both members must be refreshed from
// the role variables before this call.
void CEndlessTrialPage::ApplySweepRule()
{
    if (vx::ui::Window* w = GetControl(3004)) {
        w->Enable(m_nBestFloor >= 5 && m_nSweepFloor < (m_nBestFloor / 5) * 5);
    }
}

// With a best floor of 23 and a sweep floor of 7 this gives (20 - 7) * 2 = 26. A sweep floor past
// the last whole block, such as 3 with a best floor of 3, would give -6, which max turns into 0.
int CEndlessTrialPage::ShownSweepCost() const
{
    return std::max(((m_nBestFloor / 5) * 5 - m_nSweepFloor) * 2, 0);
}

void CEndlessTrialPage::SetMaxFloorText()
{
    char sz[256];
    vx::format::Format(sz, sizeof(sz), hud::Text(40685), Var("T_MAXFLOOR"));
    hud::SetText(GetControl(7002), sz);
}

void CEndlessTrialPage::Open()
{
    CPlayer* pPlayer = Main();
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // The drawing helpers use m_pFont without a test of their own, so the page must not pop up
    // without it.
    if (!pPlayer || !m_pFont) {
        return;
    }
    PlayUiSoundEffect(1);
    m_bSweeping = false;
    m_nSweepFloor = Var("T_FINISHFLOOR");
    m_nBestFloor = Var("T_MAXFLOOR");
    const int nResetDay = Var("TOWER_RESET_DAY");
    // Brings the page's own count of used resets in line with TOWER_RESET_DAY at each opening.
    // ResetChallenge then raises CLIENT_FLOOR_NUM by one itself, and GetShowNum and Render
    // subtract it from the VIP allowance.
    if (nResetDay != Var("CLIENT_FLOOR_NUM")) {
        pPlayer->StorageVariable("CLIENT_FLOOR_NUM", nResetDay, 1);
    }
    ApplyButtonStates();
    ApplySweepRule();
    zConfigTable* pReward = GetTowerrewardTable();
    zConfigTable* pGoods = GetGoodsTable();
    // Without either table the page doesn't pop up, although the sweep floors and button states
    // above have been refreshed by then.
    if (!pReward || !pGoods) {
        return;
    }
    m_lastAnim.dwCurTime = 0;
    // Drops a press left from an earlier showing; otherwise the next release could run it.
    m_nPendingButton = -1;
    m_nPendingFloor = -1;
    m_fRowHeight = hud::Height(hud::Rect(this, 4000));
    // Scrolls to the row that holds the last finished floor. For floor 7, (7 - 1) / 4 is 1 in
    // whole numbers, so the list moves up one row and shows floors 5 to 8. The subtraction keeps
    // floor 8 in that same row.
    m_scroll.fOffset = m_nSweepFloor == 0 ? 0.0f : -static_cast<float>((m_nSweepFloor - 1) / 4) * m_fRowHeight;
    SetMaxFloorText();
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal7", m_wStatic7);

    const int nFinished = Var("T_FINISHFLOOR");
    // The reward table is read by floor number. Before any floor is finished, row 1 is used, so
    // the page shows what the first floor gives.
    const uint32_t nRow = static_cast<uint32_t>(nFinished == 0 ? 1 : nFinished);
    m_bHasReward = false;
    m_nRewardExp = m_nGoods1 = m_nGoods2 = 0;
    m_strGoods1.clear();
    m_strGoods2.clear();
    // FR_Exp decides whether the row counts as a reward. With 0 there, the goods columns aren't
    // read, DrawRewardSlots draws nothing and clicks on the slots open nothing.
    m_bHasReward = pReward->cellToInt32(nRow, "FR_Exp") != 0;
    if (m_bHasReward) {
        m_nRewardExp = pReward->cellToInt32(nRow, "FR_Exp");
        m_strGoods1 = pReward->cell(nRow, "FR_Goods");
        m_nGoods1 = pReward->cellToInt32(nRow, "FR_G_NUM");
        m_strGoods2 = pReward->cell(nRow, "FR_Goods1");
        m_nGoods2 = pReward->cellToInt32(nRow, "FR_G_NUM1");
        char sz[256];
        vx::format::Format(sz, sizeof(sz), hud::Text(10966), static_cast<int>(nRow));
        hud::SetText(GetControl(7001), sz);
    } else {
        hud::SetText(GetControl(7001), "");
    }
    BeginPopup();
}

// Ends the popup only while this page is the current one. If another page has popped up over it,
// as can happen when RelatedOperate of the ranking page closes the tower, that page's popup is
// left alone.
void CEndlessTrialPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    m_scroll.Reset();
}

int CEndlessTrialPage::GetShowNum()
{
    CPlayer* p = Main();
    if (!p) {
        return 0;
    }
    // The conditional operator binds last, so this is 1 when either variable is 0. With an
    // allowance of 2 and one reset used, an unentered tower shows 1 + 2 - 1 = 2. Without an
    // allowance the used count is ignored and only the base is returned.
    const int nBase = p->GetVarInt("T_ENTER_COUNT") == 0 || p->GetVarInt("TOWER_CONTINUE") == 0 ? 1 : 0;
    const int nReset = FloorReset();
    // The count kept in the role's variables may be any int: taken in 64 bits.
    const int64_t nShow = static_cast<int64_t>(nBase) + nReset - p->GetVarInt("CLIENT_FLOOR_NUM");
    return nReset >= 1 ? HeldInt32(nShow) : nBase;
}

int CEndlessTrialPage::GetEndlessTrialEnterNumber()
{
    if (Var("T_ENTER_COUNT") == 0) {
        return 1;
    }
    const int nLast = Var("T_LAST_ENTER");
    if (nLast == 0) {
        return 1;
    }
    // The difference is in seconds: an entry at 1000 still gives 0 at 1599 and gives 1 from 1600
    // on.
    return gm::GetServiceTimeUN() - nLast >= 600 ? 1 : 0;
}

// ------------------------------------------------------------ answers of the server

void CEndlessTrialPage::OnceChallenge(int nType, unsigned int nDuration)
{
    switch (nType) {
    case 0: {
        m_bSweeping = true;
        m_dwStepStart = vx::time::GetCurTime();
        m_dwSweepDuration = nDuration;
        m_nSweepFloor = Var("T_FINISHFLOOR");
        m_nBestFloor = Var("T_MAXFLOOR");
        if (vx::ui::Window* w = GetControl(3003)) {
            w->ShowWindow(false);
            w->Enable(false);
        }
        // Button 3002 is shown for the length of the sweep whatever the role variables say, but
        // HandleInput ignores its clicks while m_bSweeping is set.
        Show(GetControl(3002), true);
        Show(GetControl(1006), false);
        // Must follow the two reads above, since the rule works on the member copies and not on
        // the role variables.
        ApplySweepRule();
        CPlayer* p = Main();
        char sz[256];
        vx::format::Format(sz, sizeof(sz), hud::Text(40715), p ? static_cast<int>(p->GetCurSceneGotExp()) : 0);
        if (CMsgBoxPage* pBox = Box()) {
            pBox->Open(sz, EMSG_OK, nullptr, nullptr, 30136, 30137, 30140, false, false);
        }
        break;
    }
    case 1: TNotify(120159, kNoticeColour, "", ""); break;
    case 2: TNotify(120160, kNoticeColour, "", ""); break;
    case 3: TNotify(120161, kNoticeColour, "", ""); break;
    default: break;
    }
}

// Only type 0 changes the page. It stops a running sweep display, returns the list to the first
// row, counts the reset and then reads the floors again, before the button and sweep rules that
// depend on them.
void CEndlessTrialPage::ResetChallenge(int nType)
{
    if (nType == 1) {
        TNotify(120159, kNoticeColour, "", "");
        return;
    }
    if (nType == 2) {
        TNotify(120162, kNoticeColour, "", "");
        return;
    }
    if (nType != 0) {
        return;
    }
    m_bSweeping = false;
    m_scroll.fOffset = 0.0f;
    if (vx::ui::Window* w = GetControl(3005)) {
        w->ShowWindow(false);
        w->Enable(false);
    }
    // The page keeps its own count of the resets used today.
    if (CPlayer* p = Main()) {
        p->StorageVariable("CLIENT_FLOOR_NUM", HeldInt32(static_cast<int64_t>(p->GetVarInt("CLIENT_FLOOR_NUM")) + 1), 1);
    }
    m_nSweepFloor = Var("T_FINISHFLOOR");
    m_nBestFloor = Var("T_MAXFLOOR");
    ApplyButtonStates();
    ApplySweepRule();
    SetMaxFloorText();
}

// ------------------------------------------------------------ drawing

void CEndlessTrialPage::DrawTitle()
{
    const RECTF rc = hud::Rect(this, 1005);
    const float fHalf = hud::Width(rc) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(25, false);
    pUI->DrawIcon(rc.left, rc.top, fHalf, hud::Height(rc), 0xFFFFFFFF, 24);
    pUI->DrawIconFlip(rc.left + fHalf, rc.top, fHalf, hud::Height(rc), 0xFFFFFFFF, 24, true, false);
    pUI->DrawIconEnd();
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc, hud::Text(10727), 0xfffff785, 0xfffff785, 0xffea8326, 0xffea8326, 0xFF000000, 1.5f,
                        1.0f);
    m_pFont->EndRenderText();
}

// Draws the experience slot and two goods slots from the values Open stored, so a change of
// T_FINISHFLOOR while the page is up doesn't alter them. The key pointers stay valid because
// nothing here changes the two strings.
void CEndlessTrialPage::DrawRewardSlots()
{
    zConfigTable* pGoods = GetGoodsTable();
    if (!m_bHasReward || !pGoods) {
        return;
    }
    const unsigned int ids[3] = {7006, 7007, 7008};
    const char* keys[3] = {"exp", m_strGoods1.c_str(), m_strGoods2.c_str()};
    const int counts[3] = {m_nRewardExp, m_nGoods1, m_nGoods2};
    for (int i = 0; i < 3; ++i) {
        const RECTF rc = hud::Rect(this, ids[i]);
        const unsigned int nSet = pGoods->cellToUInt32(keys[i], "imagesetid");
        const unsigned int nIcon = pGoods->cellToUInt32(keys[i], "iconid");
        if (nSet != 0 && nIcon != 0) {
            hud::Icon(nSet, nIcon, hud::Grow(rc, -5.0f));
        }
        // A zero count leaves out only the band and the texts; the icon above is drawn regardless
        // of it.
        if (counts[i] == 0) {
            continue;
        }
        // The band is 27 units high, from 5 to 32 below the top of the slot. The goods count
        // starts at 27 below the top, so it begins inside the band's lower edge.
        RECTF rcBand = rc;
        rcBand.top = rc.top + 5.0f;
        rcBand.bottom = rc.top + 32.0f;
        vx::ui::Static::DrawImageBegin(0);
        vx::ui::Static::DrawImage(rcBand, m_wStatic7, false, 0xFFFFFFFF);
        vx::ui::Static::DrawImageEnd();
        char sz[64];
        m_pFont->BeginRenderText();
        if (i == 0) {
            vx::format::Format(sz, sizeof(sz), hud::Text(10512), counts[i]);
            m_pFont->RenderText(rcBand, sz, 0xffd8cab4, 0.8f);
        } else {
            const char* pszName = hud::Text(pGoods->cellToInt32(keys[i], "nameid"));
            m_pFont->RenderText(rcBand, pszName, QualityColour(pGoods->cellToInt32(keys[i], "pinzhi")), 0xFF000000,
                                1.0f, 0.8f);
            vx::format::Format(sz, sizeof(sz), "%d", counts[i]);
            // GetWidthFromString measures at full size, so the width is scaled by the same 0.7 as
            // the text. A width of 40 puts the start 28 + 10 = 38 units left of the slot's edge,
            // leaving a margin of 10.
            const float fW = m_pFont->GetWidthFromString(sz);
            m_pFont->RenderText(rc.right - 0.7f * fW - 10.0f, rc.top + 27.0f, sz, 0xffd8cab4, 0xFF000000, 1.0f, 0.7f);
        }
        m_pFont->EndRenderText();
    }
}

void CEndlessTrialPage::DrawBigNumber()
{
    const int nFinished = Var("T_FINISHFLOOR");
    // A minus sign is not a digit: it would pick icon 50 - 3 = 47 below.
    if (nFinished < 0) {
        return;
    }
    char szDigits[16];
    vx::format::Format(szDigits, sizeof(szDigits), "%d", nFinished);
    const int nCount = static_cast<int>(std::strlen(szDigits));
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::ImageSet* pSizes = pUI->GetImageSet(1);
    const RECTF rc = hud::Rect(this, 8001);
    float x = 0.0f;
    for (int i = 0; i < nCount; ++i) {
        // The ten digit icons lie in a row from 50, so '7' picks icon 57.
        const unsigned int nIcon = 50 + static_cast<unsigned int>(szDigits[i] - '0');
        RECTF rcIcon = {0.0f, 0.0f, 0.0f, 0.0f};
        if (pSizes) {
            pSizes->GetIconRect(static_cast<unsigned short>(nIcon), &rcIcon);
        }
        const float w = hud::Width(rcIcon) * 1.5f;
        const float h = hud::Height(rcIcon) * 1.5f;
        if (i == 0) {
            x = (rc.left + rc.right) / 2.0f - static_cast<float>(nCount) * h / 2.0f;
        }
        const float y = (rc.top + rc.bottom) / 2.0f - h / 2.0f;
        pUI->DrawIconBegin(5, false);
        pUI->DrawIcon(x, y, w, h, 0xFFFFFFFF, nIcon);
        pUI->DrawIconEnd();
        x += w;
    }
}

void CEndlessTrialPage::Render()
{
    // This test covers all the helpers below, which use the font unchecked.
    if (!IsVisible() || !m_pFont) {
        return;
    }
    DrawBackGround();
    hud::Icon(13, 1, hud::Rect(this, 1002));
    vx::ui::Static::DrawImageBegin(0);
    vx::ui::Static::DrawImage(hud::Rect(this, 1002), m_wStatic1, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImage(hud::Rect(this, 9010), m_wGroupBox, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImage(hud::Rect(this, 9011), m_wGroupBox, false, 0xFFFFFFFF);
    vx::ui::Static::DrawImageEnd();
    const RECTF rcReward = hud::Rect(this, 3000);
    hud::Icon(0, 108, rcReward);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rcReward, hud::Text(160106), 0xFF000000, 1.0f);
    m_pFont->EndRenderText();
    // Written again every frame, so the label follows T_MAXFLOOR while the page is open.
    SetMaxFloorText();
    hud::Icon(106, 2, hud::Rect(this, 9004));
    for (unsigned int nID : {7006u, 7007u, 7008u}) {
        hud::Icon(0, 83, hud::Rect(this, nID));
    }
    DrawRewardSlots();
    DrawForeground();

    const float fRow = m_fRowHeight;
    m_scroll.Advance();
    // Clamped after Advance, so a fling can't leave the list beyond the first or last row. The 1.9
    // that a sweep subtracts in DrwaFloorStructure comes after this and is caught on the next
    // frame.
    m_scroll.fOffset = std::min(0.0f, std::max(m_scroll.fOffset, -static_cast<float>(kRows - 1) * fRow));
    const RECTF rcWindow = hud::Rect(this, 4000);
    vx::graphics::BeginClipRectRender(&rcWindow, 25);
    // The cast drops the fraction. With rows of 100 and an offset of -250, the quotient -2.5
    // becomes -2 and the first row is 3; its upper half is cut off and row 4 fills the rest. A row
    // height of 0 would divide by zero, hence the fallback to row 1.
    DrwaFloorStructure(fRow > 0.0f ? 1 - static_cast<int>(m_scroll.fOffset / fRow) : 1);
    vx::graphics::EndClipRectRender();

    hud::Icon(106, 6, hud::Rect(this, 9013));
    DrawTitle();
    DrawBigNumber();

    vx::ui::Window* pResetLeft = GetControl(9012);
    if (Enabled(GetControl(1006))) {
        char sz[256];
        // Held at 0 when more resets are counted than the VIP level allows: 2 allowed and 3 used
        // shows 0, not -1.
        vx::format::Format(sz, sizeof(sz), hud::Text(40686), HeldInt32(std::max<int64_t>(static_cast<int64_t>(FloorReset()) - Var("CLIENT_FLOOR_NUM"), 0)));
        hud::SetText(pResetLeft, sz);
        if (pResetLeft) pResetLeft->ShowWindow(true);
    } else if (pResetLeft) {
        pResetLeft->ShowWindow(false);
    }
    DrawControl();

    vx::ui::Window* pSweep = GetControl(3004);
    if (Enabled(pSweep)) {
        // ShownSweepCost follows m_nSweepFloor, so the price on the button falls while the sweep
        // display runs.
        vx::format::Format(m_szSweepText, sizeof(m_szSweepText), hud::Text(40687), ShownSweepCost());
        hud::SetText(pSweep, m_szSweepText);
        const RECTF rcGold = hud::Rect(this, 1004);
        hud::IconAt(0, 29, rcGold.left, rcGold.top);
    } else {
        hud::SetText(pSweep, hud::Text(40718));
    }
}

// ------------------------------------------------------------ the floor rows

void CEndlessTrialPage::DrwaFloorStructure(int nFirstRow)
{
    if (m_bSweeping) {
        const uint32_t dwNow = vx::time::GetCurTime();
        // The unsigned difference stays right even if the 32-bit clock wraps between the two
        // readings.
        const uint32_t t = dwNow - m_dwStepStart;
        // For a duration of 5000 the list starts to move 100 ms into a step, and the step ends
        // after 1000 ms. The scroll amount is per drawn frame, not per millisecond, so the
        // distance covered depends on the frame rate.
        if (t > m_dwSweepDuration / 50) {
            m_scroll.fOffset -= 1.9f;
        }
        if (t > m_dwSweepDuration / 5) {
            m_dwStepStart = dwNow;
            const int nBefore = m_nSweepFloor;
            ++m_nSweepFloor;
            // The test uses the floor before the increment, so the best floor is held for one more
            // step. With a best floor of 10, the step from 9 shows 10 and goes on; the next finds
            // 10 already reached, takes back the increment and ends the sweep.
            if (nBefore >= m_nBestFloor) {
                m_nSweepFloor = m_nBestFloor;
                m_bSweeping = false;
            }
        }
    }
    const RECTF rcWindow = hud::Rect(this, 4000);
    const float fRow = m_fRowHeight;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Turns a template rectangle of row 1 into the place of nRow, measured from the corner of the
    // floor window, because drawing happens inside the clip area that Render opened. With an
    // offset of -1.5 rows, row 3 lands half a row below the top.
    auto local = [&](RECTF rc, int nRow) {
        const float dy = static_cast<float>(nRow - 1) * fRow + m_scroll.fOffset;
        rc = Moved(rc, dy);
        rc.left -= rcWindow.left;
        rc.right -= rcWindow.left;
        rc.top -= rcWindow.top;
        rc.bottom -= rcWindow.top;
        return rc;
    };
    // Since a row is as high as the window, no more than two rows can be in view.
    for (int nRow = nFirstRow; nRow <= nFirstRow + 1; ++nRow) {
        if (nRow < 1 || nRow > kRows) {
            continue;
        }
        hud::Icon(109, 0, local(rcWindow, nRow));
        for (int j = 0; j < 4; ++j) {
            // Floors are numbered from 1, four to a row: row 3 with j = 1 gives 4 * 2 + 1 + 1 =
            // 10.
            const int i = 4 * (nRow - 1) + j + 1;
            const int f = Var("T_FINISHFLOOR");
            const int m = Var("T_MAXFLOOR");
            const RECTF rcCell = local(hud::Rect(this, 4001 + j), nRow);
            pUI->DrawIconBegin(106, false);
            // Floors above the finished one are drawn at half opacity, and even floors are
            // mirrored, so neighbouring cells face each other.
            pUI->DrawIconFlip(rcCell.left, rcCell.top, 0.8f, i > f ? 0x80FFFFFF : 0xFFFFFFFF, 1, i % 2 == 0,
                              false);
            pUI->DrawIconEnd();
            char sz[16];
            vx::format::Format(sz, sizeof(sz), "%d", i);
            m_pFont->BeginRenderText();
            m_pFont->RenderText(local(hud::Rect(this, 9005 + j), nRow), sz, i <= f ? 0xffefda70 : 0xFFFFFFFF, 1.2f);
            m_pFont->EndRenderText();
            const RECTF rcMark = local(hud::Rect(this, 9000 + j), nRow);
            // Marks depend on two limits. With 7 finished and a best floor of 12, floors 8 to 12
            // get icon 37 and those from 13 on icon 14. Floor 7 itself gets the animation, and
            // lower floors no mark.
            if (i > f) {
                hud::Icon(5, i > m ? 14 : 37, rcMark);
            } else if (i == f) {
                // The animation time moves on only while the row of the finished floor is among
                // the two drawn.
                m_lastAnim.dwCurTime += vx::time::GetTimeElapse();
                pUI->DrawSequenceAnim((rcMark.left + rcMark.right) / 2.0f - 32.0f,
                                      (rcMark.top + rcMark.bottom) / 2.0f - 32.0f, m_lastAnim, 0xFFFFFFFF, 1.0f);
            }
        }
    }
}

// ------------------------------------------------------------ touches and buttons

bool CEndlessTrialPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Later events are matched against m_nTouchID, so a second finger can't move or release what
    // the first one pressed.
    if (!pTouch || !loginui::TakeTouch(m_nTouchID, pTouch->getID())) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 3000), pt.x, pt.y)) {
        m_nPendingButton = 0;
        return bResult;
    }
    // A press on this area ends here, so it reaches neither the buttons nor the list.
    if (hud::Inside(hud::Rect(this, 3001), pt.x, pt.y)) {
        return bResult;
    }
    // The values are the case labels of RunButtonTouch, so the two places must change together. A
    // disabled button is passed over, and the press goes on to the list test.
    const unsigned int buttons[3] = {3003, 3004, 1006};
    const int values[3] = {3, 4, 5};
    for (int b = 0; b < 3; ++b) {
        vx::ui::Window* w = GetControl(buttons[b]);
        if (Enabled(w) && hud::Inside(hud::Rect(w), pt.x, pt.y)) {
            m_nPendingButton = values[b];
            PlayUiSoundEffect(3);
            return bResult;
        }
    }
    m_scroll.bDrag = false;
    if (!hud::Inside(hud::Rect(this, 4000), pt.x, pt.y)) {
        return bResult;
    }
    // Press sees each touch that lands in the floor window, while Begin further down is reached
    // only when no cell was hit.
    m_scroll.Press(pt.x, pt.y);
    for (int h = 1; h <= 6; ++h) {
        for (int j = 0; j < 4; ++j) {
            const RECTF rc = Moved(hud::Rect(this, 4001 + j), m_scroll.fOffset + static_cast<float>(h - 1) * m_fRowHeight);
            if (hud::Inside(rc, pt.x, pt.y)) {
                const int k = 4 * (h - 1) + j;
                // The cell is kept as it lay at the moment of the press, so TouchMoved can tell
                // when the finger leaves it.
                m_rcTouchedCell = rc;
                PlayUiSoundEffect(3);
                m_nPendingFloor = k == 0 ? 1 : 5 * k;
                return bResult;
            }
        }
    }
    m_scroll.Begin(pt.x, pt.y);
    return bResult;
}

bool CEndlessTrialPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // Leaving the cell drops the floor choice for good; sliding back doesn't restore it.
    if (m_nPendingFloor != -1 && !hud::Inside(m_rcTouchedCell, pt.x, pt.y)) {
        m_nPendingFloor = -1;
    }
    if (m_scroll.bDrag) {
        m_scroll.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CEndlessTrialPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    // One release has one effect at most: a button goes before a floor, and a floor before a
    // fling. The pending value is cleared before its action runs, because the action may close the
    // page or leave for the tower.
    if (m_nPendingButton != -1) {
        const int nButton = m_nPendingButton;
        m_nPendingButton = -1;
        RunButtonTouch(nButton);
    } else if (m_nPendingFloor != -1) {
        const int nValue = m_nPendingFloor;
        m_nPendingFloor = -1;
        RunFloorTouch(nValue);
    } else if (m_scroll.bDrag && m_scroll.FarFromStart(pt.x, pt.y)) {
        // This page keeps its drag and last point after the release.
        m_scroll.Fling();
    }
    return bResult;
}

void CEndlessTrialPage::RunButtonTouch(int nButton)
{
    CPlayer* pPlayer = Main();
    if (!pPlayer) {
        return;
    }
    switch (nButton) {
    case 0:
        // The reward page opens before this one closes. If it has become the current popup by
        // then, Close sees another dialog there and doesn't end it. This page closes even when
        // there is no reward page to open.
        if (CEndlessTrialRewardPage* pReward = Table() ? Table()->GetEndlessTrialRewardPage() : nullptr) {
            pReward->Open();
        }
        Close();
        break;
    case 3: pPlayer->ContinueTower(); break;
    case 4: {
        if (m_nSweepFloor >= m_nBestFloor) {
            TNotify(120535, kNoticeColour, "", "");
            break;
        }
        // The gold checked here counts every floor below the best one, while
        // the button shows the cost of whole blocks of five only.
        const int nFinished = pPlayer->GetVarInt("T_FINISHFLOOR");
        const int nMax = pPlayer->GetVarInt("T_MAXFLOOR");
        // With 7 floors finished and a best floor of 23 the player needs 2 * 16 = 32 gold here,
        // although the button shows 26.
        const int nCost = nFinished < nMax ? 2 * (nMax - nFinished) : 0;
        if (static_cast<int64_t>(pPlayer->GetGold()) < nCost) {
            TNotify3(hud::Text(40705), kNoticeColour);
            break;
        }
        if (CMsgBoxPage* pBox = Box()) {
            pBox->SetParentDlg(this);
            pBox->Open(hud::Text(40703), EMSG_YESNO, &OnSweepYes, &OnCloseBox, 39602, 39601, 39603, false, false);
        }
        break;
    }
    case 5: {
        // The limit is checked against TOWER_RESET_DAY, not against the page's own
        // CLIENT_FLOOR_NUM.
        const int nAllowed = FloorReset();
        const int nUsed = pPlayer->GetVarInt("TOWER_RESET_DAY");
        int nLargest = 0;
        int nFirstLevel = 0;
        if (zConfigTable* pVip = GetVipListTable()) {
            // Looks for the largest allowance and the lowest VIP level that gives it. Levels 0 to
            // 2 may have none; from level 3 on, a row without resets ends the search, as does a
            // missing row. Allowances of 0, 0, 0, 1, 1, 2, 2 give 2 at level 5, as an equal value
            // doesn't replace the first.
            for (uint32_t nLevel = 0; nLevel < 100; ++nLevel) {
                if (!pVip->row(nLevel)) {
                    break;
                }
                const int nReset = pVip->cellToInt32(nLevel, "floorreset");
                if (nLevel > 2 && nReset < 1) {
                    break;
                }
                if (nReset > nLargest) {
                    nLargest = nReset;
                    nFirstLevel = static_cast<int>(nLevel);
                }
            }
        }
        if (nUsed < nAllowed) {
            if (CMsgBoxPage* pBox = Box()) {
                pBox->SetParentDlg(this);
                pBox->Open(hud::Text(40706), EMSG_YESNO, &OnResetYes, &OnCloseBox, 39602, 39601, 39603, false,
                           false);
            }
        } else if (nLargest > 0) {
            // With no resets left, a player below the level found above gets another notice than
            // one who already has the largest allowance. If no level grants resets, nothing is
            // shown.
            TNotify(static_cast<int>(pPlayer->GetVipLevel()) < nFirstLevel ? 40725 : 40688, kNoticeColour, "", "");
        }
        break;
    }
    default: break;
    }
}

void CEndlessTrialPage::RunFloorTouch(int nValue)
{
    CPlayer* pPlayer = Main();
    if (!pPlayer) {
        return;
    }
    // The value 1 stands for a start from the bottom and becomes 0, so a best floor of 0 is enough
    // for it. Other values are a floor that must have been reached, and the run starts one above
    // it: 20 needs a best floor of 20 and starts at 21.
    const int w = nValue == 1 ? 0 : nValue;
    if (w > pPlayer->GetVarInt("T_MAXFLOOR")) {
        if (w % 5 == 0) {
            gm::TNoastL(10729, 0xCCFF);
        }
        return;
    }
    // Refused even when the best floor is high enough. With steps of five, 55 is the last value
    // that passes, starting at floor 56.
    if (nValue >= 60) {
        gm::TNoastL(11517, 0xCCFF);
        return;
    }
    const int nFloor = nValue == 1 ? 1 : nValue + 1;
    if (GetFloorInfo(nFloor)) {
        // Set before the run is asked for, so IsEnterScene already reports it if the request leads
        // to a scene change. HandleInput does the same for the continue button.
        m_bEnterScene = true;
        pPlayer->SetNq(0);
        pPlayer->StartTower(nFloor);
    }
}

// Handles one click per call: each branch returns, so the order decides if several are pending.
// The buttons tested in TouchBegan are run from TouchEnded instead; 3002 is handled only here.
void CEndlessTrialPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1007))) {
        PlayUiSoundEffect(2);
        m_bEnterScene = false;
        if (CLuaActivityPage* pBar = Table() ? Table()->GetLuaActivityPage() : nullptr) {
            pBar->DetectLuaActivityPage();
        }
        Close();
        return;
    }
    if (loginui::Clicked(GetControl(9014))) {
        PlayUiSoundEffect(2);
        CBossDescPage* pRules = Table() ? Table()->GetBossDescPage() : nullptr;
        char szID[16];
        vx::format::Format(szID, sizeof(szID), "%d", 184040);
        // The rules page opens only if Init accepts the text number, which it takes as a string.
        if (pRules && pRules->Init(szID, this) == 1) {
            pRules->Open();
        }
        return;
    }
    if (!m_bSweeping && loginui::Clicked(GetControl(3002))) {
        PlayUiSoundEffect(3);
        // Past the hundredth floor there is nothing to continue, so a notice replaces the request.
        if (Var("T_FINISHFLOOR") > 99) {
            gm::TNoastL(10189, 0xCCFF);
        } else if (CPlayer* pPlayer = Main()) {
            m_bEnterScene = true;
            pPlayer->SetNq(0);
            pPlayer->ContinueTower();
        }
        return;
    }
    if (loginui::Clicked(GetControl(7006))) {
        PlayUiSoundEffect(3);
        // The slot's click makes its sound either way, but the goods page opens only for a reward
        // with an amount. The two slots below follow the same rule with their own counts.
        if (m_bHasReward && m_nRewardExp != 0) {
            OpenGoodsLockPage(this, "exp", -1, 2, 10349, 0, 0);
        }
        return;
    }
    if (loginui::Clicked(GetControl(7007))) {
        PlayUiSoundEffect(3);
        if (m_bHasReward && m_nGoods1 != 0) {
            OpenGoodsLockPage(this, m_strGoods1.c_str(), -1, 1, 0, 0, 0);
        }
        return;
    }
    if (loginui::Clicked(GetControl(7008))) {
        PlayUiSoundEffect(3);
        if (m_bHasReward && m_nGoods2 != 0) {
            OpenGoodsLockPage(this, m_strGoods2.c_str(), -1, 1, 0, 0, 0);
        }
    }
}
