// Top-up success page.
//   Filling: InitData, AppendWrapped
//   Frame: Render, CountUp, DrawLevel, RenderInfo
//   Buttons and touches: HandleInput, TouchBegan, TouchMoved, TouchEnded

#include "interface/items/ChargeSuccessPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/hud/HudDraw.h"
#include "km/km.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Text;

// Shows the result of a top-up as an experience bar that counts up, a level number and a
// scrollable text. InitData sets the starting level, the experience and the amount to count, and
// has to succeed before the page is opened. Render then calls CountUp once a frame, which moves a
// part of the amount into the counter, raises the level at each threshold and starts the
// particles. The touch methods and Render share the scroll state. Close can hand the popup back to
// the dialog that OpenOver was given.
int NeedOf(int nLevel)
{
    const zConfigTable* pVip = GetVipListTable();
    return pVip ? static_cast<int>(pVip->cellToUInt32(static_cast<uint32_t>(nLevel), "vipvalue")) : 0;
}

const char* const kParticles[2] = {"particles_effect/shanshuo2.plist", "particles_effect/jingling_tiao1.plist"};
// Matched by index with the particle files: the first effect sits on the level plate, the second
// on the experience bar.
const unsigned int kParticleAnchor[2] = {1003, 1005};

}  // namespace

CChargeSuccessPage::~CChargeSuccessPage()
{
    ShowWindow(false);
    for (vx::ui::ParticleSystemQuad*& p : m_pParticle) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
}

bool CChargeSuccessPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    for (int i = 0; i < 2; ++i) {
        // A repeated Create keeps the systems it already has, so no pointer that the destructor
        // has to release is overwritten.
        if (!m_pParticle[i]) {
            m_pParticle[i] = vx::ui::ParticleSystemQuad::create(kParticles[i]);
        }
    }
    return true;
}

void CChargeSuccessPage::AppendWrapped(const char* pszText)
{
    // Splits at the width of the line template, control 3002. InitData clears the list once and
    // then calls this for up to three texts, so they follow each other as one block.
    m_pFont->SplitText(pszText, hud::Width(hud::Rect(this, 3002)), m_vLines, 1.0f);
}

// The arguments say where the count begins, while the text is built from the main player's own
// level and experience. All checks come before the first assignment, so a return of 0 leaves the
// former contents in place.
int CChargeSuccessPage::InitData(const char* pszText, int nVipLevel, int nVipExp, int nAmount)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (!pszText || !pMain || !GetVipListTable() || !m_pFont) {
        return 0;
    }
    m_nVipLevel = nVipLevel;
    m_nCounter = nVipExp;
    m_nAmountLeft = nAmount;
    m_vLines.clear();
    AppendWrapped(pszText);

    const int v = static_cast<int>(pMain->GetVipLevel());
    const int64_t e = pMain->GetPlayerProperty().vipexp;
    char sz[512];
    int nNext = kTopVipLevel;
    if (v < kTopVipLevel) {
        nNext = v + 1;
        // The rest to the next level never shows below zero: 1000 needed with 700 collected gives
        // 300, with 1200 collected it gives 0. The subtraction is done in 64 bits, so it cannot
        // overflow an int.
        const int64_t need = std::max<int64_t>(0, static_cast<int64_t>(NeedOf(nNext)) - e);
        FormatCut(sz, sizeof(sz), Text(180643), nAmount, static_cast<int>(need), nNext);
    } else {
        FormatCut(sz, sizeof(sz), Text(180644), nAmount);
    }
    AppendWrapped(sz);
    // The row is that of the next level, or of the top level once it is reached. A value of 0 or
    // less means there is no extra text.
    const int nDesc = GetVipListTable()->cellToInt32(static_cast<uint32_t>(nNext), "chargedesc");
    if (nDesc > 0) {
        AppendWrapped(Text(nDesc));
    }
    m_nLineCount = static_cast<int>(m_vLines.size());
    m_fLineHeight = hud::Height(hud::Rect(this, 3002));

    // Each frame moves at least 1 while anything is left to count.
    const float fStep = std::trunc(static_cast<float>(nAmount) * static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f);
    // The step is fixed here from the present frame time, for a count of about one second. An
    // amount of 500 at 16 ms gives 8 a frame and ends after 63 frames; 30 gives 0.48, which is cut
    // to 0 and raised to 1.
    m_fStep = std::max(1.0f, fStep);
    m_bLevelUp = false;
    m_bRunning[0] = m_bRunning[1] = false;
    m_nLevelUps = 0;
    m_scroll.Reset();
    m_nTouchID = -1;
    return 1;
}

