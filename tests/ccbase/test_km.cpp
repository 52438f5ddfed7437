/*
 * Checks a C-style math library of vectors, 4x4 matrices, planes, rays and GL-like matrix stacks
 * against fixed values, a double-precision reference and laws such as a matrix times its inverse.
 * Matrices are stored by column, element (row, column) at 4 * column + row, so a translation sits
 * in elements 12 to 14. Small helpers turn calls that write through a pointer into values that fit
 * in tables, and a matrix of sevens reveals whether a refused call touched its output. The GL-like
 * stacks are global, so their fixture frees them around each test.
 */
#include "km/km.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

const float kPi = 3.14159265f;

// The values are copied in storage order, so each group of four in a table is a column, not a row.
// A shorter initializer leaves the remaining elements zero.
kmMat4 Mat(std::array<float, 16> e)
{
    kmMat4 m;
    std::memcpy(m.mat, e.data(), sizeof(m.mat));
    return m;
}

// A recognisable filling for output matrices: if a call refuses its input, all sevens must
// survive, and if it succeeds, none of them may be left where the result differs.
kmMat4 Sentinel()
{
    kmMat4 m;
    for (float& f : m.mat)
        f = 7.0f;
    return m;
}

// The tolerance is absolute, not relative to the size of the element.
void ExpectMatNear(const kmMat4& got, const kmMat4& want, float tol)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got.mat[i], want.mat[i], tol) << "element " << i;
}

// Exact comparison, for results that must be untouched copies or come from the same arithmetic. It
// would be too strict between two different ways of computing a value.
void ExpectMatEq(const kmMat4& got, const kmMat4& want)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(got.mat[i], want.mat[i]) << "element " << i;
}

kmMat4 Identity()
{
    kmMat4 m;
    // The library call returns its output pointer, and the matrix is copied out before the local
    // goes away. The two builders below rely on the same convention.
    return *kmMat4Identity(&m);
}

kmMat4 Translation(float x, float y, float z)
{
    kmMat4 m;
    return *kmMat4Translation(&m, x, y, z);
}

// The angle is in radians, and a positive one turns +x towards +y.
kmMat4 RotationZ(float a)
{
    kmMat4 m;
    return *kmMat4RotationZ(&m, a);
}

// Straightforward a·b with element (r, c) at 4c + r, in double precision.
kmMat4 ReferenceMultiply(const kmMat4& a, const kmMat4& b)
{
    kmMat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            // Summing in double and rounding once keeps the reference's own error well under the
            // tolerances used against it.
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += double(a.mat[4 * k + row]) * double(b.mat[4 * c + k]);
            r.mat[4 * c + row] = float(s);
        }
    return r;
}

// The generator is passed by reference so that successive calls give different matrices, while the
// fixed seeds in the callers make a failure repeatable.
kmMat4 RandomMat(std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-4.0f, 4.0f);
    kmMat4 m;
    for (float& f : m.mat)
        f = d(rng);
    return m;
}

// Treats p as a point with w = 1 and divides the result by the resulting w, so it serves for
// projections as well as for moves and rotations.
kmVec3 Transform(const kmVec3& p, const kmMat4& m)
{
    kmVec3 out;
    kmVec3TransformCoord(&out, &p, &m);
    return out;
}

// ---------------------------------------------------------------------------
// Vectors and scalars

struct VecCase {
    const char* name;
    // Scalars and shorter vectors are widened to four components, so a single comparison loop
    // covers results of different types.
    std::function<kmVec4()> run;
    kmVec4 want;
};

// Left-out components are zero; a scalar result such as a length travels in x.
kmVec4 V(float x, float y = 0, float z = 0, float w = 0) { return kmVec4{x, y, z, w}; }
kmVec4 V2(const kmVec2& v) { return V(v.x, v.y); }
kmVec4 V3(const kmVec3& v) { return V(v.x, v.y, v.z); }

