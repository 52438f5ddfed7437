#pragma once
// Two-component float vector.

#include "km/utility.h"

struct kmVec2 {
    kmScalar x;
    kmScalar y;

    kmVec2() : x(0.0f), y(0.0f) {}
    kmVec2(kmScalar x_, kmScalar y_) : x(x_), y(y_) {}

    kmVec2& operator+=(const kmVec2& v) { x += v.x; y += v.y; return *this; }
    kmVec2 operator+(const kmVec2& v) const { return kmVec2(x + v.x, y + v.y); }
    kmVec2 operator-(const kmVec2& v) const { return kmVec2(x - v.x, y - v.y); }
    kmVec2 operator*(kmScalar s) const { return kmVec2(x * s, y * s); }
    kmVec2 operator/(kmScalar s) const { return kmVec2(x / s, y / s); }
};

inline kmVec2 operator*(kmScalar s, const kmVec2& v) { return kmVec2(s * v.x, s * v.y); }

kmScalar kmVec2Length(const kmVec2* v);
// v scaled by 1 / length; a zero vector gives non-finite components.
kmVec2* kmVec2Normalize(kmVec2* out, const kmVec2* v);
kmScalar kmVec2Dot(const kmVec2* a, const kmVec2* b);
// a + t·(b − a) per component.
kmVec2* KmVec2Lerp(kmVec2* out, const kmVec2* a, const kmVec2* b, kmScalar t);