void CChargeSuccessPage::Open()
{
    // Clears the dialog left from an earlier OpenOver, so that Close does not raise it.
    m_pUnder = nullptr;
    BeginPopup();
}

void CChargeSuccessPage::OpenOver(vx::ui::Dialog* pUnder)
{
    BeginPopup();
    m_pUnder = pUnder;
}

void CChargeSuccessPage::Close()
{
    // Has to be read before the page is hidden. The dialog beneath gets the popup back only if
    // this page was still in front, so a page opened in the meantime is not pushed away.
    const bool bFront = vx::ui::Manager::GetInstance()->GetPopUpDialog() == this;
    ShowWindow(false);
    vx::ui::Dialog* pUnder = m_pUnder;
    m_pUnder = nullptr;
    if (bFront && pUnder && pUnder->IsVisible()) {
        pUnder->BeginPopup();
    }
}

int CChargeSuccessPage::VisibleLines() const
{
    // Whole lines only: an area of 150 with lines of 40 gives 3. Before InitData the height may be
    // 0, and the count is then 0 instead of a division by zero.
    return m_fLineHeight > 0.0f
               ? static_cast<int>(hud::Height(hud::Rect(const_cast<CChargeSuccessPage*>(this), 3001)) / m_fLineHeight)
               : 0;
}

// Hands out the figures for this frame first and counts afterwards, so the bar shows the state
// before the step. The counter is not reset at a new level; it runs on against the next threshold.
// From 90 with a step of 8 and a threshold of 100 it goes to 98, then to 106, and the level rises
// there.
void CChargeSuccessPage::CountUp(int* pShown, int* pNeed)
{
    // A level a script set past the top stays at the top (no overflow at the int's end).
    const int nNext = m_nVipLevel >= kTopVipLevel ? kTopVipLevel : m_nVipLevel + 1;
    const int nNeed = NeedOf(nNext);
    *pNeed = nNeed;
    *pShown = nNext == kTopVipLevel ? std::min(m_nCounter, nNeed) : m_nCounter;
    if (m_nAmountLeft < 1) {
        return;
    }
    const int nStep = static_cast<int>(m_fStep);
    // The last part is taken whole, so the sum of all steps is exactly the amount: 50 in steps of
    // 8 is six steps and a rest of 2.
    if (m_nAmountLeft <= nStep) {
        m_nCounter += m_nAmountLeft;
        m_nAmountLeft = 0;
    } else {
        m_nCounter += nStep;
        m_nAmountLeft -= nStep;
    }
    if (m_nCounter >= nNeed) {
        // At the top level the counter may run past the threshold, but no further level is given
        // and the shown figure is capped.
        if (m_nVipLevel <= kTopVipLevel - 1) {
            m_bLevelUp = true;
            for (int i = 0; i < 2; ++i) {
                if (vx::ui::ParticleSystemQuad* p = m_pParticle[i]) {
                    const RECTF rc = hud::Rect(this, kParticleAnchor[i]);
                    // The effect starts afresh at every level gained, placed in the middle of its
                    // control.
                    p->resetSystem();
                    p->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
                }
                m_bRunning[i] = true;
            }
            ++m_nVipLevel;
            ++m_nLevelUps;
        } else {
            m_nVipLevel = kTopVipLevel;
        }
    }
}

