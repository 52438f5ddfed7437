#pragma once
// Engine geometry and number toolbox: the 2-D records of drawing and layout,
// left-handed matrix builders, camera, view frustum and culling box, overlap
// tests, random numbers, colour multiply, the image-name hash and the
// text-to-number conversions of layout parsing. Nothing here allocates.
//
// Matrices are kmMat4 with the km memory image (translation in 12, 13, 14).
// The builders below read element (row r, column c) at 4r + c and treat points
// as row vectors multiplied from the left (v' = v·M). Angles are radians,
// fields of view degrees.

#include <cstdint>

#include "km/km.h"

// Rectangle of drawing, layout and hit tests. Width right − left, height
// bottom − top. In the 2-D drawing space y grows upwards, so top is the lower
// edge on screen; a texture source rectangle counts top/bottom in image rows.
struct RECTF {
    float left;
    float right;
    float top;
    float bottom;
};

struct POINTF {
    float x;
    float y;
};

namespace vx {
namespace math {

// Quadrilateral with edges p0→p1, p1→p2, p2→p3, p3→p0.
struct tagQuad {
    kmVec2 p0;
    kmVec2 p1;
    kmVec2 p2;
    kmVec2 p3;
};

// Colour as four floats 0..1.
struct FourFloatColor {
    float r;
    float g;
    float b;
    float a;
};

// ---- Matrix builders: each writes the first argument and returns it ----

kmMat4* MathMatrixIdentity(kmMat4* pOut);
kmMat4* MathMatrixTranslation(kmMat4* pOut, float x, float y, float z);
kmMat4* MathMatrixScaling(kmMat4* pOut, float x, float y, float z);
kmMat4* MathMatrixRotationX(kmMat4* pOut, float fAngle);
kmMat4* MathMatrixRotationY(kmMat4* pOut, float fAngle);
kmMat4* MathMatrixRotationZ(kmMat4* pOut, float fAngle);
// Rotation of the quaternion (x, y, z, w); not normalised first.
kmMat4* MathMatrixRotationQuaternion(kmMat4* pOut, const kmQuaternion* pQ);
// Left-handed view looking from eye towards target.
kmMat4* MathMatrixLookAtLH(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pTarget, const kmVec3* pUp);
// Left-handed perspective, depth 0 at zn and 1 at zf. Returns null and leaves
// pOut untouched when zf = zn, the half angle has no sine, or aspect = 0.
kmMat4* MathMatrixPerspectiveFovLH(kmMat4* pOut, float fFovDegrees, float fAspect, float zn, float zf);
kmMat4* MathMatrixOrthoLH(kmMat4* pOut, float w, float h, float zn, float zf);
// Affine product a·b (row vectors: a first, then b); the last column is always
// (0, 0, 0, 1). pOut may be a or b.
kmMat4* MathMatrixMultiply(kmMat4* pOut, const kmMat4* pA, const kmMat4* pB);
// Inverse by cofactors; pOut may be pM. Returns null and leaves pOut as it was
// when the determinant is exactly 0.
kmMat4* MathMatrixInverse(kmMat4* pOut, const kmMat4* pM);
// Rotation about Y that turns a billboard towards the eye in the XZ plane; up unused.
kmMat4* MathMatrixYBillBoardLH(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pTarget, const kmVec3* pUp);
// Inverse of the view without its translation.
kmMat4* MathMatrixZBillBoardLH(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pTarget, const kmVec3* pUp);
// Scale (required), rotation matrix, translation of an affine matrix; any
// output but the scale may be null. The quaternion output, when given, is set
// to the rotation's quaternion. Returns pScale.
kmVec3* MathMatrixDecompose(kmVec3* pScale, kmMat4* pRotation, kmQuaternion* pQuat, kmVec3* pTranslation,
                            const kmMat4* pM);
kmVec3* MathMatrixDecomposeScale(kmVec3* pScale, const kmMat4* pM);
kmMat4* MathMatrixDecomposeRot(kmMat4* pRotation, const kmMat4* pM);

// ---- Vectors and quaternions ----

// The point v·M without the divide.
kmVec3* MathVec3Transform(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM);
// The point v·M divided by its w.
kmVec3* MathVec3TransformCoord(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM);
// The direction v·M (no translation).
kmVec3* MathVec3TransformNormal(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM);
float MathVec2Length(const kmVec2* pV);
float MathP2PDistance(const kmVec2* pA, const kmVec2* pB);
kmQuaternion* MathQuaternionNormalize(kmQuaternion* pOut, const kmQuaternion* pQ);
// Component-wise a·(1 − t) + b·t·s, s = −1 when a·b < 0; not renormalised.
kmQuaternion* MathQuaternionSlerp(kmQuaternion* pOut, const kmQuaternion* pA, const kmQuaternion* pB, float t);

// ---- Overlap tests ----

// Touching edges intersect.
bool CheckRectIsIntersect(RECTF a, RECTF b);
// The rectangle as the quad (left, top), (right, top), (right, bottom), (left, bottom).
bool CheckRectIsIntersectQuad(const RECTF& rect, const tagQuad& quad);
// True when an edge of q1 crosses an edge of q2; a quad wholly inside the other is false.
bool CheckQuadIsIntersect(const tagQuad& q1, const tagQuad& q2);
// Segment a–b against segment c–d: true when they meet at a point closer to a
// than b is. pOut is not written (kept for callers that pass one).
bool CheckLineSegmentIntersectLineSegment(const kmVec2* pA, const kmVec2* pB, const kmVec2* pC, const kmVec2* pD,
                                          kmVec2* pOut);

// ---- Box, frustum, camera ----

// Axis-aligned culling box. Corner i takes each component from min or max:
// 0 (min,min,min) 1 (max,min,min) 2 (max,min,max) 3 (min,min,max)
// 4 (min,max,min) 5 (max,max,min) 6 (max,max,max) 7 (min,max,max).
// Its six plane normals point into the box.
class BoundingBox {
public:
    BoundingBox();  // min (−0.5, −0.5, −0.5), max (0.5, 0.5, 0.5)

