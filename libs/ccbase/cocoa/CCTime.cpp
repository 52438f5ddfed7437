/*
 * Splits the clock's microsecond count into seconds and microseconds, and measures the gap between
 * two such readings.
 */
#include "cocoa/CCTime.h"

#include "platform/CCClock.h"

namespace cc {

int CCTime::gettimeofdayCC(cc_timeval* tp, void*) {
    if (tp) {
        int64_t now = clock::NowMicros();
        int64_t seconds = now / 1000000;
        int64_t micros = now % 1000000;
        // Division truncates toward zero, so a negative time needs a borrow to keep tv_usec within
        // 0 to 999999: -1 becomes -1 s and 999999 us.
        if (micros < 0) {
            micros += 1000000;
            seconds -= 1;
        }
        tp->tv_sec = static_cast<int32_t>(seconds);
        tp->tv_usec = static_cast<int32_t>(micros);
    }
    return 0;
}

double CCTime::timersubCC(const cc_timeval* start, const cc_timeval* end) {
    if (!start || !end) {
        return 0.0;
    }
    return (static_cast<double>(end->tv_sec) - static_cast<double>(start->tv_sec)) * 1000.0 +
           (static_cast<double>(end->tv_usec) - static_cast<double>(start->tv_usec)) / 1000.0;
}

}  // namespace cc
