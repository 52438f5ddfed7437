// The fight HUD's overlays: goods pick-ups, the GO prompt, the combo counter,
// the boss tip, the charge bar, the potion button's drawing with its heal
// number and guides, the off-screen enemy arrows and the auto-fight button.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MainScenePage.h"
#include "platform/CCClock.h"
#include "scene/maincamera.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"

namespace {

CPlayer* MainPlayer()
{
    return gm::GetMainPlayer();
}

// Whole seconds for the GO prompt's lifetime; its blinking runs on the millisecond clock instead.
int64_t WallSeconds()
{
    return cc::clock::NowMicros() / 1000000;
}

vx::ui::TypeFont* Font()
{
    return vx::ui::Manager::GetInstance()->GetTypeFont(0);
}

// A nearly level direction takes the sign of dx, which also avoids 0 / 0 when both differences are
// zero. The clamp keeps rounding from handing acos a value outside -1 to 1, which would give NaN.
float Cosine(float dx, float dy)
{
    float c;
    if (dy > 0.01f || dy < -0.01f) {
        c = dx / std::sqrt(dx * dx + dy * dy);
    } else {
        c = dx < 0.0f ? -1.0f : 1.0f;
    }
    return std::min(1.0f, std::max(-1.0f, c));
}

// Direction in radians from 0 to about 6.28. acos covers just the upper half turn, so a negative
// dy is mirrored: (0, -1) gives 1.57 and becomes 4.71.
float Angle(float dx, float dy)
{
    float a = std::acos(Cosine(dx, dy));
    if (dy < 0.0f) {
        a = 6.28f - a;
    }
    return a;
}

}  // namespace

// ---- Goods pick-up ----

void CMainScenePage::GetGoods(int nIconID, int nImageSetID)
{
    // Queues one animation for each pick-up, so several can overlap. RenderGoods moves the entry
    // on and removes it once it has faded.
    m_nLastPickIcon = nIconID;
    m_nLastPickImageSet = nImageSetID;
    ++m_nPickUpCount;
    tagPickUp p;
    p.nIcon = nIconID;
    p.nImageSet = nImageSetID;
    p.dwStart = vx::time::GetCurTime();
    m_listGoods.push_back(p);
}

void CMainScenePage::RenderGoods()
{
    const RECTF rc = hud::Rect(this, 9000);
    const uint32_t dwNow = vx::time::GetCurTime();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Erasing invalidates the iterator, hence the break: one faded entry goes per frame, and
    // others wait at alpha 0, where they cannot be seen.
    for (auto it = m_listGoods.begin(); it != m_listGoods.end(); ++it) {
        if (it->nAlpha < 1) {
            m_listGoods.erase(it);
            break;
        }
    }
    for (tagPickUp& p : m_listGoods) {
        const uint32_t dwColor = (static_cast<uint32_t>(p.nAlpha) << 24) | 0xFFFFFF;
        // Moving the corner by nSize while the side grows by twice that keeps the centre still as
        // the icon shrinks. With nSize 60 the side is 220 and starts at left - 60; at 0 it is 100
        // and starts at left, so the middle is left + 50 both times.
        const float x = rc.left - static_cast<float>(p.nSize);
        const float y = rc.top + static_cast<float>(p.nRise) - static_cast<float>(p.nSize);
        const float fAngle = static_cast<float>(p.nAngle);
        pUI->DrawIconBegin(0, false);
        const float fGlow = 105.0f + 2.0f * static_cast<float>(p.nSize);
        pUI->DrawIconRotation(x, y, fGlow, fGlow, dwColor, 83, fAngle);
        pUI->DrawIconEnd();
        // The glow comes from image set 0 and the goods icon from its own set, so each needs its
        // own begin and end pair.
        pUI->DrawIconBegin(static_cast<unsigned int>(p.nImageSet), false);
        const float fSide = 100.0f + 2.0f * static_cast<float>(p.nSize);
        pUI->DrawIconRotation(x, y, fSide, fSide, dwColor, static_cast<unsigned int>(p.nIcon), fAngle);
        pUI->DrawIconEnd();
        // After 1.5 s the icon fades by 8 and shifts by 6 per frame; an alpha of 255 takes 32
        // frames to reach 0. The shrinking and turning below run from the first frame and stop at
        // 0.
        if (dwNow - p.dwStart >= 1501) {
            p.nAlpha = std::max(0, p.nAlpha - 8);
            p.nRise += 6;
        }
        p.nSize = std::max(0, p.nSize - 6);
        p.nAngle = std::max(0, p.nAngle - 20);
    }
}

