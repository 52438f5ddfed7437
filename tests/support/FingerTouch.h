#pragma once
// Touch-screen fingers as SDL reports them: finger events at design points
// (y up), normalised to the window and pumped into the view's touch
// dispatcher; and the window's focus loss. Main thread only.

#include <cstdint>

// Finger n (any small number) down, moved or up at the design point; each
// pumps the event at once. Fingers pumped together reach the view as one set.
void FingerDown(std::int64_t nFinger, float x, float y);
void FingerMove(std::int64_t nFinger, float x, float y);
void FingerUp(std::int64_t nFinger, float x, float y);
// Pushes the events without pumping (several fingers in one set), then Pump.
void PushFinger(std::uint32_t type, std::int64_t nFinger, float x, float y);
void PumpFingers();
// The window loses the input focus (pumped).
void LoseFocus();
// And gains it back.
void RegainFocus();
