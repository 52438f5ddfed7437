#include "platform/CCClock.h"

#include <atomic>
#include <ctime>

namespace cc {
namespace clock {

namespace {

int64_t SystemNow(void*) {
    timespec ts;
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0) {
        return 0;
    }
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Atomics keep concurrent reads (the HTTP worker) well defined; the pair is
// only switched while no other thread reads.
std::atomic<int64_t (*)(void*)> s_fn{&SystemNow};
std::atomic<void*> s_user{nullptr};

}  // namespace

int64_t NowMicros() {
    return s_fn.load(std::memory_order_acquire)(s_user.load(std::memory_order_acquire));
}

void SetSource(int64_t (*fn)(void* user), void* user) {
    if (!fn) {
        ResetSource();
        return;
    }
    s_user.store(user, std::memory_order_release);
    s_fn.store(fn, std::memory_order_release);
}

void ResetSource() {
    s_fn.store(&SystemNow, std::memory_order_release);
    s_user.store(nullptr, std::memory_order_release);
}

ManualClock::ManualClock(int64_t startMicros) : m_now(startMicros) {
    SetSource(&ManualClock::Read, this);
}

ManualClock::~ManualClock() {
    ResetSource();
}

int64_t ManualClock::Read(void* self) {
    return static_cast<ManualClock*>(self)->m_now;
}

}  // namespace clock
}  // namespace cc
