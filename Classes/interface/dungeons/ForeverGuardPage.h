#pragma once
// Page of page-table slot 125 (layout "foreverguardpage.xml"): the eternal
// guard HUD. The flag's health bar and percentage, the red screen warning
// and a pulsing danger mark when the flag runs low, the wave-tip line with
// its particles, the money gained in the scene and the flag button that asks
// the server to reset the flag's health.

#include <cstddef>
#include <cstdint>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class ParticleSystemQuad;
}  // namespace vx::ui

class CForeverGuardPage : public vx::ui::Dialog {
public:
    // Object id of the flag in the guard scene.
    static constexpr uint32_t kFlagID = 10001;

    ~CForeverGuardPage() override;

    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;

    // Shows the wave tip for seconds × 2,000 ms (and in the countdown page
    // outside scene loading).
    void SetWaveTipsText(const char* pszText, int nSeconds);
    // Whether the wave tip still hides the health block at the time.
    bool TipShowing() const { return m_bTipShowing; }

    // Builds the flag reset notify into pBuf: 142 + n bytes, n counting the
    // data's zero; 0 when it does not fit.
    static size_t BuildResetFlagHP(uint8_t* pBuf, size_t nSize, uint32_t dwPlayerID);

    // Wave tip.
    bool m_bTipShowing = false;
    uint32_t m_dwTipStart = 0;
    uint32_t m_dwTipDuration = 0;
    // Danger pulse.
    int m_nAlpha = 0;
    bool m_bRising = true;
    uint32_t m_dwNextPulse = 0;
    // What the last frame drew (read by tests).
    bool m_bDangerShown = false;
    uint32_t m_dwBarColor = 0xFFFFFFFF;
    bool m_bRedWarning = false;

private:
    // Steps the danger alpha every 50 ms; answers the tint.
    uint32_t DangerColour(uint32_t dwNow);

    vx::ui::ParticleSystemQuad* m_pTipParticle = nullptr;
};

// Message-box callback: sends the flag reset request.
void ReSetFlagHP(void* p);
