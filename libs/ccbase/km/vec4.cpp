/*
 * Four-component operations: the matrix product that kmVec3TransformCoord builds on, and a cross
 * product of three vectors.
 */
#include "km/vec4.h"

#include "km/mat4.h"

kmVec4* kmVec4Fill(kmVec4* out, kmScalar x, kmScalar y, kmScalar z, kmScalar w)
{
    out->x = x;
    out->y = y;
    out->z = z;
    out->w = w;
    return out;
}

kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m)
{
    const float* e = m->mat;
    const kmScalar x = v->x, y = v->y, z = v->z, w = v->w;
    // Columns lie one after another in memory, so the row r of the result takes elements r, r + 4,
    // r + 8 and r + 12.
    return kmVec4Fill(out,
                      e[0] * x + e[4] * y + e[8] * z + e[12] * w,
                      e[1] * x + e[5] * y + e[9] * z + e[13] * w,
                      e[2] * x + e[6] * y + e[10] * z + e[14] * w,
                      e[3] * x + e[7] * y + e[11] * z + e[15] * w);
}

kmVec4* kmVec4Cross(kmVec4* out, const kmVec4* a, const kmVec4* b, const kmVec4* c)
{
    // The six 2×2 minors of b and c, each used by two of the four components below.
    const kmScalar p1 = b->x * c->y - b->y * c->x;
    const kmScalar p2 = b->x * c->z - b->z * c->x;
    const kmScalar p3 = b->x * c->w - b->w * c->x;
    const kmScalar p4 = b->y * c->z - b->z * c->y;
    const kmScalar p5 = b->y * c->w - b->w * c->y;
    const kmScalar p6 = b->z * c->w - b->w * c->z;
    // Cofactor expansion with alternating signs. For a, b and c along the x, y and z axes only p4
    // is 1, and the result is (0, 0, 0, −1).
    return kmVec4Fill(out,
                      a->y * p6 - a->z * p5 + a->w * p4,
                      -(a->x * p6 - a->z * p3 + a->w * p2),
                      a->x * p5 - a->y * p3 + a->w * p1,
                      -(a->x * p4 - a->y * p2 + a->z * p1));
}
