/*
 * Builds, multiplies and inverts 4x4 matrices held as sixteen floats, column by column, so
 * elements 12 to 14 carry the translation. Results go to the caller's matrix, which is also
 * returned; where a function can fail, it returns null before writing anything. Multiply and
 * inverse work from local copies, so the output may also be an input. Determinant and inverse
 * share one cofactor scheme based on kmVec4Cross.
 */
#include "km/mat4.h"

#include "km/vec3.h"
#include "km/vec4.h"

#include <cmath>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

kmMat4* kmMat4Identity(kmMat4* out)
{
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* m)
{
    if (out != m)
        std::memcpy(out->mat, m->mat, sizeof(out->mat));
    return out;
}

kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b)
{
    // Column j of the result is the sum of a's columns weighted by column j of b.
#if defined(__SSE__)
    const __m128 a0 = _mm_loadu_ps(a->mat + 0);
    const __m128 a1 = _mm_loadu_ps(a->mat + 4);
    const __m128 a2 = _mm_loadu_ps(a->mat + 8);
    const __m128 a3 = _mm_loadu_ps(a->mat + 12);
    // Holds all four columns until the inputs have been read, since out may be a or b.
    __m128 r[4];
    for (int j = 0; j < 4; ++j) {
        const __m128 bj = _mm_loadu_ps(b->mat + 4 * j);
        // Each shuffle repeats one element of bj across all four lanes, to serve as the weight of
        // one column of a.
        __m128 s = _mm_mul_ps(a0, _mm_shuffle_ps(bj, bj, _MM_SHUFFLE(0, 0, 0, 0)));
        s = _mm_add_ps(s, _mm_mul_ps(a1, _mm_shuffle_ps(bj, bj, _MM_SHUFFLE(1, 1, 1, 1))));
        s = _mm_add_ps(s, _mm_mul_ps(a2, _mm_shuffle_ps(bj, bj, _MM_SHUFFLE(2, 2, 2, 2))));
        s = _mm_add_ps(s, _mm_mul_ps(a3, _mm_shuffle_ps(bj, bj, _MM_SHUFFLE(3, 3, 3, 3))));
        r[j] = s;
    }
    for (int j = 0; j < 4; ++j)
        _mm_storeu_ps(out->mat + 4 * j, r[j]);
#else
    kmScalar r[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            r[4 * j + i] = a->mat[i] * b->mat[4 * j] + a->mat[4 + i] * b->mat[4 * j + 1] +
                           a->mat[8 + i] * b->mat[4 * j + 2] + a->mat[12 + i] * b->mat[4 * j + 3];
    std::memcpy(out->mat, r, sizeof(r));
#endif
    return out;
}

namespace {

// Consecutive group i of four elements (a column here, a row in the engine's
// row-major reading; the cofactor method gives the same memory image either way).
kmVec4 Group(const kmMat4* m, int i)
{
    const kmScalar* e = m->mat + 4 * i;
    return kmVec4{e[0], e[1], e[2], e[3]};
}

} // namespace

// Expands along group 0: the cross product of the other three groups supplies its cofactors, and
// the dot product with group 0 sums them.
kmScalar kmMat4Determinant(const kmMat4* m)
{
    const kmVec4 g0 = Group(m, 0), g1 = Group(m, 1), g2 = Group(m, 2), g3 = Group(m, 3);
    kmVec4 minor;
    kmVec4Cross(&minor, &g1, &g2, &g3);
    return g0.x * minor.x + g0.y * minor.y + g0.z * minor.z + g0.w * minor.w;
}

kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m)
{
    // Copies of the input, so out may be m.
    const kmVec4 g[4] = {Group(m, 0), Group(m, 1), Group(m, 2), Group(m, 3)};
    // r holds the signed cofactors, still to be divided by the determinant.
    alignas(16) kmScalar r[16];
    kmScalar det = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const kmVec4* others[3];
        // Collects the other three groups in ascending order; for i = 1 these are 0, 2 and 3.
        for (int j = 0, n = 0; j < 4; ++j)
            if (j != i)
                others[n++] = &g[j];
        kmVec4 c;
        kmVec4Cross(&c, others[0], others[1], others[2]);
        if (i == 0) {
            // The same products kmMat4Determinant forms.
            det = g[0].x * c.x + g[0].y * c.y + g[0].z * c.z + g[0].w * c.w;
            // Only an exact zero counts as singular. The test comes in the first pass, before out
            // is touched.
            if (det == 0.0f)
                return nullptr;
        }
        // Moving group i to the front takes i swaps, each flipping the sign, so odd groups are
        // negated.
        const kmScalar sign = (i & 1) ? -1.0f : 1.0f;
        // Cofactors of group i go to element i of every output group. This transposes them, as the
        // inverse requires.
        r[0 + i] = sign * c.x;
        r[4 + i] = sign * c.y;
        r[8 + i] = sign * c.z;
        r[12 + i] = sign * c.w;
    }
