// The hired mercenary's portrait: records, drawing, the dying clock, the
// revive effects, the empty-slot hint and the paid revive.

#include "interface/hud/MercenaryNameBarPage.h"

#include <algorithm>

#include "game/GameServices.h"
#include "game/GameStateFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/PartnerSystemPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/MyTeamPage.h"
#include "km/km.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace {

using pages::Pages;

// Takes the pointer by reference to null it, so that a later call or the destructor does not
// release the same effect twice.
void DropEffect(vx::ui::ParticleSystemQuad*& p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

// A text centred in the rectangle with a black outline.
void CentredText(const RECTF& rc, const char* pszText, uint32_t dwColor, float fScale)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont || !pszText || *pszText == '\0') {
        return;
    }
    // Width and font size are scaled before centring: text 50 wide at scale 0.8 takes 40, so in a
    // rectangle 100 wide it starts 30 from the left.
    const float x = rc.left + (hud::Width(rc) - pFont->GetRichTextWidth(pszText) * fScale) / 2.0f;
    const float y = rc.top + (hud::Height(rc) - static_cast<float>(pFont->GetFontSize()) * fScale) / 2.0f;
    pFont->BeginRenderText();
    pFont->RenderTextShadowEx(x, y, pszText, dwColor, 0xFF000000u, 2.0f, fScale);
    pFont->EndRenderText();
}

}  // namespace

CMercenaryNameBarPage::~CMercenaryNameBarPage()
{
    DropEffect(m_pEffect[0]);
    DropEffect(m_pEffect[1]);
}

void CMercenaryNameBarPage::Open()
{
    ShowWindow(false);
}

void CMercenaryNameBarPage::Close()
{
    m_dwReliveTarget = 0;
    ShowWindow(false);
}

// Running effects and the hint's state are kept, so a hint that is already done does not come back
// after a reset.
void CMercenaryNameBarPage::Reset()
{
    m_mercenary[0] = tagMercenary();
    m_mercenary[1] = tagMercenary();
    m_dwReliveTarget = 0;
    m_nPressed = 0;
    m_bFingerUp = true;
}

void CMercenaryNameBarPage::SetMercenaryId(uint32_t dwID, uint32_t dwOcc, bool, bool, bool, uint32_t, uint32_t)
{
    if (!gm::GetCurrentScene()) {
        return;
    }
    tagMercenary& m = m_mercenary[0];
    // The whole record is replaced so that the new mercenary does not inherit the blink and revive
    // times of the one before.
    m = tagMercenary();
    m.dwID = dwID;
    m.dwOcc = dwOcc;
    hud::HeadOf(dwOcc, &m.nHeadSet, &m.nHeadIcon);
    Open();
}

int CMercenaryNameBarPage::GetIsMyMercenary(uint32_t dwID) const
{
    // The test against 0 is needed because an empty record also has id 0.
    return dwID != 0 && (dwID == m_mercenary[0].dwID || dwID == m_mercenary[1].dwID) ? 1 : 0;
}

int CMercenaryNameBarPage::ReliveCost(int nHireRelive)
{
    // Values other than 0 and 1, negative ones included, cost 8.
    return nHireRelive == 0 ? 2 : nHireRelive == 1 ? 4 : 8;
}

void CMercenaryNameBarPage::PlayReLiveSuccEffect(int nID)
{
    const uint32_t dwID = static_cast<uint32_t>(nID);
    const int nSlot = dwID == m_mercenary[0].dwID ? 0 : dwID == m_mercenary[1].dwID ? 1 : -1;
    if (nSlot < 0) {
        return;
    }
    vx::ui::ParticleSystemQuad*& p = m_pEffect[nSlot];
    if (!p) {
        p = vx::ui::ParticleSystemQuad::create("particles_effect/yanhua.plist");
        if (!p) {
            return;
        }
    }
    // An effect still running from an earlier revive is reused and starts over from the beginning.
    p->stopSystem();
    p->resetSystem();
    const RECTF rc = hud::Rect(this, nSlot == 0 ? 1000u : 2000u);
    p->setPosition(kmVec2{(rc.left + rc.right) * 0.5f, (rc.top + rc.bottom) * 0.5f});
    // Render draws the effect up to and including this time and drops it on the first frame after.
    // Started at 5000, it is last drawn at 8000.
    m_dwEffectEnd[nSlot] = vx::time::GetCurTime() + 3000;
}