TEST(KmVector, OperationsGiveExpectedValues)
{
    // The in-place rows pass one pointer as input and output, which fails if a component is
    // written before it is last read. For the cross product (1, 2, 3) x (4, 5, 6), storing x = -3
    // too early would make z = -3 * 5 - 2 * 4 = -23 instead of -3. In the divide-by-w row, (1, 1,
    // 1) moves to (2, 3, 4) and is halved to (1, 1.5, 2).
    const std::vector<VecCase> cases = {
        {"vec2 length", [] { kmVec2 v(3, 4); return V(kmVec2Length(&v)); }, V(5)},
        {"vec2 normalize", [] { kmVec2 v(3, -4), o; return V2(*kmVec2Normalize(&o, &v)); }, V(0.6f, -0.8f)},
        {"vec2 normalize in place", [] { kmVec2 v(0, 2); return V2(*kmVec2Normalize(&v, &v)); }, V(0, 1)},
        {"vec2 dot", [] { kmVec2 a(1, 2), b(3, 4); return V(kmVec2Dot(&a, &b)); }, V(11)},
        {"vec2 lerp", [] { kmVec2 a(0, 0), b(10, -20), o; return V2(*KmVec2Lerp(&o, &a, &b, 0.25f)); }, V(2.5f, -5)},
        {"vec2 + -", [] { return V2(kmVec2(1, 2) + kmVec2(3, 4) - kmVec2(0.5f, 1)); }, V(3.5f, 5)},
        {"vec2 += ", [] { kmVec2 a(1, 2); a += kmVec2(3, 4); return V2(a); }, V(4, 6)},
        {"vec2 * / and s*v", [] { return V2((kmVec2(1, 2) * 3.0f) / 2.0f + 2.0f * kmVec2(1, 1)); }, V(3.5f, 5)},
        {"vec3 fill", [] { kmVec3 o; return V3(*kmVec3Fill(&o, 1, 2, 3)); }, V(1, 2, 3)},
        {"vec3 length", [] { kmVec3 v(2, 3, 6); return V(kmVec3Length(&v)); }, V(7)},
        {"vec3 normalize", [] { kmVec3 v(0, 0, -5), o; return V3(*kmVec3Normalize(&o, &v)); }, V(0, 0, -1)},
        {"vec3 cross x*y", [] { kmVec3 a(1, 0, 0), b(0, 1, 0), o; return V3(*kmVec3Cross(&o, &a, &b)); }, V(0, 0, 1)},
        {"vec3 cross", [] { kmVec3 a(1, 2, 3), b(4, 5, 6), o; return V3(*kmVec3Cross(&o, &a, &b)); }, V(-3, 6, -3)},
        {"vec3 cross in place", [] { kmVec3 a(1, 2, 3), b(4, 5, 6); return V3(*kmVec3Cross(&a, &a, &b)); }, V(-3, 6, -3)},
        {"vec3 dot", [] { kmVec3 a(1, 2, 3), b(4, -5, 6); return V(kmVec3Dot(&a, &b)); }, V(12)},
        {"vec3 add", [] { kmVec3 a(1, 2, 3), b(4, 5, 6), o; return V3(*kmVec3Add(&o, &a, &b)); }, V(5, 7, 9)},
        {"vec3 subtract", [] { kmVec3 a(1, 2, 3), b(4, 5, 6), o; return V3(*kmVec3Subtract(&o, &a, &b)); }, V(-3, -3, -3)},
        {"vec3 scale", [] { kmVec3 a(1, -2, 3), o; return V3(*kmVec3Scale(&o, &a, -2)); }, V(-2, 4, -6)},
        {"vec3 lerp", [] { kmVec3 a(1, 1, 1), b(3, 5, -1), o; return V3(*KmVec3Lerp(&o, &a, &b, 0.5f)); }, V(2, 3, 0)},
        {"vec3 operators", [] { kmVec3 a(1, 2, 3); a += kmVec3(1, 1, 1); return V3((a - kmVec3(0, 1, 0)) * 2.0f + 0.5f * a); }, V(5, 5.5f, 10)},
        {"vec3 assign", [] { kmVec3 a(1, 2, 3), o; return V3(*kmVec3Assign(&o, &a)); }, V(1, 2, 3)},
        {"vec3 assign onto itself", [] { kmVec3 a(1, 2, 3); return V3(*kmVec3Assign(&a, &a)); }, V(1, 2, 3)},
        {"vec3 transform coord divides by w",
         [] { kmMat4 m = Translation(1, 2, 3); m.mat[15] = 2; return V3(Transform(kmVec3(1, 1, 1), m)); }, V(1, 1.5f, 2)},
        {"vec4 transform point",
         [] { kmMat4 m = Translation(1, 2, 3); kmVec4 v{1, 1, 1, 1}, o; return *kmVec4Transform(&o, &v, &m); }, V(2, 3, 4, 1)},
        {"vec4 transform direction ignores translation",
         [] { kmMat4 m = Translation(1, 2, 3); kmVec4 v{1, 1, 1, 0}, o; return *kmVec4Transform(&o, &v, &m); }, V(1, 1, 1, 0)},
        {"vec4 transform in place",
         [] { kmMat4 m = RotationZ(kPi / 2); kmVec4 v{1, 0, 0, 1}; return *kmVec4Transform(&v, &v, &m); }, V(0, 1, 0, 1)},
        {"vec4 fill", [] { kmVec4 o; return *kmVec4Fill(&o, 1, 2, 3, 4); }, V(1, 2, 3, 4)},
        {"vec4 cross of unit axes",
         [] { kmVec4 a{0, 1, 0, 0}, b{0, 0, 1, 0}, c{0, 0, 0, 1}, o; return *kmVec4Cross(&o, &a, &b, &c); }, V(1, 0, 0, 0)},
        {"vec4 cross",
         [] { kmVec4 a{1, 2, 3, 4}, b{0, 1, 0, 2}, c{3, 0, 1, 1}, o; return *kmVec4Cross(&o, &a, &b, &c); }, V(-3, -16, 1, 8)},
        {"sqr", [] { return V(kmSQR(-3)); }, V(9)},
        {"degrees to radians uses 0.017453", [] { return V(kmDegreesToRadians(180)); }, V(180 * 0.017453f)},
        {"min max", [] { return V(kmMin(1, 2), kmMin(2, 1), kmMax(1, 2), kmMax(2, 1)); }, V(1, 1, 2, 2)},
    };
    for (const VecCase& c : cases) {
        SCOPED_TRACE(c.name);
        const kmVec4 got = c.run();
        // The tolerance is tight enough to pin the rounded degree factor: 180 * 0.017453 is
        // 3.14154, about 5e-5 away from pi, so a more exact factor would fail here.
        EXPECT_NEAR(got.x, c.want.x, 1e-5f);
        EXPECT_NEAR(got.y, c.want.y, 1e-5f);
        EXPECT_NEAR(got.z, c.want.z, 1e-5f);
        EXPECT_NEAR(got.w, c.want.w, 1e-5f);
    }
}

