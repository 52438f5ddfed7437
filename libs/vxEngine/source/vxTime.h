#pragma once
// Access to the director's game millisecond clock. Main thread only; no lock.

#include <cstdint>

namespace vx {
namespace time {

// The game clock in milliseconds (scaled by the time ratio; wraps modulo 2^32).
uint32_t GetCurTime();
// Sets the game clock (the server's login replies carry the value to adopt).
void SetCurTime(uint32_t ms);
// Game milliseconds that the last frame added to the clock.
uint32_t GetTimeElapse();
// Speed of the game clock: 1 normal, 0.5 half speed, 0 stopped. Real time and
// the scheduler are not affected.
void SetTimeRadio(float fRatio);

}  // namespace time
}  // namespace vx
