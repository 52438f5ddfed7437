#pragma once
// The one clock every time read of the engine goes through. Tests replace it
// with a ManualClock. Reads do not allocate.
//
// Two readings: the time of day (game clock, dates, anything shown or stored)
// and a monotonic count for measuring intervals (frame pacing, waits,
// time-outs), which keeps running evenly when the time of day is set back or
// forward.

#include <cstdint>

namespace cc {
namespace clock {

// Time of day in microseconds since the epoch, from the installed source.
int64_t NowMicros();
// Monotonic microseconds from an arbitrary origin, from the installed source.
int64_t MonotonicMicros();

// Installs a time-of-day source; call while no other thread reads the clock.
void SetSource(int64_t (*fn)(void* user), void* user);
// Installs a monotonic source; a null fn puts the system's back.
void SetMonotonicSource(int64_t (*fn)(void* user), void* user);
// Back to the system clocks (CLOCK_REALTIME and CLOCK_MONOTONIC).
void ResetSource();

// A clock that moves only when told. Installs itself as both sources on
// construction and puts the system clocks back on destruction. Advance lets
// time pass (both readings move); Set steps the time of day alone, as setting
// the system clock does.
class ManualClock {
public:
    explicit ManualClock(int64_t startMicros = 0);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Set(int64_t micros) { m_now = micros; }
    void Advance(int64_t micros) {
        m_now += micros;
        m_monotonic += micros;
    }
    void AdvanceMillis(int64_t millis) { Advance(millis * 1000); }
    int64_t Now() const { return m_now; }

    // Pins the monotonic reading (the time of day stays).
    void SetMonotonic(int64_t micros) { m_monotonic = micros; }
    int64_t Monotonic() const { return m_monotonic; }

private:
    static int64_t Read(void* self);
    static int64_t ReadMonotonic(void* self);
    int64_t m_now;
    int64_t m_monotonic;
};

}  // namespace clock
}  // namespace cc