// In four dimensions a cross product takes three vectors and gives one at right angles to all of
// them, so each dot product should vanish.
TEST(KmVector, Vec4CrossIsOrthogonalToItsInputs)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-2, 2);
    for (int n = 0; n < 50; ++n) {
        kmVec4 v[3], o;
        for (kmVec4& x : v)
            x = kmVec4{d(rng), d(rng), d(rng), d(rng)};
        kmVec4Cross(&o, &v[0], &v[1], &v[2]);
        // Each component of o is a 3x3 determinant of entries up to 2 in size and can reach 32, so
        // rounding in the sum needs more room than the 1e-5 used above.
        for (const kmVec4& x : v)
            EXPECT_NEAR(o.x * x.x + o.y * x.y + o.z * x.z + o.w * x.w, 0.0f, 1e-3f);
    }
}

// A zero length is not guarded against: the division gives a non-finite result rather than a zero
// vector, so a caller that may hold a zero vector has to test it first.
TEST(KmVector, NormalizingZeroVectorGivesNonFinite)
{
    kmVec3 z(0, 0, 0), o;
    kmVec3Normalize(&o, &z);
    EXPECT_FALSE(std::isfinite(o.x));
    kmVec2 z2(0, 0), o2;
    kmVec2Normalize(&o2, &z2);
    EXPECT_FALSE(std::isfinite(o2.y));
}

// ---------------------------------------------------------------------------
// Matrix builders

struct MatCase {
    const char* name;
    std::function<kmMat4()> run;
    std::array<float, 16> want;
    // Set per case: zero where the elements are plain copies, more where trigonometry or division
    // rounds.
    float tol;
};

TEST(KmMatrix, BuildersGiveExpectedElements)
{
    // Perspective row: the 90 degree view gives a scale of 1, and with near 1 and far 3 both depth
    // terms are 3 / (1 - 3) = -1.5. A point at z = -1 then gets depth (1.5 - 1.5) / 1 = 0, one at
    // z = -3 gets (4.5 - 1.5) / 3 = 1. Rows that start from the sevens also show that the builder
    // writes all 16 elements. The up vector of length 3 must give the same axis as a unit one.
    const std::vector<MatCase> cases = {
        {"identity", [] { return Identity(); }, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0},
        {"translation", [] { return Translation(1, 2, 3); }, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}, 0},
        {"rotation z quarter turn", [] { return RotationZ(kPi / 2); }, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-6f},
        {"orthographic 2-D screen",
         [] { kmMat4 m; return *kmMat4OrthographicProjection(&m, 0, 480, 0, 320, -1024, 1024); },
         {2.0f / 480, 0, 0, 0, 0, 2.0f / 320, 0, 0, 0, 0, -2.0f / 2048, 0, -1, -1, 0, 1}, 1e-7f},
        {"perspective 90 degrees, depth 0 at near, 1 at far",
         [] { kmMat4 m = Sentinel(); return *kmMat4PerspectiveProjection(&m, 90, 1, 1, 3); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.5f, -1, 0, 0, -1.5f, 0}, 1e-4f},
        {"perspective aspect divides x",
         [] { kmMat4 m; return *kmMat4PerspectiveProjection(&m, 90, 2, 1, 3); },
         {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.5f, -1, 0, 0, -1.5f, 0}, 1e-4f},
        {"look at down -z",
         [] { kmMat4 m = Sentinel(); kmVec3 e(0, 0, 5), c(0, 0, 0), u(0, 3, 0); return *kmMat4LookAt(&m, &e, &c, &u); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1}, 1e-6f},
        {"look at from +x",
         [] { kmMat4 m; kmVec3 e(5, 0, 0), c(0, 0, 0), u(0, 1, 0); return *kmMat4LookAt(&m, &e, &c, &u); },
         {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -5, 1}, 1e-6f},
    };
    for (const MatCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectMatNear(c.run(), Mat(c.want), c.tol);
    }
}

