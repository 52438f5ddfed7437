#include "interface/activities/PrayPage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "utility/OpTexture.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Main;
using pages::Pages;
using pages::Text;

constexpr uint32_t kPrayVipFunctionRow = 12;
constexpr float kPrayLineScale = 0.8f;
constexpr float kPrayReleaseSlack = 30.0f;
constexpr int kPrayInertiaFrames = 90;

CPrayPage* PrayPage() { return pages::Get(&CInterface::GetPrayPage); }

int PrayVar(const char* pszName)
{
    CPlayer* p = Main();
    return p ? p->GetVarInt(pszName) : 0;
}

int PrayVipLevel()
{
    CPlayer* p = Main();
    return p ? static_cast<int>(p->GetVipLevel()) : 0;
}

int PrayVipFunction(const char* pszColumn)
{
    const zConfigTable* t = GetVipFunctionTable();
    return t ? t->cellToInt32(kPrayVipFunctionRow, pszColumn) : 0;
}

// The shared message box over this page; a close answer when given.
void PrayBox(const char* pszText, E_MSGBOXTYPE eType, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo,
             unsigned int nYesText, MSGBOXCALLBACK pfnClose)
{
    CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    pBox->Open(pszText, eType, pfnYes, pfnNo, nYesText, 30137, 30140, false, false);
    if (pfnClose) {
        pBox->SetCloseEvent(pfnClose);
    }
}

void PrayShowAgain()
{
    CPrayPage* p = PrayPage();
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

}  // namespace

bool CPrayPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    if (auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(4000))) {
        pBar->ModifyStyle(0x2000, 0);
        pBar->SetMaxPos(0);
        pBar->SetPos(0);
        pBar->Enable(false);
        pBar->ShowWindow(false);
    }
    return bLoaded;
}

// ---- Opening and closing ----

void CPrayPage::Open(vx::ui::Dialog* pParent)
{
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    CPlayer* pMain = Main();
    const zConfigTable* pVip = GetVipListTable();
    if (!m_pFont || !pMain || !pVip || !GetBlessAddonTable()) {
        return;
    }
    m_pOpener = pParent;
    m_nPayAllowed = pVip->cellToInt32(pMain->GetVipLevel(), "paybless");
    if (pMain->GetVarInt("DW_CUR_PRAY_MONEY") >= 1) {
        SendBless(2);
    }
    vx::ui::Static::QueryStyleImageRectIndex(0, "ButtonNormal", m_wButton);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal3", m_wDisabled);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStatic1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", m_wGroupBox);
    m_nState = 0;
    ResetSpin();
    m_fLastStep = 0.0f;
    m_fInertiaStep = 0.0f;
    RecomputeNextPrayer();
    BeginPopup();
    PlayUiSoundEffect(1);
}

void CPrayPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    if (m_pOpener) {
        m_pOpener->BeginPopup();
    }
    m_pOpener = nullptr;
}

void CPrayPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1001))) {
        PlayUiSoundEffect(2);
        if (PrayVar("DW_CUR_PRAY_MONEY") >= 1) {
            SendBless(2);
        }
        Close();
    }
}

void CPrayPage::ResetSpin()
{
    m_fSpeed = 0.0f;
    m_fSpin = 0.0f;
    m_bOutward = true;
    m_bResultArrived = false;
    m_bMinSpeed = false;
    m_bCollected = false;
    m_bRecomputed = false;
    m_bLineShown = false;
}

// ---- Prayers and results ----

void CPrayPage::SendBless(int32_t nKind)
{
    uint8_t buf[22] = {};
    buf[0] = 1;
    buf[1] = 247;
    const uint32_t dwSubID = 90;
    std::memcpy(buf + 6, &dwSubID, 4);
    std::memcpy(buf + 10, &nKind, 4);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(sizeof(buf)));
}

int CPrayPage::BlessPay(int nRow) const
{
    const zConfigTable* t = GetBlessAddonTable();
    return t && nRow >= 1 ? t->cellToInt32(static_cast<uint32_t>(nRow), "blesspay") : 0;
}

