/*
 * Supplies time of day and monotonic time in microseconds through two replaceable sources that
 * start out as the system clocks. Readers go through s_timeOfDay and s_monotonic; a ManualClock
 * points both at its own counters for as long as it lives.
 */
#include "platform/CCClock.h"

#include <atomic>
#include <ctime>

namespace cc {
namespace clock {

namespace {

int64_t ReadSystemClock(clockid_t id) {
    timespec ts;
    // A failed read is reported as 0, with no separate error.
    if (clock_gettime(id, &ts) != 0) {
        return 0;
    }
    // Widened before multiplying, so a 32-bit tv_sec cannot overflow. Nanoseconds are cut, not
    // rounded: 3 s and 1,999 ns give 3,000,001.
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t SystemNow(void*) {
    return ReadSystemClock(CLOCK_REALTIME);
}

int64_t SystemMonotonic(void*) {
    return ReadSystemClock(CLOCK_MONOTONIC);
}

// A source: function and its user pointer. Atomics keep concurrent reads (the
// HTTP worker) well defined; the pair is only switched while no other thread reads.
struct Source {
    std::atomic<int64_t (*)(void*)> fn;
    std::atomic<void*> user;

    int64_t Read() const { return fn.load(std::memory_order_acquire)(user.load(std::memory_order_acquire)); }
    void Set(int64_t (*f)(void*), void* u) {
        // Two separate stores: a reader between them could call the old function with the new user
        // pointer, hence the rule against switching during reads.
        user.store(u, std::memory_order_release);
        fn.store(f, std::memory_order_release);
    }
};

Source s_timeOfDay{{&SystemNow}, {nullptr}};
Source s_monotonic{{&SystemMonotonic}, {nullptr}};

}  // namespace

int64_t NowMicros() {
    return s_timeOfDay.Read();
}

int64_t MonotonicMicros() {
    return s_monotonic.Read();
}

void SetSource(int64_t (*fn)(void* user), void* user) {
    // A null fn restores the system's time of day, and user is then ignored.
    if (!fn) {
        s_timeOfDay.Set(&SystemNow, nullptr);
        return;
    }
    s_timeOfDay.Set(fn, user);
}

void SetMonotonicSource(int64_t (*fn)(void* user), void* user) {
    if (!fn) {
        s_monotonic.Set(&SystemMonotonic, nullptr);
        return;
    }
    s_monotonic.Set(fn, user);
}

void ResetSource() {
    s_timeOfDay.Set(&SystemNow, nullptr);
    s_monotonic.Set(&SystemMonotonic, nullptr);
}

ManualClock::ManualClock(int64_t startMicros) : m_now(startMicros), m_monotonic(startMicros) {
    // The sources keep this as their user pointer, so the object must stay at its address while
    // installed.
    SetSource(&ManualClock::Read, this);
    SetMonotonicSource(&ManualClock::ReadMonotonic, this);
}

ManualClock::~ManualClock() {
    // Goes back to the system clocks, not to the sources installed before, so nested ManualClocks
    // do not stack.
    ResetSource();
}

int64_t ManualClock::Read(void* self) {
    return static_cast<ManualClock*>(self)->m_now;
}

int64_t ManualClock::ReadMonotonic(void* self) {
    return static_cast<ManualClock*>(self)->m_monotonic;
}

}  // namespace clock
}  // namespace cc
