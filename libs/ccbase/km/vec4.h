#pragma once
// Four-component float vector and the quaternion record.

#include "km/utility.h"

struct kmMat4;

struct kmVec4 {
    kmScalar x;
    kmScalar y;
    kmScalar z;
    kmScalar w;
};

struct kmQuaternion {
    kmScalar x;
    kmScalar y;
    kmScalar z;
    kmScalar w;
};

kmVec4* kmVec4Fill(kmVec4* out, kmScalar x, kmScalar y, kmScalar z, kmScalar w);
// m·v, m column-major; out may be v.
kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m);
// Four-dimensional cross product: the vector orthogonal to a, b and c.
kmVec4* kmVec4Cross(kmVec4* out, const kmVec4* a, const kmVec4* b, const kmVec4* c);