// ---- Drawing ----

void CMercenaryNameBarPage::Render()
{
    if (!IsVisible() || gm::GetGameState() != E_FIGHTLOOP || gm::getTalkState() != 0) {
        return;
    }
    CScene* pScene = gm::GetCurrentScene();
    CInterface* pPages = Pages();
    CMyTeamPage* pTeam = pPages ? pPages->GetMyTeamPage() : nullptr;
    // The portrait is not kept while the player is in a team. Close hides the page, so later calls
    // return at the visibility test until something shows it again.
    if (!pScene || (pTeam && pTeam->IsMeInTeam(0) == 1)) {
        Close();
        return;
    }
    tagMercenary& m = m_mercenary[0];
    // DrawFirstSlot uses the result of FindMonsterById without a test, so an id the scene no
    // longer knows must be cleared before it runs.
    if (m.dwID != 0 && !pScene->FindMonsterById(m.dwID)) {
        m.dwID = 0;
    }
    if (!DrawFirstSlot(pScene)) {
        if (vx::ui::Window* p = GetControl(2001)) {
            if (p->IsVisible()) {
                p->ShowWindow(false);
            }
        }
    }
    // The order sets the layers: the slot first, then the dialog's own controls, then the revive
    // effects, and the hint on top.
    vx::ui::Dialog::Render();
    const uint32_t dwNow = vx::time::GetCurTime();
    for (int i = 0; i < 2; ++i) {
        if (!m_pEffect[i]) {
            continue;
        }
        if (dwNow <= m_dwEffectEnd[i]) {
            // The elapsed milliseconds are turned into seconds for the particle system.
            m_pEffect[i]->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
            m_pEffect[i]->draw();
        } else {
            DropEffect(m_pEffect[i]);
        }
    }
    DrawHint(pScene);
}