void CChargeSuccessPage::DrawLevel(const RECTF& rc)
{
    // Label and digits are centred as one group. Digits are drawn at 0.64 of their size but set
    // 0.512 apart, so they overlap by a fifth, and the first one reaches 5 into the label. With a
    // label of 60, digits of 50 and level 12 the group is 60 + 51.2 - 5 = 106.2 wide.
    float fLabelW = 0.0f, fLabelH = 0.0f, fDigitW = 0.0f, fDigitH = 0.0f;
    hud::IconSize(4, 5, &fLabelW, &fLabelH);
    hud::IconSize(1, 0, &fDigitW, &fDigitH);
    char sz[16];
    const int nDigits = std::snprintf(sz, sizeof(sz), "%d", m_nVipLevel);
    const float fGroup = fLabelW + 0.512f * fDigitW * static_cast<float>(nDigits) - 5.0f;
    const float x0 = rc.left + (hud::Width(rc) - fGroup) / 2.0f;
    const float fMidY = (rc.top + rc.bottom) / 2.0f;
    hud::IconAt(4, 5, x0, fMidY - fLabelH / 2.0f);
    float x = x0 + fLabelW - 5.0f;
    for (int i = 0; i < nDigits; ++i) {
        // The digit is the icon number itself. A minus sign has no such icon, so the level must
        // not be negative.
        const unsigned int nDigit = static_cast<unsigned int>(sz[i] - '0');
        const float y = fMidY - 0.64f * fDigitH / 2.0f;
        hud::Icon(1, nDigit, RECTF{x, x + 0.64f * fDigitW, y, y + 0.64f * fDigitH});
        x += 0.512f * fDigitW;
    }
}

void CChargeSuccessPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    DrawBackGround();
    // The panel picture and the title plate lie under the buttons.
    const RECTF title = hud::Rect(this, 1002);
    hud::Icon(10, 1, hud::Rect(this, 1001));
    hud::Icon(115, 18, title);
    DrawControl();
    DrawForeground();
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    const char* pszTitle = Text(180642);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(title.left + (hud::Width(title) - 1.3f * m_pFont->GetWidthFromString(pszTitle)) / 2.0f,
                        title.top + (hud::Height(title) - 1.3f * fs) / 2.0f, pszTitle, 0xFF000000u, 1.5f);
    m_pFont->EndRenderText();
    const RECTF level = hud::Rect(this, 1003);
    hud::Icon(4, 2, level);
    DrawLevel(level);
    hud::Icon(3, 12, hud::Rect(this, 1004));

    int nShown = 0, nNeed = 0;
    // The count advances here, once per drawn frame, and stands still while the page is hidden.
    CountUp(&nShown, &nNeed);
    const RECTF bar = hud::Rect(this, 1005);
    // A threshold of 0, which NeedOf also gives without its table, shows a full bar and avoids the
    // division. Otherwise 50 of 200 fills a quarter.
    const float f = nNeed == 0 ? 1.0f : std::clamp(static_cast<float>(nShown) / static_cast<float>(nNeed), 0.0f, 1.0f);
    if (f > 0.0f) {
        hud::Icon(0, 127, RECTF{bar.left, bar.left + hud::Width(bar) * f, bar.top, bar.bottom});
    }
    char sz[64];
    std::snprintf(sz, sizeof(sz), "%d/%d", nShown, nNeed);
    m_pFont->BeginRenderText();
    m_pFont->RenderText(bar.left + (hud::Width(bar) - 0.9f * m_pFont->GetWidthFromString(sz)) / 2.0f,
                        bar.top + (hud::Height(bar) - fs) / 2.0f, sz, 0xFFD8CAB4u, 0xFF000000u, 1.0f, 0.9f);
    m_pFont->EndRenderText();

    if (m_scroll.nFrames > 0) {
        m_scroll.Advance();
    }
    if (m_nLineCount > VisibleLines()) {
        // Ten lines with three visible give a limit of eight line heights. When the text fits
        // there is nothing to limit, because TouchBegan refuses to start a drag then.
        m_scroll.Clamp(m_fLineHeight * static_cast<float>(m_nLineCount - VisibleLines() + 1));
    }
    if (m_fLineHeight > 0.0f) {
        const RECTF area = hud::Rect(this, 3001);
        vx::graphics::BeginClipRectRender(&area, 9);
        RenderInfo(static_cast<int>(m_scroll.fOffset / m_fLineHeight));
        vx::graphics::EndClipRectRender();
    }
    // The frame time is in milliseconds and the particles are advanced in seconds.
    const float dt = static_cast<float>(vx::time::GetTimeElapse()) * 0.001f;
    for (int i = 0; i < 2; ++i) {
        // The flag is set by the first level gained, so a top-up without one draws no effect.
        if (m_bRunning[i] && m_pParticle[i]) {
            m_pParticle[i]->update(dt);
            m_pParticle[i]->draw();
        }
    }
}

