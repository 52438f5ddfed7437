// The stamp page's 1.2-second animation and its touch.

#include "interface/results/ExerciseScorePage.h"

#include <cstdio>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/results/ExerciseFailPage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace {

void Draw(unsigned int hTexture, const RECTF& rc, uint32_t dwColour, bool bFlipX = false)
{
    // A handle of 0 means the picture is not loaded, for example after FreePictures, and nothing
    // is drawn for it.
    if (hTexture) {
        vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), dwColour, hTexture, bFlipX,
                                    false, false);
    }
}

RECTF Shift(RECTF rc, float dx, float dy)
{
    rc.left += dx;
    rc.right += dx;
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

}  // namespace

CExerciseScorePage::~CExerciseScorePage()
{
    FreePictures();
    for (vx::ui::ParticleSystemQuad*& p : m_pEffect) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
}

bool CExerciseScorePage::Create(const char* pszFile)
{
    const bool bOk = vx::ui::Dialog::Create(pszFile);
    static const char* const kEffects[2] = {"particles_effect/dianji2.plist", "particles_effect/wenzichuxian.plist"};
    for (int i = 0; i < 2; ++i) {
        // A slot that is already filled is kept, so calling Create again makes no second effect.
        // The effects are created even when the layout failed to load; only the dialog's result is
        // returned.
        if (!m_pEffect[i]) {
            m_pEffect[i] = vx::ui::ParticleSystemQuad::create(kEffects[i]);
        }
    }
    return bOk;
}

void CExerciseScorePage::SetTimetoStr(int nSeconds, std::string& out)
{
    // Whole hours are dropped: 3725 seconds leave 125, which gives "02:05".
    const int nRest = nSeconds % 3600;
    char szMinutes[8];
    char szSeconds[8];
    std::snprintf(szMinutes, sizeof(szMinutes), "%02d", nRest / 60);
    std::snprintf(szSeconds, sizeof(szSeconds), "%02d", nRest % 60);
    char sz[20];
    std::snprintf(sz, sizeof(sz), "%s:%s", szMinutes, szSeconds);
    out = sz;
}

void CExerciseScorePage::FreePictures()
{
    for (unsigned int& h : m_hRing) {
        vx::graphics::DeleteTexture(h);
        // Clearing the handle matters because Open, Close and the destructor all come through
        // here, and Draw tests it for 0.
        h = 0;
    }
    vx::graphics::DeleteTexture(m_hStamp);
    m_hStamp = 0;
}

void CExerciseScorePage::Open()
{
    CInterface* pTable = gm::GetInterface();
    if (pTable) {
        pTable->GetPromptPage()->Addpromptclear();
    }
    Center(true, true);
    // Frees what an earlier opening may still hold, since the four handles are overwritten next.
    FreePictures();
    m_hRing[0] = vx::graphics::CreateTexture("interfacetexture/quan_1.png");
    m_hRing[1] = vx::graphics::CreateTexture("interfacetexture/quan_2.png");
    m_hRing[2] = vx::graphics::CreateTexture("interfacetexture/quan_3.png");
    m_hStamp = vx::graphics::CreateTexture("interfacetexture/wancheng.png");

    m_dwOpenTime = vx::time::GetCurTime();
    m_fBurstGrowth = 0.0f;
    m_nBurstAlpha = 200;
    m_nSoundStep = 0;
    m_nSlide = 300;
    m_nStampAlpha = 0;
    // The stamp starts enlarged around its control; Render shrinks it once it is fully opaque.
    m_rcStamp = hud::Grow(hud::Rect(this, 1002), 200.0f);
    m_nHintAlpha = 255;
    m_bHintFalling = true;
    m_bReady = true;

    CScene* pScene = gm::GetCurrentScene();
    const int nSceneID = pScene ? pScene->GetSceneID() : 0;
    CPlayer* pMain = gm::GetMainPlayer();
    // In scenes 965 to 967 a main player of camp 1 or 3 is made unattackable here and the players
    // around are told as well, so both sides agree. Scene 997 only changes the camp to -1.
    if (pMain && nSceneID >= 965 && nSceneID <= 967) {
        if (pMain->GetCamp() == 1 || pMain->GetCamp() == 3) {
            pMain->EnableCanBeAttack(false);
            CExerciseFailPage::SendCannotBeAttacked();
        }
    } else if (pMain && nSceneID == 997) {
        pMain->SetCamp(-1);
    }
    BeginPopup();
}

void CExerciseScorePage::Close()
{
    ShowWindow(false);
    FreePictures();
}

void CExerciseScorePage::HandleInput()
{
    // No control is tested: the first call while the page is visible and Open has run leaves the
    // exercise.
    if (IsVisible() && m_bReady) {
        ReturnToMainLoopGame();
        Close();
    }
}

