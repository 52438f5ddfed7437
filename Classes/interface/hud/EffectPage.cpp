/*
 * Runs up to three screen effects from stored start times. StartEffect writes a time, each Render
 * compares it with the game clock, and Open resets all three. Create loads the particle systems
 * and the pulse texture, which the destructor gives back. Render paints the running effects first
 * and the dialog's controls last, so the talk text set by SetTalkContent lies over them.
 */
#include "interface/hud/EffectPage.h"

#include <algorithm>

#include "interface/hud/HudDraw.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxTextEx.h"

namespace {

const char* const kParticles[2] = {"particles_effect/huo.plist", "particles_effect/yanwu.plist"};

}  // namespace

CEffectPage::~CEffectPage()
{
    for (vx::ui::ParticleSystemQuad*& p : m_pParticle) {
        if (p) {
            p->release();
            p = nullptr;
        }
    }
    vx::graphics::DeleteTexture(m_hPulse);
}

bool CEffectPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    for (unsigned int nID : {50001u, 50002u}) {
        if (vx::ui::Window* pControl = GetControl(nID)) {
            pControl->ShowWindow(false);
        }
    }
    const RECTF rc = hud::Rect(this, 50001);
    for (int i = 0; i < 2; ++i) {
        // A second Create keeps the particle system it already has and just centres it again on
        // control 50001.
        if (!m_pParticle[i]) {
            m_pParticle[i] = vx::ui::ParticleSystemQuad::create(kParticles[i]);
        }
        if (m_pParticle[i]) {
            m_pParticle[i]->setPosition(kmVec2{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f});
        }
    }
    if (!m_hPulse) {
        m_hPulse = vx::graphics::CreateTexture("interfacetexture/quan_5.png");
    }
    return true;
}

void CEffectPage::Open()
{
    if (vx::ui::Window* pTalk = GetControl(50002)) {
        pTalk->ShowWindow(false);
    }
    // kOff is the largest 32-bit value, so the "start < now" test in IsEffectRunning cannot hold
    // for it.
    std::fill(m_dwStartTime, m_dwStartTime + 3, kOff);
    m_fFadeAlpha = 0.0f;
    ShowWindow(true);
}

void CEffectPage::Close()
{
    m_fFadeAlpha = 0.0f;
    ShowWindow(false);
}

void CEffectPage::StartEffect(unsigned int nEffect, uint32_t dwStartTime)
{
    if (nEffect >= 1 && nEffect <= 3) {
        m_dwStartTime[nEffect - 1] = dwStartTime;
    }
}

bool CEffectPage::IsEffectRunning(unsigned int nEffect) const
{
    // The range check comes first because it guards the array index. The comparison is strict: a
    // start time of 5000 first counts as running at 5001.
    return nEffect >= 1 && nEffect <= 3 && m_dwStartTime[nEffect - 1] < vx::time::GetCurTime();
}

void CEffectPage::SetTalkContent(int nTalkID)
{
    const char* pszText = hud::Text(nTalkID);
    auto* pTalk = dynamic_cast<vx::ui::TextEx*>(GetControl(50002));
    if (!pTalk || *pszText == '\0') {
        return;
    }
    pTalk->SetText(pszText);
    pTalk->BeginTextFadeOut(10.0f);
    pTalk->ShowWindow(true);
}

void CEffectPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    const uint32_t dwElapsed = vx::time::GetTimeElapse();
    const float fW = static_cast<float>(vx::graphics::GetDesignWidth());
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    if (IsEffectRunning(1)) {
        for (vx::ui::ParticleSystemQuad* p : m_pParticle) {
            if (p) {
                p->draw();
                p->update(static_cast<float>(dwElapsed) * 0.001f);
            }
        }
    }
    if (IsEffectRunning(2)) {
        // The fade gains 0.05 per millisecond, so black is reached after about 5100 ms. The cap
        // keeps the value within the one byte that the shift moves into the alpha position.
        m_fFadeAlpha = std::min(255.0f, m_fFadeAlpha + 0.05f * static_cast<float>(dwElapsed));
        vx::graphics::RenderSolidQuad(0.0f, 0.0f, fW, fH, static_cast<uint32_t>(m_fFadeAlpha) << 24);
    }
    if (IsEffectRunning(3)) {
        m_nPulseAlpha += m_byPulseStep;
        m_byPulseStep = static_cast<uint8_t>(static_cast<float>(m_byPulseStep) + 0.05f * static_cast<float>(dwElapsed));
        if (m_byPulseStep > 10) {
            m_byPulseStep = 0;
        }
        // Going back to 100 keeps the alpha within its byte; after the first climb from 0 the
        // pulse therefore swings between 100 and 255.
        if (m_nPulseAlpha > 255) {
            m_nPulseAlpha = 100;
        }
        if (m_hPulse) {
            vx::graphics::RenderTexture(0.0f, 0.0f, fW, fH,
                                        (static_cast<uint32_t>(m_nPulseAlpha) << 24) | 0xFFFFFFu, m_hPulse, false);
        }
    }
    if (IsVisible()) {
        vx::ui::Dialog::Render();
    }
}