void CPrayPage::RecomputeNextPrayer()
{
    const zConfigTable* t = GetBlessAddonTable();
    CPlayer* pMain = Main();
    if (!t || !pMain) {
        return;
    }
    const int c = pMain->GetVarInt("PAY_BLESS_COUT");
    const int n = t->rowcount();
    const uint32_t nRow = static_cast<uint32_t>(c < n ? c + 1 : n);
    m_nNextDouble = t->cellToInt32(nRow, "doubleaddon");
    m_fNextPercent = t->cellToFloat(nRow, "percent");
    const double fa = t->cellToFloat(1u, "fa");
    const double fb = t->cellToFloat(1u, "fb");
    const double cc = t->cellToFloat(1u, "cc");
    const double base = std::trunc(cc + fb * std::pow(fa, pMain->GetLevel()));
    const double money = std::trunc(static_cast<double>(m_fNextPercent) * base);
    // A table value out of range gives no money rather than an undefined conversion.
    m_nNextMoney = money >= 0.0 && money < 2147483647.0 ? static_cast<int>(money) : 0;
}

void CPrayPage::SetReward(const Cmd::tagBless* pResult)
{
    // A result that came while the page was closed is replaced, not added to.
    m_listReward.clear();
    PlayUiSoundEffect(54);
    if (!pResult) {
        return;
    }
    m_bResultArrived = true;
    if (pResult->nType == 1) {
        m_vLines.emplace_back();
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(180579), pResult->nCount);
        AddLines(sz);
        for (const Cmd::tagBless::Entry& e : pResult->entries) {
            m_listReward.push_back(RewardMoney{e.nMoney, e.nDoubled > 0});
        }
    } else if (pResult->nType == 0) {
        m_vLines.emplace_back();
        ScrollToEnd();
        if (!pResult->entries.empty()) {
            const Cmd::tagBless::Entry& e = pResult->entries.front();
            m_listReward.push_back(RewardMoney{e.nMoney, e.nDoubled > 0});
        }
    }
}

void CPrayPage::ClearShowData()
{
    m_vLines.clear();
    m_fOffset = 0.0f;
    m_nInertia = 0;
    if (vx::ui::Window* w = GetControl(4000)) {
        w->ShowWindow(false);
    }
}

void CPrayPage::StepPraying()
{
    if (!m_bResultArrived) {
        return;
    }
    if (m_fSpeed > 3.0f) {
        m_fSpeed -= 0.018f * static_cast<float>(vx::time::GetTimeElapse());
    }
    if (m_fSpeed <= 3.0f) {
        m_fSpeed = 3.0f;
        m_bMinSpeed = true;
    }
    const float fRange = hud::Width(hud::Rect(this, 2002)) / 2.0f;
    if (m_bOutward) {
        m_fSpin += m_fSpeed;
        if (m_fSpin >= fRange) {
            m_fSpin = fRange;
            m_bOutward = false;
        }
        return;
    }
    m_fSpin -= m_fSpeed;
    if (m_fSpin <= 0.0f) {
        m_fSpin = 0.0f;
        if (m_bMinSpeed) {
            m_nState = 2;
        } else {
            m_bOutward = true;
        }
    }
}

void CPrayPage::StepResults()
{
    if (!m_listReward.empty()) {
        const RewardMoney r = m_listReward.front();
        m_listReward.pop_front();
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(r.bDoubled ? 180515 : 180514), r.nMoney);
        AddLines(sz);
        m_bLineShown = true;
        return;
    }
    if (!m_bCollected) {
        m_bCollected = true;
        if (PrayVar("DW_CUR_PRAY_MONEY") >= 1) {
            SendBless(2);
        }
    }
    if (!m_bRecomputed) {
        m_bRecomputed = true;
        RecomputeNextPrayer();
    }
    // Idle again also when the result brought no line (several prayers of
    // count 0), so the buttons answer again.
    m_nState = 0;
}

// ---- The log ----

int CPrayPage::VisibleLines()
{
    return m_fLineHeight > 0.0f ? static_cast<int>(hud::Height(hud::Rect(this, 4001)) / m_fLineHeight) : 0;
}