TEST(KmMatrix, ProjectionsMapTheirVolumeOntoClipSpace)
{
    kmMat4 p;
    ASSERT_NE(kmMat4PerspectiveProjection(&p, 60, 1.5f, 2, 100), nullptr);
    // Perspective depth runs from 0 at the near plane to 1 at the far plane.
    EXPECT_NEAR(Transform(kmVec3(0, 0, -2), p).z, 0.0f, 1e-5f);
    EXPECT_NEAR(Transform(kmVec3(0, 0, -100), p).z, 1.0f, 1e-5f);

    kmMat4 o;
    // The orthographic depth runs from -1 to 1 instead, so the two projections do not share a
    // depth range. Near and far are distances ahead of the viewer, which is why they appear as z =
    // -1 and z = -11 below. For x, the scale 2 / 20 and offset -2 take 10 to -1 and 30 to 1.
    kmMat4OrthographicProjection(&o, 10, 30, -5, 5, 1, 11);
    const kmVec3 lo = Transform(kmVec3(10, -5, -1), o);
    const kmVec3 hi = Transform(kmVec3(30, 5, -11), o);
    EXPECT_NEAR(lo.x, -1, 1e-6f); EXPECT_NEAR(lo.y, -1, 1e-6f); EXPECT_NEAR(lo.z, -1, 1e-6f);
    EXPECT_NEAR(hi.x, 1, 1e-6f);  EXPECT_NEAR(hi.y, 1, 1e-6f);  EXPECT_NEAR(hi.z, 1, 1e-6f);

    // The view puts the eye at the origin and the centre straight ahead on -z.
    kmMat4 v;
    kmVec3 eye(3, 4, 5), centre(-1, 2, 0), up(0, 1, 0);
    kmMat4LookAt(&v, &eye, &centre, &up);
    const kmVec3 e = Transform(eye, v), c = Transform(centre, v);
    // eye - centre is (4, 2, 5), so the centre must land at z = -sqrt(45), about -6.71: the view
    // keeps distances.
    kmVec3 d = eye - centre;
    EXPECT_NEAR(kmVec3Length(&e), 0, 1e-5f);
    EXPECT_NEAR(c.x, 0, 1e-5f);
    EXPECT_NEAR(c.y, 0, 1e-5f);
    EXPECT_NEAR(c.z, -kmVec3Length(&d), 1e-5f);
}

