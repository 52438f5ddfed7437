#pragma once
// Included by the generated script bindings: the number conversions, object
// construction and collectors that the bindings use, and the records they name.
// Conversions: integers toward zero, saturating at the ends of 32-bit ranges;
// 8- and 16-bit integers take the low bits of the 32-bit signed value.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "tolua++.h"

#include "LuaInterface/LuaConstants.h"
#include "km/km.h"
#include "vxMath/vxMath.h"

template <class T>
T LuaNumberTo(double v)
{
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return v != 0;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(LuaNumberTo<int32_t>(v));
    } else if constexpr (sizeof(T) < 4) {
        return static_cast<T>(static_cast<uint32_t>(LuaNumberTo<int32_t>(v)));
    } else {
        if (std::isnan(v)) {
            return 0;
        }
        const double t = std::trunc(v);
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        // The largest double not above the type's maximum.
        const double hi = std::nextafter(static_cast<double>(std::numeric_limits<T>::max()) + 1.0, 0.0);
        if (t <= lo) {
            return std::numeric_limits<T>::min();
        }
        if (t >= hi) {
            return std::numeric_limits<T>::max();
        }
        return static_cast<T>(t);
    }
}

// Objects the bindings create: plain constructors, except for the engine's
// aggregate records, which scripts build as (left, top, right, bottom) and (x, y).
template <class T>
struct LuaMake {
    template <class... A>
    static T* New(A&&... a)
    {
        return new T(std::forward<A>(a)...);
    }
    static void Delete(T* p) { delete p; }
};

template <>
struct LuaMake<RECTF> {
    static void Delete(RECTF* p) { delete p; }
    static RECTF* New(const RECTF& r) { return new RECTF(r); }
    static RECTF* New(float l, float t, float r, float b) { return new RECTF{l, r, t, b}; }
};

template <>
struct LuaMake<POINTF> {
    static void Delete(POINTF* p) { delete p; }
    static POINTF* New(const POINTF& p) { return new POINTF(p); }
    static POINTF* New(float x, float y) { return new POINTF{x, y}; }
};

// Addresses of the objects the bindings made for scripts (constructors and
// records returned by value) until they are freed or a dialog takes them over.
// Only these can a script take over with tolua.takeownership: an object of the
// game stays the game's.
inline std::unordered_set<const void*>& LuaMadeObjects()
{
    static std::unordered_set<const void*> s_made;
    return s_made;
}

template <class T>
T* LuaMade(T* p)
{
    LuaMadeObjects().insert(p);
    return p;
}

inline void LuaForget(const void* p)
{
    LuaMadeObjects().erase(p);
}

template <class T>
int LuaCollect(lua_State* L)
{
    T* p = static_cast<T*>(tolua_tousertype(L, 1, 0));
    LuaForget(p);
    delete p;
    return 0;
}

// Gives the type's metatable a collector, so a record returned by value is
// freed with delete even when the type is not a bound class.
template <class T>
void LuaSetCollector(lua_State* L, const char* name)
{
    luaL_getmetatable(L, name);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, ".collector");
        lua_pushcfunction(L, &LuaCollect<T>);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// Point test of the scripts: every edge included; a null rectangle or a NaN
// coordinate contains nothing.
inline bool PtInRectF(const RECTF* rc, POINTF pt)
{
    return rc && pt.x >= rc->left && pt.x <= rc->right && pt.y >= rc->top && pt.y <= rc->bottom;
}