float CPrayPage::MaxOffset()
{
    const int n = static_cast<int>(m_vLines.size());
    const int v = VisibleLines();
    return n > v ? m_fLineHeight * static_cast<float>(n - v + 1) : 0.0f;
}

void CPrayPage::AddLines(const char* pszText)
{
    const float fWidth = hud::Width(hud::Rect(this, 4002));
    if (m_pFont && fWidth > 0.0f) {
        m_pFont->SplitText(pszText, fWidth, m_vLines, kPrayLineScale);
    } else {
        m_vLines.emplace_back(pszText);
    }
    ScrollToEnd();
}

void CPrayPage::ScrollToEnd()
{
    m_fLineHeight = hud::Height(hud::Rect(this, 4002));
    const int n = static_cast<int>(m_vLines.size());
    const int v = VisibleLines();
    m_fOffset = MaxOffset();
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(4000));
    if (!pBar || n <= v) {
        return;
    }
    const int nRange = static_cast<int>(static_cast<float>(n - v) / static_cast<float>(n) * hud::Height(pBar->m_rect));
    pBar->SetMaxPos(nRange);
    pBar->SetPos(nRange);
    pBar->ShowWindow(true);
}

void CPrayPage::StepLog()
{
    if (m_nInertia > 0) {
        m_fOffset += m_fInertiaStep * static_cast<float>(m_nInertia);
        --m_nInertia;
    }
    const float fMax = MaxOffset();
    m_fOffset = std::max(0.0f, std::min(m_fOffset, fMax));
    auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(GetControl(4000));
    if (pBar && fMax > 0.0f) {
        pBar->SetPos(static_cast<int>(m_fOffset / fMax * static_cast<float>(pBar->GetMaxPos())));
    }
}

// ---- Touches ----

bool CPrayPage::TwoButtons() const
{
    return PrayVipLevel() >= PrayVipFunction("show_vip_lev");
}

RECTF CPrayPage::FirstButton()
{
    const RECTF rc = hud::Rect(this, 3000);
    if (!TwoButtons()) {
        return rc;
    }
    const RECTF rcPanel = hud::Rect(this, 1008);
    return RECTF{rc.left, rc.right, rcPanel.top + 25.0f, rcPanel.top + 25.0f + hud::Height(rc)};
}

RECTF CPrayPage::SecondButton()
{
    if (!TwoButtons()) {
        return RECTF{0.0f, 0.0f, 0.0f, 0.0f};
    }
    const RECTF rc = hud::Rect(this, 3000);
    const RECTF rcPanel = hud::Rect(this, 1008);
    return RECTF{rc.left, rc.right, rcPanel.bottom - 25.0f - hud::Height(rc), rcPanel.bottom - 25.0f};
}

bool CPrayPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch || !IsVisible()) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_nPressed = -1;
    if (m_nState == 0 && hud::Inside(FirstButton(), pt.x, pt.y)) {
        m_nPressed = 1;
    } else if (m_nState == 0 && TwoButtons() && hud::Inside(SecondButton(), pt.x, pt.y)) {
        m_nPressed = 2;
    }
    if (m_bVipHint && hud::Inside(hud::Rect(this, 4005), pt.x, pt.y)) {
        m_bVipHintPressed = true;
    }
    if (m_nTouchID == -1) {
        m_nTouchID = pTouch->getID();
        m_fStartX = pt.x;
        m_fStartY = pt.y;
        m_fLastY = pt.y;
        m_fLastStep = 0.0f;
        m_bDrag = hud::Inside(hud::Rect(this, 4001), pt.x, pt.y) &&
                  static_cast<int>(m_vLines.size()) > VisibleLines();
        if (m_bDrag) {
            m_nInertia = 0;
        }
    }
    return bResult;
}

bool CPrayPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (m_nPressed != -1 && !hud::Inside(FirstButton(), pt.x, pt.y) &&
        !(TwoButtons() && hud::Inside(SecondButton(), pt.x, pt.y))) {
        m_nPressed = -1;
    }
    if (m_bDrag && pTouch->getID() == m_nTouchID) {
        m_fLastStep = m_fLastY - pt.y;
        m_fOffset += m_fLastStep;
        m_fLastY = pt.y;
    }
    return bResult;
}

