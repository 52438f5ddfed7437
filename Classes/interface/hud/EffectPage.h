#pragma once
// Page of page-table slot 6 (layout "effectpage.xml"): the full-screen
// overlay of scripted scenes. Three independent effects (1 fire and smoke
// particles, 2 a fade to black, 3 a pulsing full-screen picture) run from
// their start time until the page is opened again, under a talk text typed
// out at 10 characters a second. The fade stays black once it reaches 255.

#include <cstdint>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class ParticleSystemQuad;
}

class CEffectPage : public vx::ui::Dialog {
public:
    // A start time meaning "off".
    static constexpr uint32_t kOff = 0xFFFFFFFFu;

    ~CEffectPage() override;
    bool Create(const char* pszFile) override;
    // Hides the talk, turns every effect off and shows the page.
    void Open() override;
    void Close() override;
    void Render() override;

    // Effect 1, 2 or 3 runs once the game clock is past the start time;
    // other numbers change nothing.
    void StartEffect(unsigned int nEffect, uint32_t dwStartTime);
    bool IsEffectRunning(unsigned int nEffect) const;
    // Shows the language text typed out; nothing for a missing text.
    void SetTalkContent(int nTalkID);

    uint32_t m_dwStartTime[3] = {kOff, kOff, kOff};
    float m_fFadeAlpha = 0.0f;
    int32_t m_nPulseAlpha = 0;
    uint8_t m_byPulseStep = 0;
    vx::ui::ParticleSystemQuad* m_pParticle[2] = {nullptr, nullptr};
    unsigned int m_hPulse = 0;
};