void CExerciseScorePage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    // Elapsed time picks the stage, while alphas, offsets and sizes advance once per drawn frame,
    // so their speed follows the frame rate. The unsigned difference stays right when the clock
    // wraps.
    const uint32_t t = dwNow - m_dwOpenTime;
    vx::graphics::RenderSolidQuad(0, 0, vx::graphics::GetDesignWidth(), vx::graphics::GetDesignHeight(), 0xd0000000u);
    m_fAngle += 1.0f;
    vx::ui::Dialog::Render();

    const RECTF rcBurst = hud::Rect(this, 1001);
    const RECTF rcLeft = hud::Rect(this, 2000);
    const RECTF rcRight = hud::Rect(this, 2001);
    if (t > 1200) {
        m_nRingAlpha = m_nRingAlpha + 3 > 255 ? 255 : m_nRingAlpha + 3;
        const RECTF rcRing = hud::Rect(this, 2002);
        if (m_hRing[2]) {
            vx::graphics::RenderTextureRotation(rcRing.left, rcRing.top, 700.0f, 700.0f,
                                                static_cast<uint32_t>(m_nRingAlpha) << 24 | 0xffffffu, m_hRing[2],
                                                m_fAngle, false);
        }
        // The burst fades from 200 by 5 a frame, reaching 0 after 40 frames, by which time its
        // growth is 20.
        const uint32_t dwBurst = static_cast<uint32_t>(m_nBurstAlpha) << 24 | 0xffffffu;
        Draw(m_hRing[1], hud::Grow(rcBurst, m_fBurstGrowth), dwBurst);
        // Both side rings use the same picture; the left one is mirrored.
        Draw(m_hRing[0], hud::Grow(rcLeft, m_fBurstGrowth), dwBurst, true);
        Draw(m_hRing[0], hud::Grow(rcRight, m_fBurstGrowth), dwBurst);
        if (m_nBurstAlpha > 0) {
            m_nBurstAlpha = m_nBurstAlpha < 6 ? 0 : m_nBurstAlpha - 5;
            m_fBurstGrowth += 0.5f;
        }
    }
    if (t >= 1101) {
        // Waits for step 1, so the second sound cannot come before the stamp sound. If the first
        // frame is already this late, the stamp sound plays further down and this one on the next
        // frame.
        if (m_nSoundStep == 1) {
            PlayUiSoundEffect(50);
            m_nSoundStep = 2;
        }
        const float fSlide = static_cast<float>(m_nSlide);
        Draw(m_hRing[0], Shift(rcLeft, fSlide, -fSlide), 0xffffffffu, true);
        Draw(m_hRing[0], Shift(rcRight, -fSlide, -fSlide), 0xffffffffu);
        // The side rings are drawn at offsets 300, 230, 160, 90, 20 and then 0, moving outwards
        // and down into their places.
        m_nSlide = m_nSlide <= 70 ? 0 : m_nSlide - 70;
    }
    Draw(m_hRing[1], rcBurst, 0xffffffffu);
    // A flash lasting 29 ms of clock time; a longer frame can step over it entirely.
    if (t >= 1201 && t <= 1229) {
        Draw(m_hRing[1], hud::Grow(rcBurst, 10.0f), 0xffffffffu);
    }

    if (m_nStampAlpha < 255 && t > 0) {
        if (m_nSoundStep == 0) {
            PlayUiSoundEffect(49);
            m_nSoundStep = 1;
        }
        // Thirteen frames take the stamp to full alpha: twelve steps reach 240 and the last is
        // capped at 255.
        m_nStampAlpha = m_nStampAlpha + 20 > 255 ? 255 : m_nStampAlpha + 20;
        Draw(m_hStamp, m_rcStamp, static_cast<uint32_t>(m_nStampAlpha) << 24 | 0xffffffu);
    } else if (m_nStampAlpha >= 255) {
        // Shrinking begins only after the fade-in and stops once the left edge is no more than 50
        // outside the control's.
        if (m_rcStamp.left < hud::Rect(this, 1002).left - 50.0f) {
            m_rcStamp = hud::Grow(m_rcStamp, -25.0f);
        }
        Draw(m_hStamp, m_rcStamp, 0xffffffffu);
    }

    if (vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0)) {
        // The hint pulses between 255 and 127, about 26 frames each way; clamping at both ends
        // keeps the alpha inside its byte when it is shifted into the colour.
        if (m_bHintFalling) {
            m_nHintAlpha -= 5;
            if (m_nHintAlpha <= 127) {
                m_nHintAlpha = 127;
                m_bHintFalling = false;
            }
        } else {
            m_nHintAlpha += 5;
            if (m_nHintAlpha >= 255) {
                m_nHintAlpha = 255;
                m_bHintFalling = true;
            }
        }
        const RECTF rc = hud::Rect(this, 1003);
        pFont->BeginRenderText();
        // Outlined light: the dark brown hint stands on the dark backdrop.
        pFont->RenderText(rc, hud::Text(180235), static_cast<uint32_t>(m_nHintAlpha) << 24 | 0x684a31u,
                          static_cast<uint32_t>(m_nHintAlpha) << 24 | 0xf0ead8u, 1.0f, 1.2f);
        pFont->EndRenderText();
    }
}