bool CPrayPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (pTouch->getID() == m_nTouchID) {
        if (m_bDrag && (std::fabs(pt.x - m_fStartX) > 120.0f || std::fabs(pt.y - m_fStartY) > 49.0f) &&
            std::fabs(m_fLastStep) > 1.0f) {
            m_nInertia = kPrayInertiaFrames;
            m_fInertiaStep = m_fLastStep * 4.0f / 8100.0f * 2.5f;
        }
        m_bDrag = false;
        m_nTouchID = -1;
    }
    Release(pt.x, pt.y);
    return bResult;
}

void CPrayPage::Release(float x, float y)
{
    if (m_nPressed != -1) {
        PlayUiSoundEffect(3);
    }
    const bool bNear = std::fabs(x - m_fStartX) <= kPrayReleaseSlack && std::fabs(y - m_fStartY) <= kPrayReleaseSlack;
    const int nPressed = m_nPressed;
    m_nPressed = -1;
    CPlayer* pMain = Main();
    const zConfigTable* pAddon = GetBlessAddonTable();
    if (nPressed != -1 && bNear && pMain && pAddon) {
        const int c = pMain->GetVarInt("PAY_BLESS_COUT");
        const int p = m_nPayAllowed;
        char sz[256];
        if (c >= p) {
            if (nPressed == 1 && p < pAddon->rowcount()) {
                PrayBox(Text(180516), EMSG_YESNO, &PrayShowVipPage, &PrayCancelShowVipPage, 180517,
                        &PrayCancelShowVipPage);
            } else if (nPressed == 1) {
                PrayBox(Text(180526), EMSG_OK, &PrayNumNotEnough, nullptr, 30136, &PrayNumNotEnough);
            }
        } else if (pMain->GetGold() < static_cast<uint32_t>(std::max(0, BlessPay(c + 1)))) {
            PrayBox(Text(180371), EMSG_YESNO, &PrayGoToBuyGold, &PrayCancelGoToBuyGold, 180431,
                    &PrayCancelGoToBuyGold);
        } else if (nPressed == 1) {
            SendBless(0);
            m_nState = 1;
            m_fSpeed = 25.0f;
        } else if (static_cast<int>(pMain->GetVipLevel()) < PrayVipFunction("vip_level")) {
            FormatCut(sz, sizeof(sz), Text(180497), PrayVipFunction("show_vip_lev"));
            PrayBox(sz, EMSG_YESNO, &PrayShowVipPage, &PrayCancelShowVipPage, 180496, &PrayCancelShowVipPage);
        } else {
            SendBless(1);
            m_nState = 1;
            m_fSpeed = 25.0f;
        }
    }
    if (m_bVipHintPressed && m_bVipHint && hud::Inside(hud::Rect(this, 4005), x, y) && pMain) {
        const int nVip = static_cast<int>(pMain->GetVipLevel());
        if (nVip < 15) {
            const zConfigTable* pVip = GetVipListTable();
            const int nNext = pVip ? pVip->cellToInt32(static_cast<uint32_t>(nVip + 1), "paybless") : 0;
            char sz[256];
            FormatCut(sz, sizeof(sz), Text(180547), nVip, nVip + 1, nNext);
            PrayBox(sz, EMSG_YESNO, &PrayShowVipPage, &PrayCancelShowVipPage, 180517, &PrayCancelShowVipPage);
        } else {
            PrayBox(Text(180526), EMSG_OK, &PrayNumNotEnough, nullptr, 30136, nullptr);
        }
    }
    m_bVipHintPressed = false;
}

// ---- Drawing ----

void CPrayPage::DrawHeader()
{
    const RECTF rc = hud::Rect(this, 1004);
    const float fMid = (rc.left + rc.right) / 2.0f;
    hud::Icon(25, 24, RECTF{rc.left, fMid, rc.top, rc.bottom});
    hud::Portrait(25, 24, RECTF{fMid, rc.right, rc.top, rc.bottom});
    m_pFont->BeginRenderText();
    m_pFont->RenderText(rc, hud::Text(27104), 0xFFF9EACDu, 0xFFF9EACDu, 0xFFEA8326u, 0xFFEA8326u, 0xFF000000u, 1.0f,
                        1.5f);
    m_pFont->EndRenderText();
}

