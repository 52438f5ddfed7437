// Engine math: left-handed row-vector matrix builders, overlap tests, box,
// frustum and camera, random numbers, colours, hashes and text numbers.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/CCRandom.h"
#include "vxMath/vxMath.h"

using namespace vx::math;

namespace {

// π/2 in radians. The rotation builders and the frustum take radians, while the perspective
// builder and the camera's SetFOVY take degrees.
constexpr float kHalfPi = 1.5707963f;

// A tolerance of 0 demands equal elements; the tests use it where a result must match another one
// exactly or stay unwritten.
void ExpectMatNear(const kmMat4& expected, const kmMat4& actual, float tol = 1e-5f)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(expected.mat[i], actual.mat[i], tol) << "element " << i;
    }
}

// Fills the matrix in storage order, so the translation sits in elements 12 to 14. The list must
// hold exactly sixteen values: fewer leave elements unset and more write past the end.
kmMat4 Mat(std::initializer_list<float> v)
{
    kmMat4 m;
    int i = 0;
    for (float f : v) {
        m.mat[i++] = f;
    }
    return m;
}

// Takes a point through the matrix as a row vector, translation included and with no division by
// w.
kmVec3 Apply(const kmMat4& m, kmVec3 v)
{
    kmVec3 out;
    MathVec3Transform(&out, &v, &m);
    return out;
}

void ExpectVecNear(const kmVec3& e, const kmVec3& a, float tol = 1e-4f)
{
    EXPECT_NEAR(e.x, a.x, tol);
    EXPECT_NEAR(e.y, a.y, tol);
    EXPECT_NEAR(e.z, a.z, tol);
}

