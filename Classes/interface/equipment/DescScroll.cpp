/*
 * Scrolls text in a box by vertical drag and lets it coast after release: the touch handlers set
 * offset, speed and glide count, which the frame step then uses up, and only text taller than the
 * box moves.
 */
#include "interface/equipment/DescScroll.h"

#include "interface/hud/HudDraw.h"

bool DescScroll::TooLong(const RECTF& box, size_t lines, float step)
{
    return step > 0.0f && static_cast<float>(lines) > hud::Height(box) / step;
}

void DescScroll::Clamp(const RECTF& box, size_t lines, float step)
{
    // The callers' TooLong test keeps nLow below nHigh: ten lines of 20 in a box 100 high allow 70
    // to 200.
    const int nLow = static_cast<int>(hud::Height(box) - 30.0f);
    const int nHigh = static_cast<int>(static_cast<float>(lines) * step);
    if (scroll <= nLow) {
        scroll = nLow;
    }
    if (scroll >= nHigh) {
        scroll = nHigh;
    }
}

void DescScroll::Down(const RECTF& box, float x, float y)
{
    if (hud::Inside(box, x, y)) {
        speed = 0.0f;
    }
}

void DescScroll::Move(const RECTF& box, size_t lines, float step, float px, float py, float x, float y)
{
    if (!TooLong(box, lines, step)) {
        return;
    }
    if (hud::Inside(box, px, py) && hud::Inside(box, x, y) && x == px && y != py) {
        scroll += static_cast<int>(y - py);
    }
    Clamp(box, lines, step);
}

void DescScroll::Up(const RECTF& box, float x, float y, float downY, uint32_t downMs, uint32_t upMs)
{
    if (!hud::Inside(box, x, y)) {
        return;
    }
    // Unsigned subtraction stays right across a counter wrap; equal times give speed 0 instead of
    // dividing by zero.
    const uint32_t dt = upMs - downMs;
    speed = dt != 0 ? (y - downY) / static_cast<float>(dt) : 0.0f;
    glide = 90;
}

void DescScroll::Frame(const RECTF& box, size_t lines, float step, float elapsedMs)
{
    if (glide < 1 || !TooLong(box, lines, step)) {
        return;
    }
    // Truncation drops the fraction: 16 ms turns 90 into 89, and a speed of 1 then moves scroll
    // from 100 to 122.
    glide = static_cast<int>(static_cast<float>(glide) - elapsedMs * 0.01f);
    scroll = static_cast<int>(static_cast<float>(scroll) + speed * static_cast<float>(glide) * 0.25f);
    Clamp(box, lines, step);
}