    void Set(const kmVec3& vMin, const kmVec3& vMax);
    // Moves the eight corners by m (no divide), then min/max enclose them and
    // the planes, radius and centre follow. Corners are not rebuilt from min/max.
    void Transform(kmMat4 m);

    kmVec3 m_vCenter;
    float m_fRadius;
    kmVec3 m_vMin;
    kmVec3 m_vMax;
    kmVec3 m_vCorners[8];
    kmPlane m_planes[6];
};

// View frustum: the images of the eight device corners (x, y in ±1, z 0 near,
// 1 far) and six planes whose normals point inwards.
class Frustum {
public:
    enum { PLANE_NEAR, PLANE_FAR, PLANE_LEFT, PLANE_RIGHT, PLANE_TOP, PLANE_BOTTOM };

    Frustum();

    // Corners and planes from view·projection; eye, near, far and fov are not used.
    void CalculateFrustumLH(const kmMat4* pView, const kmMat4* pProj, const kmVec3* pEye, float fNear, float fFar,
                            float fFov);
    // False when all eight box corners lie on or behind one plane.
    bool TestBoundingBoxIntersected(const BoundingBox& box) const;

    kmVec3 m_vCorners[8];
    kmPlane m_planes[6];
};

// Look-at camera with a left-handed view and perspective projection.
// Construction: position (−5, 5, −5), look-at origin, up (0, 1, 0), aspect 1,
// near 1, far 50; the owner sets the field of view before use.
class Camera {
public:
    Camera();
    virtual ~Camera();

    void SetPosition(float x, float y, float z);
    void SetPosition(const kmVec3& v);
    void SetLookAt(float x, float y, float z);
    void SetLookAt(const kmVec3& v);
    void SetUp(const kmVec3& v);

    // Each rebuilds the projection; a value it refuses keeps the previous one.
    void SetFOVY(float fDegrees);
    void SetAspect(float fAspect);
    void SetNear(float fNear);
    void SetFar(float fFar);

    // Rebuilds the right, up and forward axes; returns the up axis.
    kmVec3 CalculateAxis();

    const kmMat4& GetViewMatrix() const { return m_matView; }
    const kmMat4& GetBillboardZ() const { return m_matBillboard; }
    // Rebuilt from position and look-at on every call.
    const kmMat4& GetBillboardY();

    kmVec3 m_vPosition;
    kmVec3 m_vLookAt;
    kmVec3 m_vUp;
    kmMat4 m_matBillboard;
    kmMat4 m_matBillboardY;
    kmMat4 m_matView;
    float m_fFOVY;
    float m_fAspect;
    float m_fNear;
    float m_fFar;
    kmMat4 m_matProjection;
    kmVec3 m_vRightAxis;
    kmVec3 m_vUpAxis;
    kmVec3 m_vForwardAxis;

private:
    void UpdateView();
    void UpdateProjection();
};

// ---- Numbers, colours, text ----

// Integer in [a, b], both ends with about half the weight of an inner value;
// a when a >= b. Draws from cc::random.
int MathRandNumber(int a, int b);
// Float in [a, b); a when a >= b.
float MathRandFloat(float a, float b);
float MathClampf(float x, float a, float b);
// Truncates toward zero and saturates: NaN gives 0, values beyond int's range
// give its nearest end.
int MathFloatToInt(float x);
float Mathabs(float x);
int Mathabs(int x);
// Colours 0xAARRGGBB: each of red, green, blue is (a · b) >> 8; alpha is always 0xFF.
uint32_t MulColor(uint32_t a, uint32_t b);
// Case-insensitive (ASCII) name hash of image sets; 0 for null or empty.
uint32_t MathHash(const char* pszText);
// "0x"/"0X" prefix reads hexadecimal (non-digits skipped), else decimal; 0 for null.
int str2int32(const char* pszText);
uint32_t str2uint32(const char* pszText);
// Through UTF-8 (at most 255 characters); 0 for null or text that does not convert.
int str2int32(const wchar_t* pszText);
float str2float(const char* pszText);
float str2float(const wchar_t* pszText);

}  // namespace math
}  // namespace vx
