#pragma once
// What the enemy and boss bars show when HP falls or the target dies.

#include <cstdint>

namespace hud {

// A fall of the bar: a white flash over the old fill fading by 31 of alpha
// every 40 ms, and a trail from the old fill to the new shrinking by an eighth
// of its start at each step; after 8 steps it stops. A new fall restarts it.
struct BarDrain {
    int nFlashAlpha = 0;
    uint32_t dwNextStep = 0;
    int nSteps = 0;
    float fFlashWidth = 0.0f;
    float fTrailWidth = 0.0f;
    float fTrailStart = 0.0f;
    bool bActive = false;

    void Reset() { *this = BarDrain(); }
    // The fill falls from fOldWidth to fNewWidth at dwNow.
    void Start(float fOldWidth, float fNewWidth, uint32_t dwNow)
    {
        nFlashAlpha = 255;
        dwNextStep = dwNow + 40;
        nSteps = 0;
        bActive = true;
        fFlashWidth = fOldWidth;
        fTrailWidth = fTrailStart = fOldWidth > fNewWidth ? fOldWidth - fNewWidth : 0.0f;
    }
    // One frame: a step when due. False once stopped (nothing to draw).
    bool Step(uint32_t dwNow)
    {
        if (!bActive) {
            return false;
        }
        if (dwNow >= dwNextStep) {
            fTrailWidth -= 0.125f * fTrailStart;
            fTrailWidth = fTrailWidth > 0.0f ? fTrailWidth : 0.0f;
            nFlashAlpha = nFlashAlpha > 31 ? nFlashAlpha - 31 : 0;
            dwNextStep = dwNow + 40;
            if (++nSteps >= 8) {
                bActive = false;
            }
        }
        return true;
    }
    uint32_t FlashColour() const { return (static_cast<uint32_t>(nFlashAlpha) << 24) | 0xFFFFFFu; }
};

// The death mark: shown 15 frames, hidden 15, three times over.
struct DeathBlink {
    int nFrames = 0;
    int nShown = 0;
    bool bOn = true;

    void Reset() { *this = DeathBlink(); }
    bool Done() const { return nShown >= 3; }
    // One frame of blinking: whether the mark shows in it.
    bool Step()
    {
        const bool bShow = bOn;
        if (++nFrames >= 15) {
            nFrames = 0;
            nShown += bOn ? 1 : 0;
            bOn = !bOn;
        }
        return bShow;
    }
};

}  // namespace hud