void CChargeSuccessPage::RenderInfo(int nFirst)
{
    const RECTF area = hud::Rect(this, 3001);
    const RECTF tpl = hud::Rect(this, 3002);
    const int nVisible = VisibleLines();
    m_pFont->BeginRenderText();
    // One line more than fits is drawn, since a scroll between two lines shows parts of both; the
    // clip area cuts the rest. The lower bound keeps a negative offset from reaching before the
    // list.
    for (int i = std::max(0, nFirst); i < m_nLineCount && i <= nFirst + nVisible; ++i) {
        // With lines of 40 and an offset of 80 the first line is 2, and its shift cancels out to
        // 0, so it stands exactly at the template's place relative to the clip area.
        const float y = tpl.top + m_scroll.fOffset - m_fLineHeight * static_cast<float>(i) - area.top;
        m_pFont->RenderTextEx(tpl.left - area.left, y, m_vLines[static_cast<size_t>(i)].c_str(), 0xFF000000u, 1.0f);
    }
    m_pFont->EndRenderText();
}

void CChargeSuccessPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    auto clicked = [this](unsigned int nID) {
        // A control that is missing or is no button counts as not clicked.
        auto* p = dynamic_cast<vx::ui::Button*>(GetControl(nID));
        return p && p->TestClick();
    };
    if (clicked(1006)) {
        PlayUiSoundEffect(2);
        Close();
    } else if (clicked(2000)) {
        PlayUiSoundEffect(2);
        // The new page is opened before this one closes. If it has taken the popup, Close sees
        // that and does not raise the dialog beneath over it.
        OpenVipPage(nullptr);
        Close();
    } else if (clicked(2001)) {
        PlayUiSoundEffect(2);
        OpenCShoppingMallPage(0, nullptr);
        Close();
    }
}

bool CChargeSuccessPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    // Text that fits is not scrollable, and a second finger is ignored while the first one holds
    // the scroll.
    if (!pTouch || m_nLineCount <= VisibleLines() || m_nTouchID != -1) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 3001), pt.x, pt.y)) {
        m_nTouchID = pTouch->getID();
        m_scroll.Begin(pt.x, pt.y);
    }
    return bResult;
}

bool CChargeSuccessPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch && pTouch->getID() == m_nTouchID && m_scroll.bDrag) {
        const cc::CCPoint pt = pTouch->getLocation();
        m_scroll.Move(pt.x, pt.y);
    }
    return bResult;
}

bool CChargeSuccessPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch || pTouch->getID() != m_nTouchID) {
        return bResult;
    }
    m_nTouchID = -1;
    const cc::CCPoint pt = pTouch->getLocation();
    // The release is passed on only after a clear movement, more than 120 sideways or 49 up or
    // down from the start. A shorter one leaves the text where the finger left it.
    if (std::fabs(pt.x - m_scroll.fStartX) > 120.0f || std::fabs(pt.y - m_scroll.fStartY) > 49.0f) {
        m_scroll.Release();
    }
    m_scroll.bDrag = false;
    return bResult;
}