bool CMercenaryNameBarPage::DrawFirstSlot(CScene* pScene)
{
    tagMercenary& m = m_mercenary[0];
    const RECTF rcFrame = hud::Rect(this, 1000);
    hud::Icon(13, 7, rcFrame);
    const bool bPressed = SlotPressed(1);
    if (m.dwID == 0) {
        RECTF rc = hud::Grow(rcFrame, -5.0f, -10.0f);
        if (bPressed) {
            rc = hud::Grow(rc, 2.0f);
        }
        hud::Icon(5, 46, rc);
        return false;
    }
    CPlayer* pMercenary = pScene->FindMonsterById(m.dwID);
    const RECTF rcHead = hud::Rect(this, 1001);
    const uint32_t dwNow = vx::time::GetCurTime();
    const bool bDead = pMercenary->GetHP() == 0;
    const RECTF rcShown = bDead && bPressed ? hud::Grow(rcHead, 10.0f) : rcHead;
    m_bBlinkShown = false;
    if (!bDead) {
        CMsgBoxPage* pBox = Pages() ? Pages()->GetMsgBoxPage() : nullptr;
        // The mercenary has HP again, so a revive question still on screen has lost its point and
        // is closed.
        if (pBox && pBox->m_bRevive && pBox->IsVisible()) {
            pBox->Close();
        }
        hud::Portrait(m.nHeadSet, m.nHeadIcon, rcHead);
        m.dwBlinkEnd = 0;
        // 0 means that no dying clock runs; the next death finds it and starts a new one.
        m.dwReliveTime = 0;
    } else {
        hud::Portrait(m.nHeadSet, m.nHeadIcon, rcShown, 0x80FFFFFF);
        // True on the first frame that finds the mercenary dead. A death seen at 10000 blinks
        // until 12000 and revives at 25000.
        if (m.dwReliveTime == 0) {
            m.dwBlinkEnd = dwNow + 2000;
            m.dwReliveTime = dwNow + kReviveMs;
            m.dwBlinkStart = dwNow;
        }
        // The subtraction is signed and 64 bits wide because the time may already have passed; in
        // 32 unsigned bits it would wrap to a huge remainder.
        const float fLeft = static_cast<float>(static_cast<int64_t>(m.dwReliveTime) - static_cast<int64_t>(dwNow));
        // With 6000 ms left the ratio is 1 - 6000 / 15000 = 0.6, so the top 60 percent of the head
        // is shown in full colour over the dimmed one.
        m_fFillRatio = std::min(std::max(1.0f - fLeft / static_cast<float>(kReviveMs), 0.0f), 1.0f);
        RECTF rcClip = rcShown;
        rcClip.bottom = rcClip.top + m_fFillRatio * hud::Height(rcShown);
        // On the first dead frame the ratio is 0 and there is nothing to clip, so the bright copy
        // is left out.
        if (hud::Height(rcClip) > 0.0f) {
            vx::graphics::BeginClipRectRender(&rcClip, 76);
            hud::Portrait(m.nHeadSet, m.nHeadIcon, RECTF{0.0f, hud::Width(rcHead), 0.0f, hud::Height(rcHead)});
            vx::graphics::EndClipRectRender();
        }
        CentredText(rcShown, hud::Text(30462), 0xFF856F6D, bPressed ? 1.0f : 0.8f);
    }
    hud::HpGauge(hud::Rect(this, 1002), pMercenary->GetHP(), pMercenary->GetMaxHP());
    if (bDead) {
        if (dwNow < m.dwBlinkEnd) {
            // One blink is 300 ms on and 300 ms off. From 10000 the icon shows until 10299, is
            // hidden until 10599 and returns on the first frame from 10600.
            if (dwNow - m.dwBlinkStart >= 600) {
                m.dwBlinkStart = dwNow;
            }
            if (dwNow - m.dwBlinkStart < 300) {
                hud::Icon(0, 96, rcShown, 0x80FFFFFF);
                m_bBlinkShown = true;
            }
        }
        // dwReliveTime stays set until the HP is seen above 0, so the call repeats on each drawn
        // frame while the mercenary is still dead.
        if (dwNow >= m.dwReliveTime) {
            ReLiveMercenary(static_cast<int>(m.dwID));
        }
    }
    return true;
}

void CMercenaryNameBarPage::DrawHint(CScene* pScene)
{
    if (m_bHintDone) {
        return;
    }
    // A mercenary present in the scene ends the hint for good, even if it never played.
    if (m_mercenary[0].dwID != 0 && pScene->FindMonsterById(m_mercenary[0].dwID)) {
        m_bHintDone = true;
        return;
    }
    // The hint's clock starts on the first frame the empty slot shows.
    if (m_dwHintStart == 0) {
        // The lowest bit is set because 0 stands for a clock not started: a time of 0 is stored as
        // 1.
        m_dwHintStart = vx::time::GetCurTime() | 1u;
        m_hint = vx::ui::Manager::tagSequecenAnim();
        m_hint.dwAnimID = 45;
    } else {
        m_hint.dwCurTime += vx::time::GetTimeElapse();
    }
    const RECTF rc = hud::Rect(this, 1001);
    const float h = hud::Height(rc);
    // A head 70 high gives a scale of 90 / 90 = 1. In the position below, half of the added 20 and
    // the 10 taken off cancel out, leaving half the head's height.
    const float s = (h + 20.0f) / 90.0f;
    float iw = 0.0f, ih = 0.0f;
    hud::IconSize(7, 1, &iw, &ih);
    vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left + (h + 20.0f) / 2.0f - s * iw - 10.0f,
                                                     rc.top + (h + 20.0f) / 2.0f - s * ih - 10.0f, m_hint,
                                                     0xFFFFFFFF, s);
    if (m_hint.dwTimes >= 3) {
        m_bHintDone = true;
    }
}

