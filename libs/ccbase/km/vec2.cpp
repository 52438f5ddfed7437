/*
 * Length, normalising, dot product and interpolation for two-component vectors; the functions that
 * write a vector also return out, so calls can be nested.
 */
#include "km/vec2.h"

#include <cmath>

kmScalar kmVec2Length(const kmVec2* v)
{
    return std::sqrt(v->x * v->x + v->y * v->y);
}

kmVec2* kmVec2Normalize(kmVec2* out, const kmVec2* v)
{
    const kmScalar inv = 1.0f / kmVec2Length(v);
    const kmScalar x = v->x * inv;
    const kmScalar y = v->y * inv;
    out->x = x;
    out->y = y;
    return out;
}

kmScalar kmVec2Dot(const kmVec2* a, const kmVec2* b)
{
    return a->x * b->x + a->y * b->y;
}

kmVec2* KmVec2Lerp(kmVec2* out, const kmVec2* a, const kmVec2* b, kmScalar t)
{
    // t is not clamped: a = 2, b = 4 and t = 1.5 give 5. out may be a or b.
    const kmScalar x = a->x + t * (b->x - a->x);
    const kmScalar y = a->y + t * (b->y - a->y);
    out->x = x;
    out->y = y;
    return out;
}
