#pragma once
// The one clock every time read of the engine goes through. Tests replace it
// with a ManualClock. Reads do not allocate.

#include <cstdint>

namespace cc {
namespace clock {

// Time of day in microseconds since the epoch, from the installed source.
int64_t NowMicros();

// Installs a source; call while no other thread reads the clock.
void SetSource(int64_t (*fn)(void* user), void* user);
// Back to the system clock (CLOCK_REALTIME).
void ResetSource();

// A clock that moves only when told. Installs itself on construction and puts
// the system clock back on destruction.
class ManualClock {
public:
    explicit ManualClock(int64_t startMicros = 0);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Set(int64_t micros) { m_now = micros; }
    void Advance(int64_t micros) { m_now += micros; }
    void AdvanceMillis(int64_t millis) { m_now += millis * 1000; }
    int64_t Now() const { return m_now; }

private:
    static int64_t Read(void* self);
    int64_t m_now;
};

}  // namespace clock
}  // namespace cc