TEST(VxMath, MatrixBuildersGiveTheirRowMajorElements)
{
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    // The factor is slightly smaller than π/180, so half of 90° becomes 0.785385 rad and its
    // cotangent 1.0000263. Expecting a plain 1 would be off by 2.6e-5, more than the tolerance of
    // 1e-5.
    const float p = 1.0000263f;  // cot(45°) with the 0.017453 degree factor
    struct Case {
        const char* name;
        std::function<kmMat4*(kmMat4*)> build;
        kmMat4 expected;
    };
    const kmVec3 eye(0, 0, -5), origin(0, 0, 0), up(0, 1, 0);
    // A quaternion carries half the angle: 0.25 in the sine and cosine stands for a turn of 0.5.
    const kmQuaternion qY{0.0f, std::sin(0.25f), 0.0f, std::cos(0.25f)};  // 0.5 rad about y
    // For the perspective case, far / (far - near) = 11 / 10 = 1.1 and -near × 1.1 = -1.1. The
    // orthographic one gives 2 / 8 = 0.25, 2 / 4 = 0.5, 1 / (258 - 2) = 1 / 256 and -2 / 256 for
    // the depth offset.
    const Case cases[] = {
        {"identity", [](kmMat4* m) { return MathMatrixIdentity(m); },
         Mat({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"translation", [](kmMat4* m) { return MathMatrixTranslation(m, 1, 2, 3); },
         Mat({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1})},
        {"scaling", [](kmMat4* m) { return MathMatrixScaling(m, 2, 3, 4); },
         Mat({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1})},
        {"rotation x", [](kmMat4* m) { return MathMatrixRotationX(m, 0.5f); },
         Mat({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1})},
        {"rotation y", [](kmMat4* m) { return MathMatrixRotationY(m, 0.5f); },
         Mat({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1})},
        {"rotation z", [](kmMat4* m) { return MathMatrixRotationZ(m, 0.5f); },
         Mat({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"quaternion equals rotation y", [&](kmMat4* m) { return MathMatrixRotationQuaternion(m, &qY); },
         Mat({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1})},
        {"look-at from -z", [&](kmMat4* m) { return MathMatrixLookAtLH(m, &eye, &origin, &up); },
         Mat({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1})},
        {"perspective 90° aspect 2", [](kmMat4* m) { return MathMatrixPerspectiveFovLH(m, 90, 2, 1, 11); },
         Mat({p / 2, 0, 0, 0, 0, p, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0})},
        {"ortho", [](kmMat4* m) { return MathMatrixOrthoLH(m, 8, 4, 2, 258); },
         Mat({0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1.0f / 256, 0, 0, 0, -2.0f / 256, 1})},
        {"y billboard, eye on +x", [](kmMat4* m) {
             // The eye's height of 1 leaves no trace in the result: this billboard turns about y
             // only, taking the local z axis to +x.
             const kmVec3 e(3, 1, 0), t(0, 0, 0), u(0, 1, 0);
             return MathMatrixYBillBoardLH(m, &e, &t, &u);
         },
         Mat({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1})},
        {"z billboard drops translation", [&](kmMat4* m) { return MathMatrixZBillBoardLH(m, &eye, &origin, &up); },
         Mat({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        kmMat4 m;
        // Every element starts as a huge number (bytes 7F 7F 7F 7F), so one that a builder forgets
        // to write can't pass by chance.
        std::memset(&m, 0x7F, sizeof(m));
        // Builders return their output pointer, which lets other tests use a call directly as an
        // argument.
        ASSERT_EQ(&m, k.build(&m));
        ExpectMatNear(k.expected, m);
    }
}

TEST(VxMath, PerspectiveRefusesDegenerateInputsAndLeavesTheOutput)
{
    // Equal near and far planes and a zero aspect would each divide by zero, and a zero angle has
    // no cotangent.
    struct Case {
        float fov, aspect, zn, zf;
    } const cases[] = {{60, 1.5f, 5, 5}, {0, 1.5f, 1, 100}, {60, 0, 1, 100}};
    for (const Case& k : cases) {
        kmMat4 m = Mat({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        const kmMat4 before = m;
        EXPECT_EQ(nullptr, MathMatrixPerspectiveFovLH(&m, k.fov, k.aspect, k.zn, k.zf));
        // A refusal is a null result and an output that is the same to the last bit, so a caller
        // may keep using its previous matrix.
        EXPECT_EQ(0, std::memcmp(&before, &m, sizeof(m)));
    }
}

TEST(VxMath, MultiplyIsAnAffineRowVectorProductThatMayWriteAnInput)
{
    kmMat4 s, r, t, sr, srt;
    MathMatrixScaling(&s, 2, 2, 2);
    MathMatrixRotationZ(&r, kHalfPi);
    MathMatrixTranslation(&t, 10, 0, 0);
    MathMatrixMultiply(&sr, &s, &r);
    MathMatrixMultiply(&srt, &sr, &t);
    // Scale first, then rotate, then translate: (1, 0, 0) → (2, 0, 0) → (0, 2, 0) → (10, 2, 0).
    ExpectVecNear(kmVec3(10, 2, 0), Apply(srt, kmVec3(1, 0, 0)));

    // The output is the left factor here and the right one below. An element overwritten before
    // its last read would break the exact match.
    kmMat4 a = sr;
    MathMatrixMultiply(&a, &a, &t);
    ExpectMatNear(srt, a, 0.0f);
    kmMat4 b = t;
    MathMatrixMultiply(&b, &sr, &b);
    ExpectMatNear(srt, b, 0.0f);

    // The last column is (0, 0, 0, 1) whatever the inputs carry there.
    kmMat4 proj, out;
    // A perspective matrix has 1 in element 11 and 0 in element 15, which a full 4 × 4 product
    // would carry on. This one does not, so it can't be used to join a projection to another
    // matrix.
    MathMatrixPerspectiveFovLH(&proj, 60, 1, 1, 100);
    MathMatrixMultiply(&out, &proj, &proj);
    EXPECT_EQ(0.0f, out.mat[3]);
    EXPECT_EQ(0.0f, out.mat[7]);
    EXPECT_EQ(0.0f, out.mat[11]);
    EXPECT_EQ(1.0f, out.mat[15]);
}

TEST(VxMath, InverseUndoesTheMatrixAndRefusesSingularOnes)
{
    kmMat4 r, t, m, inv, product, identity;
    MathMatrixRotationY(&r, 0.7f);
    MathMatrixTranslation(&t, 3, -4, 5);
    MathMatrixMultiply(&m, &r, &t);
    ASSERT_NE(nullptr, MathMatrixInverse(&inv, &m));
    MathMatrixMultiply(&product, &m, &inv);
    ExpectMatNear(*MathMatrixIdentity(&identity), product);

    kmMat4 inPlace = m;
    // Input and output may be the same matrix, and the result must equal the separate one exactly.
    ASSERT_NE(nullptr, MathMatrixInverse(&inPlace, &inPlace));
    ExpectMatNear(inv, inPlace, 0.0f);

    kmMat4 singular;
    // A zero scale on y makes the determinant 0, so no inverse exists. The output starts as a
    // translation so that any write to it would show.
    MathMatrixScaling(&singular, 1, 0, 1);
    kmMat4 untouched = t;
    EXPECT_EQ(nullptr, MathMatrixInverse(&untouched, &singular));
    ExpectMatNear(t, untouched, 0.0f);
}

TEST(VxMath, DecomposeRecoversScaleRotationAndTranslation)
{
    kmMat4 s, r, t, sr, m;
    MathMatrixScaling(&s, 2, 3, 4);
    MathMatrixRotationY(&r, 0.5f);
    MathMatrixTranslation(&t, 1, 2, 3);
    // With the scale first, each row of the product is a rotation row stretched by one factor, 2,
    // 3 or 4, so the parts can be separated. Rotating first would mix the factors within the rows.
    MathMatrixMultiply(&sr, &s, &r);
    MathMatrixMultiply(&m, &sr, &t);

    kmVec3 scale, translation;
    kmMat4 rotation;
    kmQuaternion q;
    MathMatrixDecompose(&scale, &rotation, &q, &translation, &m);
    ExpectVecNear(kmVec3(2, 3, 4), scale);
    ExpectVecNear(kmVec3(1, 2, 3), translation);
    ExpectMatNear(r, rotation);
    kmMat4 fromQuat;
    ExpectMatNear(r, *MathMatrixRotationQuaternion(&fromQuat, &q));

    kmVec3 scaleOnly;
    ExpectVecNear(kmVec3(2, 3, 4), *MathMatrixDecomposeScale(&scaleOnly, &m));
    kmMat4 rotOnly;
    ExpectMatNear(r, *MathMatrixDecomposeRot(&rotOnly, &m));

    // A mirror: negative determinant negates the rotation and the scale.
    kmMat4 mirror;
    MathMatrixScaling(&mirror, -1, 1, 1);
    // The rows have length 1 and the determinant is -1, so the scale becomes (-1, -1, -1) and the
    // rotation diag(1, -1, -1); their product is the mirror again. The null arguments show that
    // the quaternion and the translation are optional.
    MathMatrixDecompose(&scale, &rotation, nullptr, nullptr, &mirror);
    ExpectVecNear(kmVec3(-1, -1, -1), scale);
    ExpectMatNear(Mat({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}), rotation);
}

TEST(VxMath, VectorTransformsAndQuaternions)
{
    // Element 3 makes w = 1 × 0.5 + 1 = 1.5 for the vector (1, 1, 1). The plain transform ignores
    // it and gives 1 + 10, 2 + 20, 3 + 30; the coordinate form divides by it; the normal form
    // leaves out the translation and gives (1, 2, 3).
    const kmMat4 m = Mat({1, 0, 0, 0.5f, 0, 2, 0, 0, 0, 0, 3, 0, 10, 20, 30, 1});
    const kmVec3 v(1, 1, 1);
    kmVec3 out;
    ExpectVecNear(kmVec3(11, 22, 33), *MathVec3Transform(&out, &v, &m));
    ExpectVecNear(kmVec3(11 / 1.5f, 22 / 1.5f, 33 / 1.5f), *MathVec3TransformCoord(&out, &v, &m));
    ExpectVecNear(kmVec3(1, 2, 3), *MathVec3TransformNormal(&out, &v, &m));

    const kmVec2 a(1, 2), b(4, 6);
    EXPECT_FLOAT_EQ(5.0f, MathP2PDistance(&a, &b));
    const kmVec2 d(3, 4);
    EXPECT_FLOAT_EQ(5.0f, MathVec2Length(&d));

    kmQuaternion q{0, 0, 3, 4}, n;
    MathQuaternionNormalize(&n, &q);
    EXPECT_FLOAT_EQ(0.6f, n.z);
    EXPECT_FLOAT_EQ(0.8f, n.w);

    // Opposite hemispheres: b is taken negated, so the blend stays near a.
    const kmQuaternion qa{0, 0, 0, 1}, qb{0, 0, 0, -1};
    kmQuaternion blend;
    // Once negated, qb equals qa. The angle between them is then 0, where the plain sine formula
    // would divide by zero.
    MathQuaternionSlerp(&blend, &qa, &qb, 0.25f);
    EXPECT_FLOAT_EQ(1.0f, blend.w);
}

TEST(VxMath, RectanglesIntersectUnlessOneLiesBeyondTheOther)
{
    // The fields run left, right, top, bottom, not in corner pairs. Edges are inclusive:
    // rectangles that share only a side or a corner count as hits.
    const RECTF base{0, 10, 0, 10};
    struct Case {
        const char* name;
        RECTF other;
        bool hit;
    } const cases[] = {
        {"overlap", {5, 15, 5, 15}, true},
        {"inside", {2, 3, 2, 3}, true},
        {"shares the right edge", {10, 20, 0, 10}, true},
        {"shares the bottom edge", {0, 10, 10, 20}, true},
        {"shares a corner", {10, 20, 10, 20}, true},
        {"right of it", {10.5f, 20, 0, 10}, false},
        {"left of it", {-5, -0.5f, 0, 10}, false},
        {"below top", {0, 10, -9, -1}, false},
        {"beyond bottom", {0, 10, 11, 12}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.hit, CheckRectIsIntersect(base, k.other));
        EXPECT_EQ(k.hit, CheckRectIsIntersect(k.other, base));
    }
}

TEST(VxMath, QuadsIntersectOnlyWhenTheirEdgesCross)
{
    const RECTF rect{0, 10, 0, 10};
    auto quad = [](float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
        tagQuad q;
        q.p0 = kmVec2(x0, y0);
        q.p1 = kmVec2(x1, y1);
        q.p2 = kmVec2(x2, y2);
        q.p3 = kmVec2(x3, y3);
        return q;
    };
    // Only crossing edges count, so a quad wholly inside the rectangle is no hit, and a caller
    // that cares about containment must test for it separately. The diamond's edge from (8, 12) to
    // (12, 8) meets the rectangle just at its corner (10, 10), which is enough. The bar crosses
    // although neither shape has a corner inside the other.
    struct Case {
        const char* name;
        tagQuad q;
        bool hit;
    } const cases[] = {
        {"diamond across the corner", quad(8, 12, 12, 8, 16, 12, 12, 16), true},
        {"long bar through the middle", quad(-5, 4, 15, 4, 15, 6, -5, 6), true},
        {"wholly inside, no crossing", quad(2, 2, 8, 2, 8, 8, 2, 8), false},
        {"far away", quad(20, 20, 30, 20, 30, 30, 20, 30), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.hit, CheckRectIsIntersectQuad(rect, k.q));
    }

    // The diagonals a-b and c-d cross at (5, 5). The point starts at (-1, -1) to show that even a
    // hit leaves it alone, so callers can't take the crossing from it.
    const kmVec2 a(0, 0), b(10, 10), c(0, 10), d(10, 0), e(20, 20), f(30, 0);
    kmVec2 out(-1, -1);
    EXPECT_TRUE(CheckLineSegmentIntersectLineSegment(&a, &b, &c, &d, &out));
    EXPECT_EQ(-1.0f, out.x);  // not written
    EXPECT_FALSE(CheckLineSegmentIntersectLineSegment(&a, &b, &e, &f, &out));  // would meet beyond b
    EXPECT_FALSE(CheckLineSegmentIntersectLineSegment(&a, &b, &d, &e, &out));  // parallel
}

TEST(VxMath, BoundingBoxPlanesFaceInwardsAndFollowItsTransform)
{
    BoundingBox box;
    ExpectVecNear(kmVec3(-0.5f, -0.5f, -0.5f), box.m_vMin);
    box.Set(kmVec3(-1, -2, -3), kmVec3(1, 2, 3));
    // The radius is half the diagonal: half extents of 1, 2 and 3 give √(1 + 4 + 9).
    EXPECT_NEAR(std::sqrt(14.0f), box.m_fRadius, 1e-5f);
    // Corner numbers are specific to the box: its corner 7 is (-x, +y, +z), while corner 7 of a
    // frustum has the largest x, y and z. Code must not share an index between the two.
    ExpectVecNear(kmVec3(1, -2, 3), box.m_vCorners[2]);
    ExpectVecNear(kmVec3(-1, 2, 3), box.m_vCorners[7]);
    // A plane's value at the origin is just its d, so a positive d puts the centre on the positive
    // side.
    for (const kmPlane& p : box.m_planes) {
        EXPECT_GT(p.d, 0.0f);  // the centre (origin) is on the inner side
    }

    kmMat4 t;
    MathMatrixTranslation(&t, 5, 0, -1);
    BoundingBox moved = box;
    moved.Transform(t);
    ExpectVecNear(kmVec3(4, -2, -4), moved.m_vMin);
    ExpectVecNear(kmVec3(6, 2, 2), moved.m_vMax);
    ExpectVecNear(kmVec3(5, 0, -1), moved.m_vCenter);
    ExpectVecNear(kmVec3(6, -2, 2), moved.m_vCorners[2]);
    EXPECT_NEAR(box.m_fRadius, moved.m_fRadius, 1e-5f);

    // After a rotation the corners stay rotated while min and max enclose them.
    BoundingBox cube;
    cube.Set(kmVec3(-1, -1, -1), kmVec3(1, 1, 1));
    kmMat4 r;
    // A turn of 45° brings corners that lie √2 from the y axis onto the x and z axes, so the
    // enclosing box grows from ±1 to ±√2.
    MathMatrixRotationY(&r, 0.78539816f);
    cube.Transform(r);
    EXPECT_NEAR(-std::sqrt(2.0f), cube.m_vMin.x, 1e-4f);
    EXPECT_NEAR(std::sqrt(2.0f), cube.m_vMax.z, 1e-4f);
    ExpectVecNear(Apply(r, kmVec3(1, -1, -1)), cube.m_vCorners[1]);
}

// The last argument is half the edge length: BoxAt(9, 0, 10, 1) covers x from 8 to 10.
BoundingBox BoxAt(float x, float y, float z, float half)
{
    BoundingBox b;
    b.Set(kmVec3(x - half, y - half, z - half), kmVec3(x + half, y + half, z + half));
    return b;
}

TEST(VxMath, OrthographicFrustumKeepsBoxesInViewAndRejectsOthers)
{
    // The game's 3-D pass: view from -z, orthographic 16 × 8, near 2, far 256.
    kmMat4 view, proj;
    const kmVec3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
    MathMatrixLookAtLH(&view, &eye, &at, &up);
    MathMatrixOrthoLH(&proj, 16, 8, 2, 256);
    Frustum f;
    // Near and far are passed again beside the projection and must repeat the values it was built
    // with. Measured from the eye at z = -10, they put the planes at z = -8 and z = 246.
    f.CalculateFrustumLH(&view, &proj, &eye, 2, 256, kHalfPi);
    ExpectVecNear(kmVec3(-8, -4, -8), f.m_vCorners[0]);
    ExpectVecNear(kmVec3(8, 4, 246), f.m_vCorners[7]);

    // The side planes lie at x = ±8 and y = ±4. A box from 7.5 to 9.5 straddles the right one and
    // is kept, while one from 8 to 10 only touches it and is rejected, unlike the rectangle test,
    // where touching counts.
    struct Case {
        const char* name;
        BoundingBox box;
        bool kept;
    } const cases[] = {
        {"centre", BoxAt(0, 0, 10, 1), true},
        {"straddles the right plane", BoxAt(8.5f, 0, 10, 1), true},
        {"beyond the right plane", BoxAt(10, 0, 10, 1), false},
        {"beyond the left plane", BoxAt(-10, 0, 10, 1), false},
        {"above the top", BoxAt(0, 6, 10, 1), false},
        {"below the bottom", BoxAt(0, -6, 10, 1), false},
        {"before near", BoxAt(0, 0, -10, 1), false},
        {"past far", BoxAt(0, 0, 300, 1), false},
        {"touches the right plane from outside", BoxAt(9, 0, 10, 1), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.kept, f.TestBoundingBoxIntersected(k.box));
    }
}

TEST(VxMath, PerspectiveFrustumWidensWithDistance)
{
    Camera cam;
    cam.SetPosition(0, 0, 0);
    cam.SetLookAt(0, 0, 1);
    cam.SetFOVY(90);
    cam.SetNear(1);
    cam.SetFar(100);
    Frustum f;
    // The angle is given in radians here and must match the 90 degrees set on the camera.
    f.CalculateFrustumLH(&cam.GetViewMatrix(), &cam.m_matProjection, &cam.m_vPosition, 1, 100, kHalfPi);
    // At distance 50 the view reaches ±50: a box at x = 40 is in view, at x = 60 not.
    EXPECT_TRUE(f.TestBoundingBoxIntersected(BoxAt(40, 0, 50, 1)));
    EXPECT_TRUE(f.TestBoundingBoxIntersected(BoxAt(0, -45, 50, 1)));
    EXPECT_FALSE(f.TestBoundingBoxIntersected(BoxAt(60, 0, 50, 1)));
    // This box ends at z = 0.3, before the near plane at 1.
    EXPECT_FALSE(f.TestBoundingBoxIntersected(BoxAt(0, 0, 0.2f, 0.1f)));
}

TEST(VxMath, CameraRebuildsItsMatricesAndKeepsARefusedProjection)
{
    Camera cam;
    ExpectVecNear(kmVec3(-5, 5, -5), cam.m_vPosition);
    EXPECT_EQ(50.0f, cam.m_fFar);

    cam.SetPosition(kmVec3(0, 0, -5));
    kmMat4 expectedView;
    const kmVec3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    ExpectMatNear(*MathMatrixLookAtLH(&expectedView, &eye, &at, &up), cam.GetViewMatrix());
    // Looking from -z towards the origin, forward is +z and right is +x, as a left-handed system
    // with y up requires. CalculateAxis below returns the up axis.
    ExpectVecNear(kmVec3(0, 0, 1), cam.m_vForwardAxis);
    ExpectVecNear(kmVec3(1, 0, 0), cam.m_vRightAxis);
    ExpectVecNear(kmVec3(0, 1, 0), cam.CalculateAxis());

    // The billboard undoes the view's rotation only.
    cam.SetPosition(3, 4, -5);
    kmMat4 product;
    MathMatrixMultiply(&product, &cam.GetBillboardZ(), &cam.GetViewMatrix());
    // A rotation with three ones on its diagonal can only be the identity, so the other elements
    // need no check. Translation is left out, as the view still has its own.
    for (int i : {0, 5, 10}) {
        EXPECT_NEAR(1.0f, product.mat[i], 1e-5f);
    }
    EXPECT_EQ(0.0f, cam.GetBillboardZ().mat[12]);

    kmMat4 expectedY;
    ExpectMatNear(*MathMatrixYBillBoardLH(&expectedY, &cam.m_vPosition, &cam.m_vLookAt, &cam.m_vUp),
                  cam.GetBillboardY());

    cam.SetFOVY(60);
    const kmMat4 good = cam.m_matProjection;
    // Equal near and far planes are the degenerate input that the perspective builder refuses.
    cam.SetFar(cam.m_fNear);  // refused: keeps the last projection
    ExpectMatNear(good, cam.m_matProjection, 0.0f);
    cam.SetAspect(0);
    ExpectMatNear(good, cam.m_matProjection, 0.0f);
    cam.SetFar(200);
    cam.SetAspect(2);
    // Element 0 is the cotangent divided by the aspect and element 5 the cotangent alone. The
    // angle has not changed since the saved matrix, so an aspect of 2 must give half of its
    // element 5.
    EXPECT_NEAR(good.mat[5] / 2, cam.m_matProjection.mat[0], 1e-5f);
}

TEST(VxMath, RandomNumbersStayInTheirRanges)
{
    EXPECT_EQ(5, MathRandNumber(5, 5));
    // With the bounds reversed, the first argument comes back instead of a number between them.
    EXPECT_EQ(7, MathRandNumber(7, 3));
    EXPECT_EQ(2.0f, MathRandFloat(2, 2));
    EXPECT_EQ(9.0f, MathRandFloat(9, 1));

    // The fixed seed makes the counts repeatable. With the ends at about half weight, 2,000 draws
    // over -1 to 2 fall near 333, 667, 667 and 333, far enough apart for the comparisons below.
    cc::random::Seed(1234);
    int seen[4] = {};
    for (int i = 0; i < 2000; ++i) {
        const int n = MathRandNumber(-1, 2);
        ASSERT_GE(n, -1);
        ASSERT_LE(n, 2);
        ++seen[n + 1];
        const float f = MathRandFloat(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        // The float range excludes its upper end, whereas the integer range above includes both.
        ASSERT_LT(f, 3.0f);
    }
    for (int count : seen) {
        EXPECT_GT(count, 0);  // both ends reachable
    }
    // The ends carry about half the weight of an inner value.
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_LT(seen[3], seen[2]);
}

TEST(VxMath, ColoursHashesAndSmallNumbers)
{
    // Each colour channel is the product shifted right by 8, not divided by 255: 0x80 × 0xFF =
    // 32640 gives 0x7F, and 0xFF × 0xFF gives 0xFE, so multiplying by white darkens slightly. The
    // alpha of both inputs is dropped and the result is opaque.
    struct ColourCase {
        uint32_t a, b, expected;
    } const colours[] = {
        {0xFF808080u, 0xFFFFFFFFu, 0xFF7F7F7Fu},
        {0x00000000u, 0x00000000u, 0xFF000000u},
        {0x12FF0000u, 0x34FFFFFFu, 0xFFFE0000u},
        {0xFF102030u, 0xFF804020u, 0xFF080806u},
    };
    for (const ColourCase& k : colours) {
        EXPECT_EQ(k.expected, MulColor(k.a, k.b)) << std::hex << k.a << " * " << k.b;
    }

    EXPECT_EQ(0u, MathHash(""));
    EXPECT_EQ(0u, MathHash(nullptr));
    // 65 is the code of 'A': letters are hashed in upper case, which is why names that differ only
    // in case match below. An empty and a null text share the hash 0.
    EXPECT_EQ(65u, MathHash("a"));
    EXPECT_EQ(1090545169u, MathHash("ab"));
    EXPECT_EQ(MathHash("Button_Normal.PNG"), MathHash("button_normal.png"));
    EXPECT_NE(MathHash("button1"), MathHash("button2"));

    // The upper limit comes before the lower one; swapping them would give wrong results without
    // any compile error.
    EXPECT_EQ(2.0f, MathClampf(5, 2, -1));
    EXPECT_EQ(-1.0f, MathClampf(-3, 2, -1));
    EXPECT_EQ(0.5f, MathClampf(0.5f, 2, -1));
    EXPECT_EQ(3.5f, Mathabs(-3.5f));
    EXPECT_EQ(7, Mathabs(-7));
    // INT_MIN has no positive counterpart in an int, so it comes back unchanged and still
    // negative.
    EXPECT_EQ(INT_MIN, Mathabs(INT_MIN));
}

TEST(VxMath, TextToNumbers)
{
    // Decimal text stops at the first other character, but hexadecimal text skips it: "0x1G2"
    // reads as 0x12. Nine hex digits keep the last eight, so the leading 1 is lost. Signed and
    // unsigned results share their bits: -5 is also 0xFFFFFFFB.
    struct Case {
        const char* text;
        int i;
        uint32_t u;
    } const cases[] = {
        {"0x1F", 31, 31u},
        {"0X1f", 31, 31u},
        {"0x", 0, 0u},
        {"12abc", 12, 12u},
        {"0x1G2", 0x12, 0x12u},
        {"0xFFFFFFFF", -1, 0xFFFFFFFFu},
        {"0x123456789", 0x23456789, 0x23456789u},  // digits past the eighth drop out
        {"-5", -5, 0xFFFFFFFBu},
        {"  42", 42, 42u},
        {"x12", 0, 0u},
        {"", 0, 0u},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(k.i, str2int32(k.text));
        EXPECT_EQ(k.u, str2uint32(k.text));
    }
    // The cast picks between the char and wchar_t overloads, since a bare nullptr would fit both.
    EXPECT_EQ(0, str2int32(static_cast<const char*>(nullptr)));
    EXPECT_EQ(0u, str2uint32(nullptr));
    EXPECT_EQ(255, str2int32(L"0xff"));
    EXPECT_EQ(-17, str2int32(L"-17"));
    EXPECT_EQ(0, str2int32(static_cast<const wchar_t*>(nullptr)));
    EXPECT_FLOAT_EQ(1.5f, str2float("1.5e0"));
    EXPECT_FLOAT_EQ(-0.25f, str2float(L"-0.25"));
    EXPECT_EQ(0.0f, str2float(static_cast<const char*>(nullptr)));
}

// Sizes computed from outside numbers (font size x a template's scale) go
// through this conversion: truncation inside int's range, its ends outside.
TEST(VxMath, FloatToIntTruncatesAndSaturates)
{
    // A plain cast of a float outside int's range is undefined in C++, so the ends need their own
    // cases. Floats just below 2^31 are 128 apart, which makes 2147483520 the last one that fits;
    // the next, 2^31 itself, is one more than INT_MAX and saturates. NaN answers 0.
    const struct {
        float in;
        int out;
    } cases[] = {
        {0.9f, 0},
        {-0.9f, 0},
        {22.0f * 16.0f, 352},
        {2147483520.0f, 2147483520},  // largest float below 2^31
        {2147483648.0f, INT_MAX},
        {22.0f * 1e10f, INT_MAX},
        {-2147483648.0f, INT_MIN},
        {-1e30f, INT_MIN},
        {INFINITY, INT_MAX},
        {-INFINITY, INT_MIN},
        {NAN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, MathFloatToInt(c.in)) << c.in;
}

}  // namespace