// Each input would lead to a division by zero. The builder answers null and writes nothing, so a
// caller that ignores the result goes on with whatever its matrix held before.
TEST(KmMatrix, PerspectiveRefusesDegenerateInput)
{
    struct Case { const char* name; float fov, aspect, zn, zf; };
    const Case cases[] = {
        {"near equals far", 60, 1, 5, 5},
        {"zero field of view", 0, 1, 1, 10},
        {"zero aspect", 60, 0, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kmMat4 m = Sentinel();
        EXPECT_EQ(kmMat4PerspectiveProjection(&m, c.fov, c.aspect, c.zn, c.zf), nullptr);
        ExpectMatEq(m, Sentinel());
    }
}

TEST(KmMatrix, MultiplyMatchesReferenceAndAllowsAliasing)
{
    std::mt19937 rng(42);
    for (int n = 0; n < 20; ++n) {
        const kmMat4 a = RandomMat(rng), b = RandomMat(rng);
        const kmMat4 want = ReferenceMultiply(a, b);

        kmMat4 out;
        ASSERT_EQ(kmMat4Multiply(&out, &a, &b), &out);
        ExpectMatNear(out, want, 1e-4f);

        // The output may be the left factor, the right factor or both. The first two are compared
        // exactly with the separate result, since aliasing must not change the arithmetic at all.
        kmMat4 intoA = a;
        kmMat4Multiply(&intoA, &intoA, &b);
        ExpectMatEq(intoA, out);

        kmMat4 intoB = b;
        kmMat4Multiply(&intoB, &a, &intoB);
        ExpectMatEq(intoB, out);

        kmMat4 square = a;
        kmMat4Multiply(&square, &square, &square);
        ExpectMatNear(square, ReferenceMultiply(a, a), 1e-4f);
    }
}

TEST(KmMatrix, ProductAppliesRightFactorFirst)
{
    // T·R rotates about the origin, then moves: (1, 0, 0) → (0, 1, 0) → (10, 1, 0).
    const kmMat4 t = Translation(10, 0, 0), r = RotationZ(kPi / 2);
    kmMat4 tr;
    // With the factors swapped the point would move to (11, 0, 0) first and then turn to (0, 11,
    // 0).
    kmMat4Multiply(&tr, &t, &r);
    const kmVec3 p = Transform(kmVec3(1, 0, 0), tr);
    EXPECT_NEAR(p.x, 10, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
    EXPECT_NEAR(p.z, 0, 1e-5f);
}

// The diagonal case is 2 * 3 * 4 * 5 = 120, and swapping two columns flips the sign. A transposed
// matrix has the same determinant, so these cases say nothing about the storage order.
TEST(KmMatrix, DeterminantOfKnownMatrices)
{
    struct Case { const char* name; std::array<float, 16> m; float det; };
    const Case cases[] = {
        {"identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1},
        {"diagonal", {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5}, 120},
        {"two columns swapped", {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, -1},
        {"translation", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}, 1},
        {"full", {1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 8, 3, 1, 1, 2}, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kmMat4 m = Mat(c.m);
        EXPECT_FLOAT_EQ(kmMat4Determinant(&m), c.det);
    }
}

TEST(KmMatrix, InverseUndoesTheMatrix)
{
    std::mt19937 rng(1234);
    int checked = 0;
    // Counts accepted matrices, not attempts, so 20 are really checked however many are skipped.
    while (checked < 20) {
        const kmMat4 m = RandomMat(rng);
        if (std::fabs(kmMat4Determinant(&m)) < 1.0f)
            continue; // keep to well-conditioned matrices
        ++checked;
        kmMat4 inv, prod;
        ASSERT_EQ(kmMat4Inverse(&inv, &m), &inv);
        // Both orders are tried, as a wrong result could pass on one side within the tolerance.
        ExpectMatNear(*kmMat4Multiply(&prod, &m, &inv), Identity(), 1e-4f);
        ExpectMatNear(*kmMat4Multiply(&prod, &inv, &m), Identity(), 1e-4f);

        // Inverting in place must give exactly the elements of the separate result, so the input
        // has to be read in full before it is overwritten.
        kmMat4 inPlace = m;
        ASSERT_EQ(kmMat4Inverse(&inPlace, &inPlace), &inPlace);
        ExpectMatEq(inPlace, inv);
    }

    kmMat4 rt, inv;
    const kmMat4 t = Translation(3, -4, 5), r = RotationZ(0.7f);
    // The matrix turns first and then moves; applying the inverse to the moved point must bring
    // (1, 2, 3) back.
    kmMat4Multiply(&rt, &t, &r);
    kmMat4Inverse(&inv, &rt);
    const kmVec3 p = Transform(Transform(kmVec3(1, 2, 3), rt), inv);
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);
}

TEST(KmMatrix, InverseOfSingularMatrixLeavesOutputAlone)
{
    struct Case { const char* name; std::array<float, 16> m; };
    const Case cases[] = {
        {"zero", {}},
        {"zero column", {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 1, 1, 1, 1}},
        {"repeated column", {1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8, 1, 0, 2, 1}},
        {"first equals last column", {1, 2, 3, 4, 0, 1, 0, 2, 3, 0, 1, 1, 1, 2, 3, 4}},
        {"projection onto a plane", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kmMat4 m = Mat(c.m);
        // Confirms that the table entry is singular to the last bit, so the refusal below is
        // tested on a true zero and not on a tiny determinant.
        ASSERT_EQ(kmMat4Determinant(&m), 0.0f);
        // A refused inverse returns null and leaves the output as it was; it does not fall back to
        // identity or zeros.
        kmMat4 out = Sentinel();
        EXPECT_EQ(kmMat4Inverse(&out, &m), nullptr);
        ExpectMatEq(out, Sentinel());
    }
}

// ---------------------------------------------------------------------------
// Plane and ray

TEST(KmPlane, FromPointsGivesUnitNormalAndSignedDistance)
{
    // The edges b - a = (1, 0, 0) and c - a = (0, 1, 0) have the cross product (0, 0, 1), and d =
    // -(normal . a) = -2. The point (3, 4, 7) is then at 7 - 2 = 5, on the side the normal faces.
    kmVec3 a(0, 0, 2), b(1, 0, 2), c(0, 1, 2);
    kmPlane p;
    ASSERT_EQ(kmPlaneFromPoints(&p, &a, &b, &c), &p);
    EXPECT_FLOAT_EQ(p.a, 0);
    EXPECT_FLOAT_EQ(p.b, 0);
    EXPECT_FLOAT_EQ(p.c, 1);
    EXPECT_FLOAT_EQ(p.d, -2);
    EXPECT_FLOAT_EQ(p.a * 3 + p.b * 4 + p.c * 7 + p.d, 5);

    // Swapping the last two points reverses the winding, which negates the normal and d together:
    // the same plane facing the other way.
    kmPlaneFromPoints(&p, &a, &c, &b);
    EXPECT_FLOAT_EQ(p.c, -1);
    EXPECT_FLOAT_EQ(p.d, 2);

    kmVec3 d(1, 1, 1), e(3, 1, 1), f(1, 1, 5); // the plane y = 1, tilted input scale
    // The edges (0, 0, 4) and (2, 0, 0) have the cross product (0, 8, 0). It must be scaled to
    // unit length, or the value for y = 9 would be a multiple of the true distance 8.
    kmPlaneFromPoints(&p, &d, &f, &e);
    EXPECT_NEAR(p.b, 1, 1e-6f);
    EXPECT_NEAR(p.b * 9 + p.d, 8, 1e-5f);
}

// The ray is finite: it ends at start + direction, so the direction's length matters and must not
// be normalised away.
TEST(KmRay2, IntersectsSegmentsWithinTolerance)
{
    struct Case {
        const char* name;
        kmVec2 start, dir, p1, p2;
        int hit;
        kmVec2 at;
    };
    // The tolerance of 1/64, about 0.0156, is a distance and not a fraction of the ray. For a ray
    // of length 10, x = 10.01 overshoots by 0.01 and hits; x = 10.05 overshoots by 0.05 and
    // misses, although that is just 0.005 of the length. In the last row the hit is reported at
    // (5, 0), where the lines meet, not at the segment's end (5, 0.01).
    const Case cases[] = {
        {"crossing", {0, 0}, {10, 0}, {5, -5}, {5, 5}, 1, {5, 0}},
        {"crossing diagonal", {0, 0}, {4, 4}, {0, 4}, {4, 0}, 1, {2, 2}},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, 0, {}},
        {"closer to parallel than 1/64", {0, 0}, {10, 0}, {0, 1}, {10, 1.001f}, 0, {}},
        {"segment end touching the ray", {0, 0}, {10, 0}, {3, 0}, {3, 2}, 1, {3, 0}},
        {"just beyond the ray's second point", {0, 0}, {10, 0}, {10.01f, -1}, {10.01f, 1}, 1, {10.01f, 0}},
        {"beyond the ray by more than 1/64", {0, 0}, {10, 0}, {10.05f, -1}, {10.05f, 1}, 0, {}},
        {"behind the ray's start", {0, 0}, {10, 0}, {-1, -1}, {-1, 1}, 0, {}},
        {"lines meet outside the segment", {0, 0}, {10, 0}, {5, 1}, {5, 3}, 0, {}},
        {"segment ends just short of the ray", {0, 0}, {10, 0}, {5, 0.01f}, {5, 3}, 1, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kmRay2 ray;
        ray.start = c.start;
        ray.direction = c.dir;
        // A marker that no case produces: on a miss the output point must be left alone.
        kmVec2 out(99, 99);
        EXPECT_EQ(kmRay2IntersectLineSegment(&ray, &c.p1, &c.p2, &out), c.hit);
        if (c.hit) {
            EXPECT_NEAR(out.x, c.at.x, 1e-5f);
            EXPECT_NEAR(out.y, c.at.y, 1e-5f);
        } else {
            EXPECT_EQ(out.x, 99);
            EXPECT_EQ(out.y, 99);
        }
    }
}

// ---------------------------------------------------------------------------
// Matrix stacks

class KmGLStack : public ::testing::Test {
protected:
    // The stacks are globals created on first use. Freeing them beforehand gives each test that
    // first use again, and freeing them afterwards leaves nothing for the next.
    void SetUp() override { kmGLFreeAll(); }
    void TearDown() override { kmGLFreeAll(); }

    // Starts from the sevens, so an unknown mode, which writes nothing, comes back as the
    // sentinel. Reading also creates the stacks if there are none yet.
    static kmMat4 Get(kmGLEnum mode)
    {
        kmMat4 m = Sentinel();
        kmGLGetMatrix(mode, &m);
        return m;
    }
};

TEST_F(KmGLStack, FirstCallCreatesThreeIdentityStacksWithModelViewCurrent)
{
    ASSERT_EQ(current_stack, nullptr);
    const kmMat4 t = Translation(1, 2, 3);
    // Loading replaces the top entry instead of adding one, so the count below stays at 1 even for
    // the stack that was loaded.
    kmGLLoadMatrix(&t);

    EXPECT_EQ(current_stack, &modelview_matrix_stack);
    for (km_mat4_stack* s : {&modelview_matrix_stack, &projection_matrix_stack, &texture_matrix_stack}) {
        EXPECT_EQ(s->item_count, 1);
        // Room for 30 entries is reserved at the start, though one is in use.
        EXPECT_EQ(s->capacity, 30);
        EXPECT_EQ(s->top, &s->stack[0]);
    }
    ExpectMatEq(Get(KM_GL_MODELVIEW), t);
    ExpectMatEq(Get(KM_GL_PROJECTION), Identity());
    ExpectMatEq(Get(KM_GL_TEXTURE), Identity());
}

TEST_F(KmGLStack, ModesSelectTheirStackAndUnknownModesChangeNothing)
{
    const kmMat4 p = Translation(0, 0, -9), tex = Translation(0.5f, 0, 0), mv = RotationZ(1);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&p);
    kmGLMatrixMode(0x1703); // not a stack: projection stays current
    kmGLLoadMatrix(&p);
    EXPECT_EQ(current_stack, &projection_matrix_stack);
    kmGLMatrixMode(KM_GL_TEXTURE);
    kmGLLoadMatrix(&tex);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&mv);

    ExpectMatEq(Get(KM_GL_PROJECTION), p);
    ExpectMatEq(Get(KM_GL_TEXTURE), tex);
    ExpectMatEq(Get(KM_GL_MODELVIEW), mv);
    ExpectMatEq(Get(0), Sentinel());
    ExpectMatEq(Get(0x1FFF), Sentinel());
}

TEST_F(KmGLStack, MultTranslatePushAndPopComposeLikeGL)
{
    const kmMat4 r = RotationZ(kPi / 2), s = Translation(0, 0, 4);
    // Each call multiplies on the right of the current top: identity, then R, then R·T.
    kmGLLoadIdentity();
    kmGLMultMatrix(&r);
    kmGLTranslatef(1, 2, 3);

    const kmMat4 t = Translation(1, 2, 3);
    kmMat4 rt;
    kmMat4Multiply(&rt, &r, &t);
    const kmMat4 saved = Get(KM_GL_MODELVIEW);
    ExpectMatNear(saved, rt, 1e-6f);
    // Translate applies first, then the rotation: (0, 0, 0) → (1, 2, 3) → (−2, 1, 3).
    const kmVec3 p = Transform(kmVec3(0, 0, 0), saved);
    EXPECT_NEAR(p.x, -2, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);

    // A push copies the top, so the current matrix reads the same before and after it.
    kmGLPushMatrix();
    ExpectMatEq(Get(KM_GL_MODELVIEW), saved);
    kmGLMultMatrix(&s);
    // Push and pop act on the stack selected at that moment. The projection pair here must not
    // disturb the extra model-view entry, which is popped after switching back.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
    ExpectMatEq(Get(KM_GL_MODELVIEW), saved);
    EXPECT_EQ(modelview_matrix_stack.item_count, 1);
}

TEST_F(KmGLStack, GrowsPast30EntriesKeepingEveryEntry)
{
    kmGLLoadIdentity();
    // Entry i holds the sum of the moves so far, i * (i + 1) / 2, so 30 gives 465. With the first
    // identity that makes 31 entries, one more than fits, and the storage grows by 50 to 80.
    for (int i = 1; i <= 30; ++i) {
        kmGLPushMatrix();
        kmGLTranslatef(float(i), 0, 0);
    }
    EXPECT_EQ(modelview_matrix_stack.item_count, 31);
    EXPECT_EQ(modelview_matrix_stack.capacity, 80);
    // Growing can move the storage, so top has to be set again from the new base.
    EXPECT_EQ(modelview_matrix_stack.top, &modelview_matrix_stack.stack[30]);

    // Walks back down from 465 to 0, checking that the entries survived the move. The last pop
    // meets a single entry and leaves it there.
    for (int i = 30; i >= 0; --i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Get(KM_GL_MODELVIEW).mat[12], float(i * (i + 1) / 2));
        kmGLPopMatrix();
    }
    EXPECT_EQ(modelview_matrix_stack.capacity, 80); // never shrinks
}

TEST_F(KmGLStack, UnbalancedPopKeepsTheLastEntry)
{
    // A pop does not create the stacks, unlike loading, translating or reading.
    kmGLPopMatrix(); // before the stacks exist
    EXPECT_EQ(current_stack, nullptr);

    const kmMat4 t = Translation(5, 6, 7);
    kmGLLoadMatrix(&t);
    // The refused pop reports itself on standard output, so the capture has to begin before it and
    // end right after.
    testing::internal::CaptureStdout();
    kmGLPopMatrix();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("CC: "), std::string::npos);
    EXPECT_EQ(modelview_matrix_stack.item_count, 1);
    ExpectMatEq(Get(KM_GL_MODELVIEW), t);
    // The kept entry is still a valid top that can be written to.
    kmGLLoadIdentity();
    ExpectMatEq(Get(KM_GL_MODELVIEW), Identity());
}

