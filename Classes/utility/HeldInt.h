#pragma once
// Numbers from tables or the server turned into integers without overflow.

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// v held within int's range: sums, differences and products of message fields
// and table values are taken in 64 bits and held here.
inline int HeldInt32(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