void CPrayPage::DrawButton(const RECTF& rc, bool bPressed, bool bDisabled)
{
    // Disabled: a light plate, so that the black caption stays readable; pressed: larger.
    if (bDisabled) {
        hud::Frame(0, m_wDisabled, rc);
    } else {
        hud::Frame(0, m_wButton, bPressed ? hud::Grow(rc, 2.0f) : rc);
    }
}

void CPrayPage::DrawPriceRow(const RECTF& rc, const char* pszFirst, bool bVipIcon, bool bGray)
{
    // The icon stands in its own room, a few units clear of the price before it
    // and of the tail after it: the sample icons are solid plates, which would
    // otherwise cover the price's last digit and the tail's first character.
    const float kGap = 3.0f;
    const char* pszTail = hud::Text(180266);
    const float w1 = m_pFont->GetWidthFromString(pszFirst);
    const float w3 = m_pFont->GetWidthFromString(pszTail);
    const float fIconW = bVipIcon ? 31.0f : 37.0f;
    const float h = hud::Height(rc);
    const float x = (rc.left + rc.right - (w1 + kGap + fIconW + kGap + w3)) / 2.0f;
    const float y = rc.top + (h - static_cast<float>(m_pFont->GetFontSize())) / 2.0f;
    const float fIconX = x + w1 + kGap;
    m_pFont->BeginRenderText();
    m_pFont->RenderText(x, y, pszFirst, 0xFF000000u, 1.0f);
    m_pFont->RenderText(fIconX + fIconW + kGap, y, pszTail, 0xFF000000u, 1.0f);
    m_pFont->EndRenderText();
    if (bVipIcon) {
        const int nVip = PrayVipLevel();
        const unsigned int nIcon = static_cast<unsigned int>(nVip < 10 ? nVip + 1 : nVip + 54);
        const float top = rc.top + (h - 22.0f) / 2.0f;
        hud::Icon(25, nIcon, RECTF{fIconX, fIconX + fIconW, top, top + 22.0f}, 0xFFFFFFFF, bGray);
    } else {
        const float top = rc.top + (h - 33.0f) / 2.0f;
        hud::Icon(0, 29, RECTF{fIconX, fIconX + fIconW, top, top + 32.0f}, 0xFFFFFFFF, bGray);
    }
}

void CPrayPage::DrawButtons()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    const int c = pMain->GetVarInt("PAY_BLESS_COUT");
    const zConfigTable* pAddon = GetBlessAddonTable();
    const int n = pAddon ? pAddon->rowcount() : 0;
    const int nPrice = BlessPay(c < n ? c + 1 : n);
    const bool bPraying = m_nState == 1;
    char sz[256];
    const RECTF rcFirst = FirstButton();
    DrawButton(rcFirst, m_nPressed == 1, bPraying);
    const bool bPriceShown = TwoButtons() ? c != 0 : nPrice != 0;
    if (bPriceShown) {
        FormatCut(sz, sizeof(sz), Text(180510), nPrice);
        DrawPriceRow(rcFirst, sz, false, bPraying);
    } else {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcFirst, hud::Text(180509), 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
    }
    if (!TwoButtons()) {
        return;
    }
    const int k = std::min(10, std::max(0, m_nPayAllowed - c));
    const bool bBelowVip = static_cast<int>(pMain->GetVipLevel()) < PrayVipFunction("vip_level");
    const RECTF rcSecond = SecondButton();
    DrawButton(rcSecond, m_nPressed == 2, bBelowVip || bPraying || k == 0);
    if (bBelowVip) {
        FormatCut(sz, sizeof(sz), Text(180512), k);
        DrawPriceRow(rcSecond, sz, true, bPraying);
    } else if (k >= 1) {
        int nSum = 0;
        for (int row = c + 1; row <= c + k; ++row) {
            nSum += BlessPay(row);
        }
        FormatCut(sz, sizeof(sz), Text(180511), k, nSum);
        DrawPriceRow(rcSecond, sz, false, bPraying);
    } else {
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rcSecond, hud::Text(180527), 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
    }
}

