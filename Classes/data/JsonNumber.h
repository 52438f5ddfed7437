#pragma once
// JSON numbers of the server's documents: an integer or a real, truncated
// toward zero into 32 bits. A real outside the 64-bit range, NaN and
// anything that is not a number read 0 (the conversion would be undefined).

#include <jansson.h>

#include <cmath>
#include <cstdint>

namespace jsonnum {

inline int64_t ToInt64(const json_t* p)
{
    if (json_is_integer(p)) {
        return static_cast<int64_t>(json_integer_value(p));
    }
    if (json_is_real(p)) {
        const double d = json_real_value(p);
        return std::isfinite(d) && d > -9.2e18 && d < 9.2e18 ? static_cast<int64_t>(d) : 0;
    }
    return 0;
}

inline uint32_t ToUInt32(const json_t* p) { return static_cast<uint32_t>(static_cast<uint64_t>(ToInt64(p))); }
inline int32_t ToInt32(const json_t* p) { return static_cast<int32_t>(ToUInt32(p)); }

// The key's number, or 0 when absent (or not a number).
inline int32_t Int(const json_t* pObject, const char* pszKey) { return ToInt32(json_object_get(pObject, pszKey)); }
inline uint32_t UInt(const json_t* pObject, const char* pszKey)
{
    return ToUInt32(json_object_get(pObject, pszKey));
}
// A required number: false (*pOut untouched) when the key is absent or not a number.
inline bool Need(const json_t* pObject, const char* pszKey, int32_t* pOut)
{
    const json_t* v = json_object_get(pObject, pszKey);
    if (!json_is_number(v)) {
        return false;
    }
    *pOut = ToInt32(v);
    return true;
}

}  // namespace jsonnum
