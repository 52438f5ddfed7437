#pragma once
// Wall-clock time of day for frame timing; read through the replaceable clock.

#include <cstdint>

namespace cc {

struct cc_timeval {
    int32_t tv_sec;
    int32_t tv_usec;
};

class CCTime {
public:
    // Fills tp with the time of day when it is not null; the second argument is
    // ignored. Always returns 0.
    static int gettimeofdayCC(cc_timeval* tp, void* tzp);
    // Milliseconds from start to end; 0 when either is null.
    static double timersubCC(const cc_timeval* start, const cc_timeval* end);
};

}  // namespace cc
