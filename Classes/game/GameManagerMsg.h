#pragma once
// Helpers shared by the role, scene and fight handlers of the game manager.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "net/MsgReader.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "vxConsole.h"

namespace gmmsg {

// The console line of a message that does not hold its fields.
inline void BadMessage(const char* pszName, int nLen)
{
    vx::console::OutputEx(12, "%s: %d bytes do not hold the message\n", pszName, nLen);
}

// False, with a console line, when a field lay past the message's end.
inline bool ReadOk(const vx::net::MsgReader& reader, const char* pszName, int nLen)
{
    if (!reader.Ok()) {
        BadMessage(pszName, nLen);
    }
    return reader.Ok();
}

// An IEEE 754 single at the offset (0 and a failure mark when it does not fit).
inline float ReadF32(vx::net::MsgReader& reader, size_t off)
{
    const uint32_t dw = reader.U32(off);
    float f;
    std::memcpy(&f, &dw, sizeof(f));
    return f;
}

// The scene's player or monster of that kind and id (one map lookup); null
// for other kinds.
inline CShape* FindShape(CScene* pScene, int64_t nKind, uint32_t dwID)
{
    if (!pScene || (nKind != TYPE_PLAYER && nKind != TYPE_MONSTER)) {
        return nullptr;
    }
    return static_cast<CShape*>(pScene->GetChildObjectByTypeId(static_cast<int>(nKind), dwID));
}

// A position a grid lookup can take: finite and within a million units.
inline bool IsGridPlace(float x, float y)
{
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1.0e6f && std::fabs(y) < 1.0e6f;
}

// a + b held within int32's range (a sum of message fields and table values).
inline int32_t ClampedSum(int64_t a, int64_t b)
{
    const int64_t nSum = a + b;
    return static_cast<int32_t>(std::clamp<int64_t>(nSum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace gmmsg