void CPrayPage::DrawTexts()
{
    CPlayer* pMain = Main();
    if (!pMain) {
        return;
    }
    const int c = pMain->GetVarInt("PAY_BLESS_COUT");
    const zConfigTable* pAddon = GetBlessAddonTable();
    const int n = pAddon ? pAddon->rowcount() : 0;
    const int X = BlessPay(c < n ? c + 1 : n);
    const int W = m_nNextDouble;
    const int m = m_nNextMoney;
    char sz[256];
    const int a = m > 0 ? static_cast<int>(static_cast<double>(X) / (m * 0.001) * 10.0 + 0.5) : 10;
    if (X >= 1 && X <= 19 && a <= 9) {
        FormatCut(sz, sizeof(sz), Text(180608), a, W, 2 * m);
    } else {
        FormatCut(sz, sizeof(sz), Text(180508), W, 2 * m);
    }
    const int nLeft = std::max(0, m_nPayAllowed - c);
    m_bVipHint = nLeft == 0;
    char szLeft[256];
    FormatCut(szLeft, sizeof(szLeft), Text(180513), nLeft);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(hud::Rect(this, 2003), hud::Text(180507), 0xFF000000u, 0.9f);
    m_pFont->RenderText(hud::Rect(this, 4003), hud::Text(180541), 0xFF000000u, 0.8f);
    m_pFont->RenderText(hud::Rect(this, 2005), sz, 0xFF000000u, 0.8f);
    m_pFont->RenderText(hud::Rect(this, 1009), szLeft, 0xFF000000u, 1.0f);
    m_pFont->EndRenderText();
    if (m_bVipHint) {
        hud::Icon(0, 48, hud::Rect(this, 4005));
    }
}

void CPrayPage::DrawLog()
{
    if (m_fLineHeight <= 0.0f || m_vLines.empty()) {
        return;
    }
    const RECTF rc = hud::Rect(this, 4001);
    const int nFirst = static_cast<int>(m_fOffset / m_fLineHeight);
    const int nLast = std::min(static_cast<int>(m_vLines.size()) - 1, nFirst + VisibleLines());
    vx::graphics::BeginClipRectRender(&rc, 107);
    m_pFont->BeginRenderText();
    for (int i = std::max(0, nFirst); i <= nLast; ++i) {
        const float y = m_fLineHeight * static_cast<float>(i) - m_fOffset;
        m_pFont->RenderText(0.0f, y, m_vLines[static_cast<size_t>(i)].c_str(), 0xFF000000u, kPrayLineScale);
    }
    m_pFont->EndRenderText();
    vx::graphics::EndClipRectRender();
}

void CPrayPage::Render()
{
    if (!IsVisible() || !m_pFont || !GetVipListTable() || !GetBlessAddonTable()) {
        return;
    }
    hud::Frame(0, m_wGroupBox, hud::Rect(this, 1000));
    for (unsigned int nID : {1006u, 1007u, 1008u, 1009u, 2000u, 4003u}) {
        hud::Frame(0, m_wStatic1, hud::Rect(this, nID));
    }
    vx::ui::Dialog::Render();
    DrawHeader();
    hud::Icon(13, 1, hud::Rect(this, 2001));
    hud::Icon(5, 15, hud::Rect(this, 2006));
    M_Utility::DrawIconNumber(hud::Rect(this, 2004), m_nNextMoney, false);
    DrawTexts();
    DrawButtons();
    if (m_nState == 1) {
        StepPraying();
    } else if (m_nState == 2) {
        StepResults();
    } else {
        ResetSpin();
    }
    StepLog();
    DrawLog();
}

// ---- Message-box answers ----

void PrayGoToBuyGold(void*) { OpenCShoppingMallPage(0, PrayPage()); }
void PrayShowVipPage(void*) { OpenVipPage(PrayPage()); }
void PrayCancelGoToBuyGold(void*) { PrayShowAgain(); }
void PrayCancelShowVipPage(void*) { PrayShowAgain(); }
void PrayNumNotEnough(void*) { PrayShowAgain(); }
