/*
 * Three-component vector arithmetic. Vector results, apart from the plain copy in kmVec3Assign,
 * are worked out as by-value arguments of kmVec3Fill before it writes, so out may be one of the
 * inputs; kmPlaneFromPoints relies on this to normalise in place. Points pass through a matrix by
 * way of kmVec4Transform.
 */
#include "km/vec3.h"

#include "km/mat4.h"
#include "km/vec4.h"

#include <cmath>

kmVec3* kmVec3Fill(kmVec3* out, kmScalar x, kmScalar y, kmScalar z)
{
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

kmScalar kmVec3Length(const kmVec3* v)
{
    return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* v)
{
    const kmScalar inv = 1.0f / kmVec3Length(v);
    return kmVec3Fill(out, v->x * inv, v->y * inv, v->z * inv);
}

kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b)
{
    // Each component needs the other two of both inputs, so writing them one by one would spoil an
    // aliased input. The x axis crossed with the y axis gives +z; swapping a and b flips the sign.
    return kmVec3Fill(out,
                      a->y * b->z - a->z * b->y,
                      a->z * b->x - a->x * b->z,
                      a->x * b->y - a->y * b->x);
}

kmScalar kmVec3Dot(const kmVec3* a, const kmVec3* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

kmVec3* kmVec3Add(kmVec3* out, const kmVec3* a, const kmVec3* b)
{
    return kmVec3Fill(out, a->x + b->x, a->y + b->y, a->z + b->z);
}

kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b)
{
    return kmVec3Fill(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

kmVec3* kmVec3Scale(kmVec3* out, const kmVec3* v, kmScalar s)
{
    return kmVec3Fill(out, v->x * s, v->y * s, v->z * s);
}

kmVec3* KmVec3Lerp(kmVec3* out, const kmVec3* a, const kmVec3* b, kmScalar t)
{
    return kmVec3Fill(out,
                      a->x + t * (b->x - a->x),
                      a->y + t * (b->y - a->y),
                      a->z + t * (b->z - a->z));
}

kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* v)
{
    if (out != v)
        *out = *v;
    return out;
}

kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m)
{
    // With w = 1 the matrix's translation applies: moving (1, 2, 3) by (5, 0, 0) gives (6, 2, 3)
    // and w stays 1, so the division below changes nothing. A perspective matrix yields another w.
    const kmVec4 in = {v->x, v->y, v->z, 1.0f};
    kmVec4 r;
    kmVec4Transform(&r, &in, m);
    return kmVec3Fill(out, r.x / r.w, r.y / r.w, r.z / r.w);
}