#if defined(__SSE__)
    // Four divisions at a time; each lane is rounded exactly as a scalar division.
    const __m128 d = _mm_set1_ps(det);
    // The aligned load relies on the alignas of r; out has no such guarantee and is stored
    // unaligned.
    for (int k = 0; k < 16; k += 4)
        _mm_storeu_ps(out->mat + k, _mm_div_ps(_mm_load_ps(r + k), d));
#else
    for (int k = 0; k < 16; ++k)
        out->mat[k] = r[k] / det;
#endif
    return out;
}

kmMat4* kmMat4Translation(kmMat4* out, kmScalar x, kmScalar y, kmScalar z)
{
    kmMat4Identity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

kmMat4* kmMat4RotationZ(kmMat4* out, kmScalar radians)
{
    const kmScalar c = std::cos(radians);
    const kmScalar s = std::sin(radians);
    std::memset(out->mat, 0, sizeof(out->mat));
    // The first column is the image of the x axis: a quarter turn sends (1, 0) to (0, 1), apart
    // from rounding.
    out->mat[0] = c;
    out->mat[1] = s;
    out->mat[4] = -s;
    out->mat[5] = c;
    out->mat[10] = 1.0f;
    out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* out, kmScalar fovY, kmScalar aspect, kmScalar zNear, kmScalar zFar)
{
    // fovY is the full vertical angle in degrees. With 90 the half angle is 45, so c is 1, and an
    // aspect of 2 makes element 0 equal to 0.5.
    const kmScalar h = kmDegreesToRadians(fovY / 2.0f);
    const kmScalar depth = zFar - zNear;
    const kmScalar sine = std::sin(h);
    if (depth == 0.0f || sine == 0.0f || aspect == 0.0f)
        return nullptr;

    const kmScalar c = std::cos(h) / sine;
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = c / aspect;
    out->mat[5] = c;
    // Depth runs from 0 at the near plane to 1 at the far plane after division by w, which is -z.
    // For near 1 and far 3, elements 10 and 14 are both -1.5: z = -1 gives 0, and z = -3 gives 3 /
    // 3 = 1.
    out->mat[10] = -zFar / depth;
    out->mat[11] = -1.0f;
    out->mat[14] = -zNear * zFar / depth;
    return out;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* out, kmScalar left, kmScalar right, kmScalar bottom, kmScalar top,
                                     kmScalar nearVal, kmScalar farVal)
{
    std::memset(out->mat, 0, sizeof(out->mat));
    // The two bounds of each pair must differ, as their difference is a divisor. With left 0 and
    // right 480, x = 0 maps to -1 and x = 480 to 1. Depth here runs from -1 to 1.
    out->mat[0] = 2.0f / (right - left);
    out->mat[5] = 2.0f / (top - bottom);
    out->mat[10] = -2.0f / (farVal - nearVal);
    out->mat[12] = -(right + left) / (right - left);
    out->mat[13] = -(top + bottom) / (top - bottom);
    out->mat[14] = -(farVal + nearVal) / (farVal - nearVal);
    out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* centre, const kmVec3* up)
{
    kmVec3 z, x, y, upN;
    // z points from the centre back to the eye, so the view looks along negative z.
    kmVec3Subtract(&z, eye, centre);
    kmVec3Normalize(&z, &z);
    kmVec3Normalize(&upN, up);
    kmVec3Cross(&x, &upN, &z);
    kmVec3Normalize(&x, &x);
    // Recomputed from z and x, so the axes are perpendicular even when up is tilted. up must not
    // be parallel to the view direction, or x has no length.
    kmVec3Cross(&y, &z, &x);
    kmVec3Normalize(&y, &y);

    kmScalar* e = out->mat;
    // The axes are written as rows, which inverts the camera's rotation.
    e[0] = x.x; e[4] = x.y; e[8] = x.z;
    e[1] = y.x; e[5] = y.y; e[9] = y.z;
    e[2] = z.x; e[6] = z.y; e[10] = z.z;
    e[3] = e[7] = e[11] = 0.0f;
    // Moves the eye to the origin. With the eye at (0, 0, 5) looking at the origin, element 14 is
    // -5, so the origin lands 5 units ahead.
    e[12] = -kmVec3Dot(&x, eye);
    e[13] = -kmVec3Dot(&y, eye);
    e[14] = -kmVec3Dot(&z, eye);
    e[15] = 1.0f;
    return out;
}
