#pragma once
// Three-component float vector.

#include "km/utility.h"

struct kmMat4;

struct kmVec3 {
    kmScalar x;
    kmScalar y;
    kmScalar z;

    kmVec3() : x(0.0f), y(0.0f), z(0.0f) {}
    kmVec3(kmScalar x_, kmScalar y_, kmScalar z_) : x(x_), y(y_), z(z_) {}

    kmVec3& operator+=(const kmVec3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    kmVec3 operator+(const kmVec3& v) const { return kmVec3(x + v.x, y + v.y, z + v.z); }
    kmVec3 operator-(const kmVec3& v) const { return kmVec3(x - v.x, y - v.y, z - v.z); }
    kmVec3 operator*(kmScalar s) const { return kmVec3(x * s, y * s, z * s); }
};

inline kmVec3 operator*(kmScalar s, const kmVec3& v) { return kmVec3(s * v.x, s * v.y, s * v.z); }

kmVec3* kmVec3Fill(kmVec3* out, kmScalar x, kmScalar y, kmScalar z);
kmScalar kmVec3Length(const kmVec3* v);
// v scaled by 1 / length; a zero vector gives non-finite components.
kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* v);
kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b);
kmScalar kmVec3Dot(const kmVec3* a, const kmVec3* b);
kmVec3* kmVec3Add(kmVec3* out, const kmVec3* a, const kmVec3* b);
kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b);
kmVec3* kmVec3Scale(kmVec3* out, const kmVec3* v, kmScalar s);
// a + t·(b − a) per component.
kmVec3* KmVec3Lerp(kmVec3* out, const kmVec3* a, const kmVec3* b, kmScalar t);
kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* v);
// (x, y, z, 1) through m, then divided by the resulting w (no test for w = 0).
kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m);
