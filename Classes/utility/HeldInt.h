#pragma once
// Numbers from tables or the server turned into integers without overflow.

#include <cmath>
#include <limits>
#include <type_traits>

// v truncated toward 0 and held within the range of T; NaN counts as 0.
template <class T>
T HeldAs(double v)
{
    static_assert(std::is_integral_v<T>, "an integer type");
    if (std::isnan(v)) {
        return 0;
    }
    if (v <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    if (v >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(v);
}

inline int HeldInt(double v) { return HeldAs<int>(v); }