TEST_F(KmGLStack, TranslateAsFirstCallStartsFromIdentity)
{
    kmGLTranslatef(1, 2, 3);
    // Exact equality holds because the product of the identity and T involves nothing that rounds.
    ExpectMatEq(Get(KM_GL_MODELVIEW), Translation(1, 2, 3));
}

TEST_F(KmGLStack, FreeAllStartsOverFromThreeIdentities)
{
    const kmMat4 t = Translation(1, 1, 1);
    // Gives all three stacks two entries and a matrix other than identity, and leaves the texture
    // stack selected, so that a partial reset would show.
    for (kmGLEnum mode : {KM_GL_MODELVIEW, KM_GL_PROJECTION, KM_GL_TEXTURE}) {
        kmGLMatrixMode(mode);
        kmGLLoadMatrix(&t);
        kmGLPushMatrix();
    }
    kmGLFreeAll();
    EXPECT_EQ(current_stack, nullptr);
    EXPECT_EQ(projection_matrix_stack.stack, nullptr);
    EXPECT_EQ(projection_matrix_stack.capacity, 0);

    // Reading is the first use after the free, so it builds the stacks anew. The model-view stack
    // is current again although texture was selected before.
    ExpectMatEq(Get(KM_GL_PROJECTION), Identity());
    EXPECT_EQ(current_stack, &modelview_matrix_stack);
    for (km_mat4_stack* s : {&modelview_matrix_stack, &projection_matrix_stack, &texture_matrix_stack})
        EXPECT_EQ(s->item_count, 1);
}

