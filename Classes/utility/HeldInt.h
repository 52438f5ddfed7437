#pragma once
// Numbers from tables or the server turned into int without overflow.

#include <algorithm>
#include <climits>

// v truncated toward 0 and held within int; NaN counts as 0.
inline int HeldInt(double v)
{
    if (v != v) {
        return 0;
    }
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}