// ---- Touches ----

bool CMercenaryNameBarPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // The dialog handles the touch first and its answer is returned unchanged; the pressed slot is
    // noted whatever that answer is.
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!IsVisible()) {
        return bResult;
    }
    const cc::CCPoint p = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 1000), p.x, p.y)) {
        m_nPressed = 1;
        m_bFingerUp = false;
    } else if (hud::Inside(hud::Rect(this, 2000), p.x, p.y)) {
        m_nPressed = 2;
        m_bFingerUp = false;
    }
    return bResult;
}

bool CMercenaryNameBarPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // Set before the dialog's answer is known, so the pressed look ends even for a touch the
    // dialog does not take. m_nPressed keeps its value, as SlotPressed asks for both.
    m_bFingerUp = true;
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!bResult) {
        return bResult;
    }
    const cc::CCPoint p = pTouch->getLocation();
    for (unsigned int nID : {1000u, 1002u, 1001u}) {
        if (hud::Inside(hud::Rect(this, nID), p.x, p.y)) {
            TouchOneMercenary();
            // The three rectangles may overlap; stopping at the first hit keeps one touch from
            // acting twice.
            break;
        }
    }
    return bResult;
}

void CMercenaryNameBarPage::TouchOneMercenary()
{
    CScene* pScene = gm::GetCurrentScene();
    CPlayer* pPlayer = gm::GetMainPlayer();
    if (!pScene || !pPlayer) {
        return;
    }
    PlayUiSoundEffect(3);
    tagMercenary& m = m_mercenary[0];
    CPlayer* pMercenary = m.dwID != 0 ? pScene->FindMonsterById(m.dwID) : nullptr;
    CInterface* pPages = Pages();
    if (!pMercenary) {
        m.dwID = 0;
        if (CPartnerSystemPage* pPartner = pPages ? pPages->GetPartnerSystemPage() : nullptr) {
            pPartner->Open(pScene->GetSceneID(), 0, 0, 2);
        }
        return;
    }
    if (pMercenary->GetHP() != 0) {
        return;
    }
    // The message box calls back with no parameter of ours, so the id is left in the page for
    // MercenaryNameBarRelive to pick up.
    m_dwReliveTarget = m.dwID;
    const int nCost = ReliveCost(pPlayer->GetVarInt("HIRE_RELIVE"));
    // Gold equal to the cost is enough. With HIRE_RELIVE at 1 the cost is 4, so 3 gold gives the
    // notice and no question.
    if (static_cast<int64_t>(pPlayer->GetGold()) < nCost) {
        gm::TNotify(30457, "#00ccff", nullptr, nullptr);
        return;
    }
    CMsgBoxPage* pBox = pPages ? pPages->GetMsgBoxPage() : nullptr;
    if (!pBox) {
        return;
    }
    char szText[256];
    vx::format::Format(szText, sizeof(szText), hud::Text(30454), nCost);
    pBox->Open(szText, EMSG_YESNO, &CMercenaryNameBarPage::MercenaryNameBarRelive, nullptr, 30136, 30137, 30140, false,
               false);
    // Marks the box as the revive question, which lets DrawFirstSlot close it if the mercenary
    // gets HP before the player answers.
    pBox->m_bRevive = true;
}

// Static, as the box takes a plain function. It looks the page up again when the answer comes and
// does nothing if the page or the player is gone.
void CMercenaryNameBarPage::MercenaryNameBarRelive(void*)
{
    CPlayer* pPlayer = gm::GetMainPlayer();
    CInterface* pPages = gm::GetInterface();
    CMercenaryNameBarPage* pPage = pPages ? pPages->GetMercenaryNameBarPage() : nullptr;
    if (pPlayer && pPage) {
        pPlayer->ReLiveMercenary(static_cast<int>(pPage->m_dwReliveTarget));
    }
}