TEST(KmMat4Stack, InitializePushPopRelease)
{
    km_mat4_stack s;
    // Reserves the storage but adds no entry, so top stays null until the first push.
    km_mat4_stack_initialize(&s);
    EXPECT_EQ(s.capacity, 30);
    EXPECT_EQ(s.item_count, 0);
    EXPECT_EQ(s.top, nullptr);

    // Pushing the top onto itself while the storage moves must copy the old value.
    kmMat4 m = Translation(1, 0, 0);
    km_mat4_stack_push(&s, &m);
    // s.top points into the storage that a push may replace. Growth happens with 30 and again with
    // 80 entries in use, so 101 entries end at a capacity of 30 + 50 + 50 = 130.
    for (int i = 0; i < 100; ++i)
        km_mat4_stack_push(&s, s.top);
    EXPECT_EQ(s.item_count, 101);
    EXPECT_EQ(s.capacity, 130);
    for (int i = 0; i < 101; ++i)
        ASSERT_EQ(s.stack[i].mat[12], 1.0f) << i;

    // At this level a stack may be emptied completely, unlike the GL-like calls, which keep a last
    // entry. One more pop on the empty stack leaves the count at 0.
    for (int i = 0; i < 101; ++i)
        km_mat4_stack_pop(&s);
    EXPECT_EQ(s.item_count, 0);
    EXPECT_EQ(s.top, nullptr);
    km_mat4_stack_pop(&s);
    EXPECT_EQ(s.item_count, 0);

    // Resets the fields as well as giving up the storage, so no stale pointer stays in the
    // structure.
    km_mat4_stack_release(&s);
    EXPECT_EQ(s.capacity, 0);
    EXPECT_EQ(s.stack, nullptr);
    EXPECT_EQ(s.top, nullptr);
}

} // namespace