// ---- GO prompt ----

void CMainScenePage::ShowGo(int nSeconds)
{
    // Restarts the prompt even if one is running. The icon starts dark, and the first toggle comes
    // 301 ms later.
    m_nShowGo = nSeconds;
    m_nGoStart = WallSeconds();
    m_bGoLit = false;
    m_dwGoNextToggle = vx::time::GetCurTime();
    m_nGoFlashes = 0;
}

// A start of 0 means the prompt was never shown. Whole seconds make the end coarse: ShowGo(3)
// called at 10.9 s stores 10 and ends at 13.0, after 2.1 s.
int CMainScenePage::InShowGoState() const
{
    return m_nGoStart != 0 && WallSeconds() - m_nGoStart < m_nShowGo ? 1 : 0;
}

void CMainScenePage::RenderGoGoGo()
{
    vx::ui::Window* pArrow = GetControl(2001);
    if (!InShowGoState()) {
        if (pArrow) {
            pArrow->ShowWindow(false);
        }
        return;
    }
    if (pArrow) {
        pArrow->ShowWindow(m_bGoLit);
        if (m_bGoLit) {
            hud::Icon(1, 11, hud::Rect(pArrow));
        }
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // m_dwGoNextToggle holds the last toggle, or a moment still to come during the long pause. The
    // first test must stay in front, because the unsigned subtraction would wrap to a huge value
    // for a future time.
    if (dwNow < m_dwGoNextToggle || dwNow - m_dwGoNextToggle < 301) {
        return;
    }
    m_dwGoNextToggle = dwNow;
    m_bGoLit = !m_bGoLit;
    if (m_bGoLit) {
        // After three lit phases the fourth is cancelled and the count starts over. The stamp lies
        // 1600 ms ahead and the 301 ms test still applies after it, so the icon stays dark for at
        // least 1901 ms more.
        if (m_nGoFlashes == 3) {
            m_bGoLit = false;
            m_nGoFlashes = 0;
            m_dwGoNextToggle = dwNow + 1600;
        } else {
            ++m_nGoFlashes;
        }
    }
}

// ---- Combo counter and boss tip ----

void CMainScenePage::RenderBattleNum()
{
    CPlayer* pPlayer = MainPlayer();
    if (!pPlayer || pPlayer->GetBatterNumber() < 1) {
        return;
    }
    const float t = static_cast<float>(vx::time::GetCurTime() - pPlayer->GetLastIncreaseBatterNumTime()) / 1000.0f;
    // The label swells from 1.0 to almost 1.9 in the first half second after a hit, then holds
    // 1.3. The digits are not scaled.
    const float s = t < 0.5f ? 1.0f + 2.4f * t - 1.2f * t * t : 1.3f;
    const RECTF rc = hud::Rect(this, 2000);
    const float L = static_cast<float>(static_cast<int>(rc.left));
    const float T = static_cast<float>(static_cast<int>(rc.top));
    const float W = static_cast<float>(static_cast<int>(hud::Width(rc)));
    const float H = static_cast<float>(static_cast<int>(hud::Height(rc)));
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(1, false);
    // Half of the added size is taken off the position, so the label grows around its centre: a
    // width of 100 at 1.3 starts 15 further left and is 130 wide.
    pUI->DrawIcon(L - (W * s - W) / 2.0f, T - (H * s - H) / 2.0f, W * s, H * s, 0xFFFFFFFF, 10);
    float x = static_cast<float>(static_cast<int>(L - H / 2.0f));
    // Digits come out last first, so x moves left. For 125 the 5 is drawn at x, the 2 at x - 0.8H
    // and the 1 at x - 1.6H; the icon number is the digit itself.
    for (int n = pPlayer->GetBatterNumber(); n > 0; n /= 10) {
        pUI->DrawIcon(x, T, H, H, 0xFFFFFFFF, static_cast<unsigned int>(n % 10));
        x -= 0.8f * H;
    }
    pUI->DrawIconEnd();
}

void CMainScenePage::ShowBossTip(int nMillis)
{
    m_nBossTip = nMillis;
    m_bBossTip = true;
    m_dwBossTipDuration = static_cast<uint32_t>(nMillis);
    m_dwBossTipStart = vx::time::GetCurTime();
}

// The expiry test follows the drawing, so a tip is drawn at least once, however short its
// duration.
void CMainScenePage::RenderBossTip()
{
    if (!m_bBossTip) {
        return;
    }
    const RECTF rc = hud::Rect(this, 9004);
    m_bossTipAnim.dwCurTime += vx::time::GetTimeElapse();
    vx::ui::Manager::GetInstance()->DrawSequenceAnim((rc.left + rc.right) * 0.5f, (rc.top + rc.bottom) * 0.5f,
                                                     m_bossTipAnim, 0xFFFFFFFF, 2.0f);
    if (vx::time::GetCurTime() - m_dwBossTipStart > m_dwBossTipDuration) {
        m_bBossTip = false;
    }
}

// ---- Charge bar ----

void CMainScenePage::BeginXuli(int nMillis)
{
    // A negative length is raised to 0, since the cast would turn it into a span of weeks.
    // Clearing the fired flags lets the three bursts play again and stops RenderXuliParticles from
    // drawing the old ones.
    m_bXuli = true;
    m_dwXuliLength = static_cast<uint32_t>(std::max(nMillis, 0));
    m_dwXuliElapsed = 0;
    for (bool& b : m_bXuliFired) {
        b = false;
    }
}

// Hides the bar but leaves the fired flags alone, so bursts already started play on.
void CMainScenePage::EndXuli()
{
    m_bXuli = false;
}

void CMainScenePage::RenderXuli()
{
    if (!m_bXuli) {
        return;
    }
    const uint32_t dwElapse = vx::time::GetTimeElapse();
    // The bar ends without a last drawing once this frame would pass its length. A burst whose
    // threshold was not reached in an earlier frame is then left out.
    if (m_dwXuliElapsed + dwElapse > m_dwXuliLength) {
        m_bXuli = false;
        m_dwXuliElapsed = 0;
        return;
    }
    m_dwXuliElapsed += dwElapse;
    // With a length of 0 this line is reached only when no time has passed; the 1.0 avoids
    // dividing by zero.
    const float f = m_dwXuliLength ? static_cast<float>(m_dwXuliElapsed) / static_cast<float>(m_dwXuliLength) : 1.0f;
    const RECTF rc = hud::Rect(this, 9003);
    const float yMid = (rc.top + rc.bottom) * 0.5f;
    const float w = hud::Width(rc);
    // Marks the burst as fired even without a particle system, so its threshold is handled once
    // per charge. The position is set before the restart so that new particles begin at the right
    // spot.
    auto fire = [&](int i, float x, float y) {
        if (m_pXuli[i]) {
            m_pXuli[i]->setPosition(kmVec2{x, y});
            m_pXuli[i]->resetSystem();
        }
        m_bXuliFired[i] = true;
    };
    // The three thresholds are separate tests, not a chain: a slow frame that jumps from 0.30 to
    // 0.97 fires all of them together.
    if (f > 0.33f && !m_bXuliFired[0]) {
        fire(0, rc.left + w / 6.0f, yMid);
    }
    if (f > 0.66f && !m_bXuliFired[1]) {
        fire(1, rc.left + w / 3.0f, yMid);
    }
    if (f >= 0.95f) {
        hud::Icon(8, 4, rc);
        if (!m_bXuliFired[2]) {
            fire(2, (rc.left + rc.right) * 0.5f, yMid);
        }
    } else {
        hud::Icon(8, 2, rc);
    }
    RECTF part;
    part.left = 0.0f;
    part.top = 0.0f;
    // The cut is measured at half size because the icon is drawn at scale 2. On a bar 200 wide at
    // f = 0.5 the cut is 50 and covers 100 on screen.
    part.right = f * w / 2.0f;
    part.bottom = hud::Height(rc) / 2.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    pUI->DrawIconBegin(8, false);
    pUI->DrawIcon(rc.left, rc.top, part, 2.0f, 0xFFFFFFFF, 1);
    pUI->DrawIconEnd();
}

// Does not look at m_bXuli, so the bursts outlive the bar. Particle time is in seconds, hence the
// factor 0.001.
void CMainScenePage::RenderXuliParticles()
{
    const float dt = static_cast<float>(vx::time::GetTimeElapse()) * 0.001f;
    for (int i = 0; i < 3; ++i) {
        if (m_bXuliFired[i] && m_pXuli[i]) {
            m_pXuli[i]->update(dt);
            m_pXuli[i]->draw();
        }
    }
}

// ---- Potion ----

bool CMainScenePage::PotionHidden(int nSceneID)
{
    // True means that RenderPotion hides the button and skips the rest, including the heal number.
    // RenderPotion passes -1 when there is no scene.
    GameManager* pManager = GameManager::GetInstance();
    if (pManager->GetGameState() == E_JINGJICHANG) {
        return true;
    }
    CInterface* pPages = pManager->GetInterface();
    if (CExerciseBrowsePage* pBrowse = pPages ? pPages->GetExercisBrowsePage() : nullptr) {
        if (pBrowse->IsMeInActivityScene(2, nSceneID)) {
            return true;
        }
    }
    // The overlay does not keep the trial stage yet: stage 0 hides nothing.
    const int nStage = 0;
    return (nSceneID == 968 && nStage == 2) || (nSceneID == 972 && nStage == 4) || (nSceneID == 978 && nStage == 3);
}

void CMainScenePage::RenderPotion()
{
    CPlayer* pPlayer = MainPlayer();
    vx::ui::Window* pButton = GetControl(8005);
    CScene* pScene = gm::GetCurrentScene();
    if (!pButton || PotionHidden(pScene ? pScene->GetSceneID() : -1)) {
        if (pButton) {
            pButton->ShowWindow(false);
        }
        return;
    }
    vx::ui::Window* pCaption = GetControl(9001);
    if (pPlayer->GetVarInt("function_addhp_addmp") < 1) {
        pButton->ShowWindow(false);
        // The caption is a control of its own and would keep its old text beside the hidden
        // button.
        hud::SetText(pCaption, "");
        return;
    }
    pButton->ShowWindow(true);
    const RECTF rc = hud::Rect(pButton);
    const float h = hud::Height(rc);
    const uint32_t dwNow = vx::time::GetCurTime();
    zConfigTable* pVip = GetVipListTable();
    // Without the VIP table the limit is 0, so no use is left and the button takes the exhausted
    // branch below.
    const int nMax = pVip ? pVip->cellToInt32(pPlayer->GetVipLevel(), "recovernum") : 0;
    const bool bLeft = pPlayer->GetVarInt("DW_COPYROMM_RECOVER_NUM") < nMax;
    vx::ui::TypeFont* pFont = Font();
    if (bLeft) {
        float g = 0.0f;
        if (m_bAddHPPressed) {
            // Braced RECTF values go left, right, top, bottom, not left, top, right, bottom.
            hud::Icon(5, 17, RECTF{rc.left - 25.646f, rc.left - 25.646f + h + 40.0f, rc.top - 25.646f,
                                   rc.top - 25.646f + h + 51.292f});
            g = 20.0f;
        }
        const RECTF rcIcon = hud::Grow(rc, g);
        hud::Icon(1, 32, rcIcon);
        if (!m_bAddHPEnable) {
            float q = 0.0f;
            // This test comes first so that the subtraction below cannot wrap. The frame that
            // finds the lock over enables the button and arms the ready flash.
            if (dwNow >= m_dwAddHPLockEnd) {
                m_bAddHPEnable = true;
                m_bReadyFlash = true;
            } else {
                // Share of the 12 s lock still to run: 3000 ms left gives 0.25, so the overlay
                // covers the top quarter of the icon and its lower edge climbs as time passes.
                q = static_cast<float>(m_dwAddHPLockEnd - dwNow) / 12000.0f;
            }
            if (q > 0.0f) {
                RECTF clip = rcIcon;
                clip.bottom = clip.top + q * (h + 2.0f * g);
                vx::graphics::BeginClipRectRender(&clip, 72);
                // The overlay keeps the full icon size and lets the clip cut it, so it is not
                // squeezed. Its rectangle starts at 0, 0 because positions here are relative to
                // the clip.
                hud::Icon(1, 32, RECTF{0.0f, hud::Width(rcIcon), 0.0f, hud::Height(rcIcon)}, 0xFFFFFFFF, true);
                vx::graphics::EndClipRectRender();
            }
        }
        if (pFont && pCaption) {
            const RECTF rcText = hud::Rect(pCaption);
            const float fScale = pCaption->GetTextScale();
            const int nPrice = pPlayer->GetVarInt("COPYROMM_MONEY_RECOVER");
            pFont->BeginRenderText();
            // Three captions: a fixed text when the price is 0, the number of "yaoping" goods when
            // the player has some, otherwise the price in its own colour.
            if (nPrice == 0) {
                pFont->RenderText(rcText, hud::Text(180416), 0xFFFFFFFF, 0xFF000000, 1.0f, fScale);
            } else if (pPlayer->IsHaveGoodsByOriname("yaoping")) {
                std::snprintf(m_szPotion, sizeof(m_szPotion), "%d", pPlayer->IsHaveGoodsByOriname("yaoping"));
                pFont->RenderText(rcText, m_szPotion, 0xFFFFFFFF, 0xFF000000, 1.0f, fScale);
            } else {
                std::snprintf(m_szPotion, sizeof(m_szPotion), "%d", nPrice);
                pFont->RenderText(rcText, m_szPotion, 0xFF00CCFF, 0xFF000000, 1.0f, fScale);
            }
            pFont->EndRenderText();
            // Drawn after EndRenderText to keep the icon out of the text batch; it appears in the
            // case where the price is shown.
            if (nPrice != 0 && !pPlayer->IsHaveGoodsByOriname("yaoping")) {
                hud::Icon(0, 29, hud::Rect(this, 9002));
            }
        }
    } else {
        // With no uses left the lock still runs out, but no ready flash is armed.
        if (dwNow >= m_dwAddHPLockEnd) {
            m_bAddHPEnable = true;
        }
        hud::Icon(1, 32, rc, 0xFFFFFFFF, true);
        if (pFont) {
            const float fSize = static_cast<float>(pFont->GetFontSize()) * 0.8f;
            pFont->BeginRenderText();
            pFont->RenderText(rc.left, rc.top + (h + fSize) * 0.5f, hud::Text(180519), 0x80F3CE9F, 0.8f);
            pFont->EndRenderText();
        }
    }
    float fIconW = 0.0f, fIconH = 0.0f;
    const bool bFlashIcon = hud::IconSize(7, 1, &fIconW, &fIconH);
    const float fScale = h / 90.0f;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    if (m_bReadyFlash) {
        if (bFlashIcon) {
            pUI->DrawSequenceAnim((rc.left + rc.right) * 0.5f - fIconW * fScale * 0.5f,
                                  (rc.top + rc.bottom) * 0.5f - fIconH * fScale * 0.5f, m_readyFlashAnim, 0xFFFFFFFF,
                                  fScale);
        }
        m_bReadyFlash = false;
        m_readyFlashAnim.dwCurTime = m_readyFlashAnim.dwTimes = 0;
    }
    // Called after the early returns, so a running heal number stands still while the button is
    // hidden and goes on when it returns.
    RenderHealNumber(rc);
    const uint32_t dwHP = pPlayer->GetHP();
    const uint32_t dwMaxHP = pPlayer->GetFinalHP();
    // The two hints have different limits. With 1000 maximum HP the animation plays from 300 down
    // if the button is ready; the guide needs less than 200, a living player and a use left, but
    // ignores the lock.
    if (m_bAddHPEnable && static_cast<float>(dwHP) <= 0.3f * static_cast<float>(dwMaxHP) &&
        m_lowHPAnim.dwAnimID == 45) {
        m_lowHPAnim.dwCurTime += vx::time::GetTimeElapse();
        pUI->DrawSequenceAnim((rc.left + rc.right) * 0.5f - fIconW * fScale * 0.5f,
                              (rc.top + rc.bottom) * 0.5f - fIconH * fScale * 0.5f, m_lowHPAnim, 0xFFFFFFFF, fScale);
    }
    if (dwHP != 0 && bLeft && static_cast<float>(dwHP) < 0.2f * static_cast<float>(dwMaxHP)) {
        RenderBuyHpGuide(30668);
    }
}

void CMainScenePage::RenderHealNumber(const RECTF& rcButton)
{
    if (!m_bShowAddHP) {
        return;
    }
    const float dt = static_cast<float>(vx::time::GetTimeElapse()) / 1000.0f;
    // The effect ends after 1.5 s and puts its state back here, ready for the next heal.
    if (m_fHealSeconds + dt > 1.5f) {
        m_bShowAddHP = false;
        m_fHealRise = 0.0f;
        m_nHealAlpha = 255;
        m_fHealSeconds = 0.0f;
        return;
    }
    // The step is cut to a whole number: a 16 ms frame gives 2.72, so 2. At that rate the alpha is
    // still 69 on the last of 93 frames. The rise below is per frame and does not follow the
    // clock.
    m_nHealAlpha = std::max(0, m_nHealAlpha - static_cast<int>(dt / 1.5f * 255.0f));
    m_fHealRise += 1.5f;
    m_fHealSeconds += dt;
    vx::ui::TypeFont* pFont = Font();
    // Tested after the timer has moved, so an effect with nothing to draw still expires.
    if (m_nAddHPNum <= 0 || !pFont) {
        return;
    }
    std::snprintf(m_szHeal, sizeof(m_szHeal), "HP+%d", m_nAddHPNum);
    const float x = rcButton.left - 60.0f;
    const float y = rcButton.bottom + 40.0f;
    RECTF rc;
    rc.left = x;
    rc.right = x + pFont->GetWidthFromString(m_szHeal);
    rc.top = y + m_fHealRise + 50.0f;
    rc.bottom = rc.top + static_cast<float>(pFont->GetFontSize());
    const uint32_t a = static_cast<uint32_t>(m_nHealAlpha) << 24;
    pFont->BeginRenderText();
    // Every colour carries the same alpha, so fill and outline fade together; the bare a is black
    // with that alpha.
    pFont->RenderText(rc, m_szHeal, a | 0xE64528, a | 0xE64528, a | 0xFFAB94, a | 0xFFAB94, a, 1.0f, 2.1f);
    pFont->EndRenderText();
}

void CMainScenePage::RenderBuyHpGuide(int nTextID)
{
    vx::ui::TypeFont* pFont = Font();
    if (!pFont) {
        return;
    }
    RECTF rc = hud::Rect(this, 8005);
    rc.right -= 20.0f;
    rc.bottom -= 20.0f;
    // Up by 8 for the first half of each 800 ms. Arrow and text box both add this value and so
    // move as one.
    const float fBounce = vx::time::GetCurTime() % 800 < 400 ? -8.0f : 0.0f;
    float fIconW = 0.0f, fIconH = 0.0f;
    hud::IconSize(0, 77, &fIconW, &fIconH);
    hud::IconAt(0, 77, (rc.left + rc.right) * 0.5f - fIconH * 0.5f, rc.bottom + fBounce);
    const char* pszText = hud::Text(nTextID);
    // With no text the arrow stands alone.
    if (!*pszText) {
        return;
    }
    // The width leaves 40 on either side of the text and the height 10 above and below, matching
    // the offsets given to RenderTextEx. The factor 1.2 must equal the text scale there.
    const float w = pFont->GetWidthFromString(pszText) * 1.2f + 80.0f;
    const float h = static_cast<float>(pFont->GetFontSize()) * 1.2f + 20.0f;
    const float left = (rc.left + rc.right) * 0.5f - w * 0.5f;
    const float top = rc.bottom + fIconW + fBounce;
    // The frame number is raised to 0 before the cast, as a negative one would become a huge icon
    // index.
    hud::Icon(0, static_cast<unsigned int>(std::max(m_nGuideFrameRect, 0)), RECTF{left, left + w, top, top + h});
    pFont->BeginRenderText();
    pFont->RenderTextEx(left + 40.0f, top + 10.0f, pszText, 0xFF00CCFF, 1.2f);
    pFont->EndRenderText();
}

// ---- Off-screen enemies ----

void CMainScenePage::EnemyArrowEdge(float px, float py, float mx, float my, float fCamX, float fHalfW, float* pEdgeX,
                                    float* pEdgeY, float* pAngle)
{
    // Finds where the line from player to monster meets the side edge of the view. With the player
    // at (10, 2), the monster at (30, 6), the camera at 10 and a half width of 10, ex is 18.6 and
    // ey is 2 + 4 * 8.6 / 20 = 3.72. A monster at almost the player's height keeps ey at py.
    const float dx = mx - px;
    const float dy = my - py;
    float fAngle = Angle(dx, dy);
    const float ex = dx < 0.0f ? fCamX - fHalfW + 0.9f : fCamX + fHalfW - 1.4f;
    float ey = py;
    if (std::fabs(dy) > 0.1f) {
        // Straight above or below: the monster's own height (no run to divide by).
        ey = dx == 0.0f ? my : py + std::copysign(std::fabs(dy) * (std::fabs(ex - px) / std::fabs(dx)), dy);
    }
    // Lifts low points on the right edge to between 1 and about 2.43: 0.7 becomes 2.0 and 0
    // becomes 1.59. The divisor stays above 0.7, so it cannot reach zero. The point has left the
    // original line, so the angle is taken again from the edge to the monster.
    if (dx > 0.0f && ey < 1.0f) {
        ey = 1.0f + 1.0f / (1.7f - ey);
        fAngle = Angle(mx - ex, my - ey);
    }
    *pEdgeX = ex;
    *pEdgeY = ey;
    *pAngle = fAngle;
}

void CMainScenePage::RenderEnemyArrows()
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pPlayer = MainPlayer();
    CScene* pScene = pManager->GetCurrentScene();
    CMainCamera* pCamera = pManager->GetMainCamera();
    if (!pScene || !pCamera) {
        return;
    }
    float fIconW = 0.0f, fIconH = 0.0f;
    if (!hud::IconSize(1, 174, &fIconW, &fIconH)) {
        return;
    }
    const float fHalf = GetSceneDisplayMaxW() * 0.5f;
    const float fCamX = pCamera->GetCurViewPos().x;
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = Font();
    for (uint32_t dwID : pScene->GetStageMonsterList()) {
        CMonster* pMonster = pScene->GetMonsterByID(dwID);
        // Skips ids that no longer lead to a monster as well as monsters already in view.
        if (!pMonster || pPlayer->checkShapeInViewPoint(pMonster)) {
            continue;
        }
        float ex, ey, fAngle;
        EnemyArrowEdge(pPlayer->GetPosX(), pPlayer->GetPosY(), pMonster->GetPosX(), pMonster->GetPosY(), fCamX, fHalf,
                       &ex, &ey, &fAngle);
        kmVec2 p;
        // The edge point is in world units and must be turned into screen coordinates before
        // drawing.
        pManager->Coordinate3DTo2D(kmVec3{ex, ey, 0.0f}, p);
        pUI->DrawIconBegin(1, false);
        // Converts to degrees and reverses the sense of rotation: straight up in the world, 1.57,
        // becomes 270.
        pUI->DrawIconRotation(p.x, p.y, fIconW, fIconH, 0xFFFFFFFF, 174, (6.28f - fAngle) * 180.0f / 3.14f);
        pUI->DrawIconEnd();
        if (pFont) {
            const float fTextW = pFont->GetWidthFromString("1") * 0.9f;
            const float fTextH = static_cast<float>(pFont->GetFontSize()) * 0.9f;
            pFont->BeginRenderText();
            pFont->RenderText(p.x + (fIconW - fTextW) / 2.0f, p.y + (fIconH - fTextH) / 2.0f, "1", 0xFFD8CAB4,
                              0xFF000000, 1.0f, 0.9f);
            pFont->EndRenderText();
        }
    }
}

// ---- Auto-fight button ----

void CMainScenePage::RenderAutoFightButton()
{
    vx::ui::Window* p = GetControl(8009);
    if (!m_bShowAutoFight || !p) {
        return;
    }
    RECTF rc = hud::Rect(p);
    if (m_bAutoFightPressed) {
        // Grows the rectangle around its centre, so the particle below stays in place while the
        // button is pressed.
        rc = hud::Grow(rc, 10.0f);
    }
    hud::Icon(2, 21, rc);
    if (m_bAutoFight && m_pAutoFightParticle) {
        m_pAutoFightParticle->setPosition(kmVec2{(rc.left + rc.right) * 0.5f, (rc.top + rc.bottom) * 0.5f});
        // The particle's time moves only here, so it stands still while auto-fight is off or the
        // button is hidden.
        m_pAutoFightParticle->update(static_cast<float>(vx::time::GetTimeElapse()) * 0.001f);
        m_pAutoFightParticle->draw();
    }
}
