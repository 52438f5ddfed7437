/*
 * Builds and applies matrices for row vectors: translation sits in elements 12 to 14, and in a
 * product the left factor acts first. BoundingBox and Frustum keep eight corners and derive six
 * planes from them through BuildPlanes, so the corners have to be set first. Camera holds its
 * inputs and rebuilds the view or projection matrix in each setter; those two matrices are what
 * CalculateFrustumLH needs before boxes can be tested. The last part covers random numbers,
 * clamping, colours, hashing and text parsing, where wide integers pass through the language
 * module's UTF-8 conversion.
 */
#include "vxMath/vxMath.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/CCRandom.h"
#include "vxLanguage/vxLanguage.h"

namespace vx {
namespace math {

namespace {

kmVec3 Normalized(const kmVec3& v)
{
    kmVec3 out;
    kmVec3Normalize(&out, &v);
    return out;
}

kmVec3 Cross(const kmVec3& a, const kmVec3& b)
{
    kmVec3 out;
    kmVec3Cross(&out, &a, &b);
    return out;
}

float Dot(const kmVec3& a, const kmVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The sign tells the side of the plane; the value is a true distance when the plane's normal has
// unit length.
float SignedDistance(const kmPlane& p, const kmVec3& v)
{
    return p.a * v.x + p.b * v.y + p.c * v.z + p.d;
}

// Full 4×4 product a·b in the row-vector reading.
void MultiplyFull(kmMat4* pOut, const kmMat4* pA, const kmMat4* pB)
{
    // Collected apart from the inputs, so pOut may be the same matrix as pA or pB.
    float r[16];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) {
                s += pA->mat[4 * row + k] * pB->mat[4 * k + col];
            }
            r[4 * row + col] = s;
        }
    }
    std::memcpy(pOut->mat, r, sizeof(r));
}

// Hexadecimal digits of the whole text from the right; other characters add nothing.
uint32_t HexValue(const char* pszText)
{
    const size_t len = std::strlen(pszText);
    uint32_t sum = 0;
    unsigned int k = 0;
    for (size_t i = len; i-- > 0;) {
        const char c = pszText[i];
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            // Skipped without counting a position, so the x of the prefix does not shift the
            // digits before it.
            continue;
        }
        // Digits past the eighth are ignored, as shifting 32 bits or more is undefined. "0x1F"
        // adds 15, then 1 << 4, and gives 31.
        if (k < 8) {
            sum += digit << (4 * k);
        }
        ++k;
    }
    return sum;
}

bool IsHexText(const char* pszText)
{
    // The second character is read after a '0' alone, so an empty text is not read past its
    // terminator. A sign or blank in front makes the text decimal.
    return pszText[0] == '0' && (pszText[1] == 'x' || pszText[1] == 'X');
}

}  // namespace

// ---- Matrix builders ----

kmMat4* MathMatrixIdentity(kmMat4* pOut)
{
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    pOut->mat[0] = pOut->mat[5] = pOut->mat[10] = pOut->mat[15] = 1.0f;
    return pOut;
}

// A point transformed as a row vector picks these three up unscaled, since its fourth component
// counts as 1.
kmMat4* MathMatrixTranslation(kmMat4* pOut, float x, float y, float z)
{
    MathMatrixIdentity(pOut);
    pOut->mat[12] = x;
    pOut->mat[13] = y;
    pOut->mat[14] = z;
    return pOut;
}

kmMat4* MathMatrixScaling(kmMat4* pOut, float x, float y, float z)
{
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    pOut->mat[0] = x;
    pOut->mat[5] = y;
    pOut->mat[10] = z;
    pOut->mat[15] = 1.0f;
    return pOut;
}

// A positive angle turns +Y towards +Z: at 90 degrees (0,1,0) becomes (0,0,1). Angles are in
// radians here and in the two functions below.
kmMat4* MathMatrixRotationX(kmMat4* pOut, float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    pOut->mat[0] = 1.0f;
    pOut->mat[5] = c;
    pOut->mat[6] = s;
    pOut->mat[9] = -s;
    pOut->mat[10] = c;
    pOut->mat[15] = 1.0f;
    return pOut;
}

// Turns +Z towards +X, which puts the minus sign in element 2 rather than 8.
kmMat4* MathMatrixRotationY(kmMat4* pOut, float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    pOut->mat[0] = c;
    pOut->mat[2] = -s;
    pOut->mat[5] = 1.0f;
    pOut->mat[8] = s;
    pOut->mat[10] = c;
    pOut->mat[15] = 1.0f;
    return pOut;
}

// Turns +X towards +Y: at 90 degrees (1,0,0) becomes (0,1,0).
kmMat4* MathMatrixRotationZ(kmMat4* pOut, float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    pOut->mat[0] = c;
    pOut->mat[1] = s;
    pOut->mat[4] = -s;
    pOut->mat[5] = c;
    pOut->mat[10] = 1.0f;
    pOut->mat[15] = 1.0f;
    return pOut;
}

// Expects a unit quaternion; any other length distorts the result. With z = w = 0.7071 it gives
// m[0] = 0 and m[1] = 1, the same quarter turn as MathMatrixRotationZ.
kmMat4* MathMatrixRotationQuaternion(kmMat4* pOut, const kmQuaternion* pQ)
{
    const float x = pQ->x, y = pQ->y, z = pQ->z, w = pQ->w;
    float* m = pOut->mat;
    std::memset(m, 0, sizeof(pOut->mat));
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y + z * w);
    m[2] = 2.0f * (x * z - y * w);
    m[4] = 2.0f * (x * y - z * w);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z + x * w);
    m[8] = 2.0f * (x * z + y * w);
    m[9] = 2.0f * (y * z - x * w);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    m[15] = 1.0f;
    return pOut;
}

kmMat4* MathMatrixLookAtLH(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pTarget, const kmVec3* pUp)
{
    const kmVec3 z = Normalized(*pTarget - *pEye);
    // Up crossed with forward gives right in a left-handed system. Eye and target must differ and
    // up must not run along the view line, or there is no direction to normalize.
    const kmVec3 x = Normalized(Cross(Normalized(*pUp), z));
    const kmVec3 y = Normalized(Cross(z, x));
    float* m = pOut->mat;
    // The axes go into columns, which inverts the camera's own rotation.
    m[0] = x.x;
    m[4] = x.y;
    m[8] = x.z;
    m[1] = y.x;
    m[5] = y.y;
    m[9] = y.z;
    m[2] = z.x;
    m[6] = z.y;
    m[10] = z.z;
    // Moves the eye to the origin after the turn. With the eye at (0,0,-5) looking at the origin,
    // m[14] is 5, so the origin lies 5 units ahead.
    m[12] = -Dot(x, *pEye);
    m[13] = -Dot(y, *pEye);
    m[14] = -Dot(z, *pEye);
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
    return pOut;
}

kmMat4* MathMatrixPerspectiveFovLH(kmMat4* pOut, float fFovDegrees, float fAspect, float zn, float zf)
{
    const double h = kmDegreesToRadians(fFovDegrees / 2.0f);
    const double s = std::sin(h);
    // These are the three divisors below. On null pOut is untouched, and Camera::UpdateProjection
    // counts on that to keep its last matrix.
    if (zf - zn == 0.0f || s == 0.0 || fAspect == 0.0f) {
        return nullptr;
    }
    const float c = static_cast<float>(std::cos(h) / s);
    MathMatrixIdentity(pOut);
    pOut->mat[0] = c / fAspect;
    pOut->mat[5] = c;
    // Maps depth zn to 0 and zf to 1 after the division by w. For zn = 1 and zf = 50 a depth of 50
    // gives (2500 - 50) / 49 = 50, divided by 50 is 1.
    pOut->mat[10] = zf / (zf - zn);
    // Copies the view depth into w; MathVec3TransformCoord divides by it, which makes distant
    // things smaller.
    pOut->mat[11] = 1.0f;
    pOut->mat[14] = -zn * zf / (zf - zn);
    pOut->mat[15] = 0.0f;
    return pOut;
}

kmMat4* MathMatrixOrthoLH(kmMat4* pOut, float w, float h, float zn, float zf)
{
    // The w column stays that of the identity, so no perspective division takes place. The depth
    // range maps to 0 to 1, and x = w / 2 maps to 1; w, h and zf - zn must not be zero.
    MathMatrixIdentity(pOut);
    pOut->mat[0] = 2.0f / w;
    pOut->mat[5] = 2.0f / h;
    pOut->mat[10] = 1.0f / (zf - zn);
    pOut->mat[14] = zn / (zn - zf);
    return pOut;
}

// Takes both matrices as affine: their last columns are not read, and 0, 0, 0, 1 is written
// instead. A perspective projection would lose its w column here, so MultiplyFull exists for that
// case.
kmMat4* MathMatrixMultiply(kmMat4* pOut, const kmMat4* pA, const kmMat4* pB)
{
    const float* a = pA->mat;
    const float* b = pB->mat;
    float r[16];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            r[4 * row + col] = a[4 * row] * b[col] + a[4 * row + 1] * b[4 + col] + a[4 * row + 2] * b[8 + col];
        }
        r[4 * row + 3] = 0.0f;
    }
    // A's translation is carried through B's upper part before B's own translation is added.
    for (int col = 0; col < 3; ++col) {
        r[12 + col] = a[12] * b[col] + a[13] * b[4 + col] + a[14] * b[8 + col] + b[12 + col];
    }
    r[15] = 1.0f;
    std::memcpy(pOut->mat, r, sizeof(r));
    return pOut;
}

// Null means no inverse. Callers here fall back on the identity or keep their earlier result.
kmMat4* MathMatrixInverse(kmMat4* pOut, const kmMat4* pM)
{
    // The cofactor inverse gives the same memory image in either reading.
    return kmMat4Inverse(pOut, pM);
}

kmMat4* MathMatrixYBillBoardLH(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pTarget, const kmVec3* /*pUp*/)
{
    const float dx = pEye->x - pTarget->x;
    const float dz = pEye->z - pTarget->z;
    // Eye straight above or below the target: no direction in the plane, no turn from -90°.
    const float ratio = (dx == 0.0f && dz == 0.0f) ? 0.0f : dz / dx;
    // Eye one unit along +X and +Z from the target: ratio 1, theta 90 - 45 = 45 degrees, and local
    // +Z points at the eye. Height does not enter, so the billboard stays upright.
    const float theta = (dx > 0.0f ? 1.5707964f : -1.5707964f) - std::atan(ratio);
    return MathMatrixRotationY(pOut, theta);
}

kmMat4* MathMatrixZBillBoardLH(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pTarget, const kmVec3* pUp)
{
    kmMat4 view;
    MathMatrixLookAtLH(&view, pEye, pTarget, pUp);
    // The inverse of a view matrix is the camera's own placement; with the translation cleared
    // below, its orientation remains.
    if (!MathMatrixInverse(pOut, &view)) {
        MathMatrixIdentity(pOut);
    }
    pOut->mat[12] = pOut->mat[13] = pOut->mat[14] = 0.0f;
    return pOut;
}

// pScale must be given, while the other outputs may be null. The first three rows must have a
// length, as each is divided by it.
kmVec3* MathMatrixDecompose(kmVec3* pScale, kmMat4* pRotation, kmQuaternion* pQuat, kmVec3* pTranslation,
                            const kmMat4* pM)
{
    const float* m = pM->mat;
    if (pTranslation) {
        pTranslation->x = m[12];
        pTranslation->y = m[13];
        pTranslation->z = m[14];
    }
    const kmVec3 row0(m[0], m[1], m[2]);
    const kmVec3 row1(m[4], m[5], m[6]);
    const kmVec3 row2(m[8], m[9], m[10]);

    pScale->x = kmVec3Length(&row0);
    kmVec3 r[3];
    r[0] = row0 * (1.0f / pScale->x);

    kmVec3 v = row1 - row0 * Dot(row0, row1);
    pScale->y = kmVec3Length(&v);
    r[1] = v * (1.0f / pScale->y);

    v = row2 - row0 * Dot(row0, row2);
    pScale->z = kmVec3Length(&v);
    r[2] = v * (1.0f / pScale->z);

    const float det = Dot(r[0], Cross(r[1], r[2]));
    // A negative determinant means a mirrored matrix. Flipping both rows and scale leaves their
    // product alone and makes the rotation proper: a scaling by (-1,1,1) comes back as scale
    // (-1,-1,-1) with a half turn about X.
    if (det < 0.0f) {
        for (kmVec3& row : r) {
            row = row * -1.0f;
        }
        *pScale = *pScale * -1.0f;
    }

    kmMat4 rot;
    MathMatrixIdentity(&rot);
    for (int i = 0; i < 3; ++i) {
        rot.mat[4 * i + 0] = r[i].x;
        rot.mat[4 * i + 1] = r[i].y;
        rot.mat[4 * i + 2] = r[i].z;
    }
    if (pRotation) {
        *pRotation = rot;
    }
    if (pQuat) {
        // Inverse of MathMatrixRotationQuaternion, largest component first.
        const float* q = rot.mat;
        const float trace = q[0] + q[5] + q[10];
        // The trace equals 4w² - 1, so this branch has |w| above one half and s = 4w is a sound
        // divisor. The other branches divide by four times the largest of x, y and z for the same
        // reason.
        if (trace > 0.0f) {
            const float s = std::sqrt(trace + 1.0f) * 2.0f;
            pQuat->w = 0.25f * s;
            pQuat->x = (q[6] - q[9]) / s;
            pQuat->y = (q[8] - q[2]) / s;
            pQuat->z = (q[1] - q[4]) / s;
        } else if (q[0] > q[5] && q[0] > q[10]) {
            const float s = std::sqrt(1.0f + q[0] - q[5] - q[10]) * 2.0f;
            pQuat->w = (q[6] - q[9]) / s;
            pQuat->x = 0.25f * s;
            pQuat->y = (q[1] + q[4]) / s;
            pQuat->z = (q[2] + q[8]) / s;
        } else if (q[5] > q[10]) {
            const float s = std::sqrt(1.0f + q[5] - q[0] - q[10]) * 2.0f;
            pQuat->w = (q[8] - q[2]) / s;
            pQuat->x = (q[1] + q[4]) / s;
            pQuat->y = 0.25f * s;
            pQuat->z = (q[6] + q[9]) / s;
        } else {
            const float s = std::sqrt(1.0f + q[10] - q[0] - q[5]) * 2.0f;
            pQuat->w = (q[1] - q[4]) / s;
            pQuat->x = (q[2] + q[8]) / s;
            pQuat->y = (q[6] + q[9]) / s;
            pQuat->z = 0.25f * s;
        }
    }
    return pScale;
}

kmVec3* MathMatrixDecomposeScale(kmVec3* pScale, const kmMat4* pM)
{
    return MathMatrixDecompose(pScale, nullptr, nullptr, nullptr, pM);
}

kmMat4* MathMatrixDecomposeRot(kmMat4* pRotation, const kmMat4* pM)
{
    // The scale is written without a null test, so it needs a place even though it is dropped
    // here.
    kmVec3 scale, translation;
    MathMatrixDecompose(&scale, pRotation, nullptr, &translation, pM);
    return pRotation;
}

// ---- Vectors and quaternions ----

kmVec3* MathVec3Transform(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM)
{
    const float* m = pM->mat;
    // Copied first because pOut may be pV, as in BoundingBox::Transform; otherwise y and z would
    // be computed from the new x.
    const float x = pV->x, y = pV->y, z = pV->z;
    pOut->x = x * m[0] + y * m[4] + z * m[8] + m[12];
    pOut->y = x * m[1] + y * m[5] + z * m[9] + m[13];
    pOut->z = x * m[2] + y * m[6] + z * m[10] + m[14];
    return pOut;
}

kmVec3* MathVec3TransformCoord(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM)
{
    const float* m = pM->mat;
    const float x = pV->x, y = pV->y, z = pV->z;
    // For affine matrices w is 1 and the result matches MathVec3Transform. A point that gives w =
    // 0 has no finite image.
    const float w = x * m[3] + y * m[7] + z * m[11] + m[15];
    pOut->x = (x * m[0] + y * m[4] + z * m[8] + m[12]) / w;
    pOut->y = (x * m[1] + y * m[5] + z * m[9] + m[13]) / w;
    pOut->z = (x * m[2] + y * m[6] + z * m[10] + m[14]) / w;
    return pOut;
}

// For directions: translation is left out. The result is not normalized, so scaling in the matrix
// changes its length.
kmVec3* MathVec3TransformNormal(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM)
{
    const float* m = pM->mat;
    const float x = pV->x, y = pV->y, z = pV->z;
    pOut->x = x * m[0] + y * m[4] + z * m[8];
    pOut->y = x * m[1] + y * m[5] + z * m[9];
    pOut->z = x * m[2] + y * m[6] + z * m[10];
    return pOut;
}

float MathVec2Length(const kmVec2* pV)
{
    return std::sqrt(pV->x * pV->x + pV->y * pV->y);
}

float MathP2PDistance(const kmVec2* pA, const kmVec2* pB)
{
    const float dx = pA->x - pB->x, dy = pA->y - pB->y;
    return std::sqrt(dx * dx + dy * dy);
}

kmQuaternion* MathQuaternionNormalize(kmQuaternion* pOut, const kmQuaternion* pQ)
{
    // Needs a non-zero quaternion; all zeros would give NaN in each component.
    const float inv = 1.0f / std::sqrt(pQ->x * pQ->x + pQ->y * pQ->y + pQ->z * pQ->z + pQ->w * pQ->w);
    pOut->x = pQ->x * inv;
    pOut->y = pQ->y * inv;
    pOut->z = pQ->z * inv;
    pOut->w = pQ->w * inv;
    return pOut;
}

kmQuaternion* MathQuaternionSlerp(kmQuaternion* pOut, const kmQuaternion* pA, const kmQuaternion* pB, float t)
{
    const float dot = pA->x * pB->x + pA->y * pB->y + pA->z * pB->z + pA->w * pB->w;
    // q and -q are the same rotation, so a negative dot flips B's sign and the blend takes the
    // shorter way.
    const float tb = dot < 0.0f ? -t : t;
    const float ta = 1.0f - t;
    // The weights are linear and the sum is not normalized: halfway between (0,0,0,1) and
    // (0,0,1,0) the length is 0.707. MathQuaternionNormalize restores unit length where it
    // matters.
    pOut->x = pA->x * ta + pB->x * tb;
    pOut->y = pA->y * ta + pB->y * tb;
    pOut->z = pA->z * ta + pB->z * tb;
    pOut->w = pA->w * ta + pB->w * tb;
    return pOut;
}

// ---- Overlap tests ----

bool CheckRectIsIntersect(RECTF a, RECTF b)
{
    // Shared edges count as overlap. Expects left <= right and top <= bottom.
    return !(a.left > b.right || a.right < b.left || a.bottom < b.top || a.top > b.bottom);
}

bool CheckRectIsIntersectQuad(const RECTF& rect, const tagQuad& quad)
{
    tagQuad r;
    // Corners run around the outline, because CheckQuadIsIntersect joins neighbours into edges.
    r.p0 = kmVec2(rect.left, rect.top);
    r.p1 = kmVec2(rect.right, rect.top);
    r.p2 = kmVec2(rect.right, rect.bottom);
    r.p3 = kmVec2(rect.left, rect.bottom);
    return CheckQuadIsIntersect(r, quad);
}

bool CheckQuadIsIntersect(const tagQuad& q1, const tagQuad& q2)
{
    const kmVec2* a[4] = {&q1.p0, &q1.p1, &q1.p2, &q1.p3};
    const kmVec2* b[4] = {&q2.p0, &q2.p1, &q2.p2, &q2.p3};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Compares up to 16 edge pairs; & 3 joins corner 3 back to corner 0. False means that
            // no edges were found to cross, which also holds for a quad lying wholly inside the
            // other.
            if (CheckLineSegmentIntersectLineSegment(a[i], a[(i + 1) & 3], b[j], b[(j + 1) & 3], nullptr)) {
                return true;
            }
        }
    }
    return false;
}

bool CheckLineSegmentIntersectLineSegment(const kmVec2* pA, const kmVec2* pB, const kmVec2* pC, const kmVec2* pD,
                                          kmVec2* /*pOut*/)
{
    kmRay2 ray;
    ray.start = *pA;
    ray.direction = *pB - *pA;
    kmVec2 hit;
    if (!kmRay2IntersectLineSegment(&ray, pC, pD, &hit)) {
        return false;
    }
    const kmVec2 toHit = hit - *pA;
    // The ray has no far end, so the hit must be nearer to pA than pB is. A hit exactly at pB does
    // not count, nor does a segment of zero length.
    return MathVec2Length(&toHit) < MathVec2Length(&ray.direction);
}

// ---- Box ----

namespace {

// Corner triples for each plane; their order sets which side the normal points to. The two tables
// follow different corner numberings and cannot be exchanged: corner 2 is a far bottom one for the
// box and a near top one for the frustum.
const int kBoxPlaneCorners[6][3] = {{0, 2, 1}, {0, 5, 4}, {1, 6, 5}, {6, 3, 7}, {7, 0, 4}, {4, 6, 7}};
const int kFrustumPlaneCorners[6][3] = {{0, 1, 2}, {6, 7, 5}, {2, 6, 4}, {7, 3, 5}, {2, 3, 6}, {1, 0, 4}};

void BuildPlanes(kmPlane* planes, const kmVec3* corners, const int (*triples)[3])
{
    for (int i = 0; i < 6; ++i) {
        kmPlaneFromPoints(&planes[i], &corners[triples[i][0]], &corners[triples[i][1]], &corners[triples[i][2]]);
    }
}

}  // namespace

BoundingBox::BoundingBox() : m_fRadius(0.0f)
{
    Set(kmVec3(-0.5f, -0.5f, -0.5f), kmVec3(0.5f, 0.5f, 0.5f));
}

void BoundingBox::Set(const kmVec3& vMin, const kmVec3& vMax)
{
    m_vMin = vMin;
    m_vMax = vMax;
    const kmVec3& a = vMin;
    const kmVec3& b = vMax;
    // Corners 0 to 3 go around the face at the lower y, 4 to 7 around the upper one in the same
    // order. kBoxPlaneCorners depends on this numbering.
    m_vCorners[0] = kmVec3(a.x, a.y, a.z);
    m_vCorners[1] = kmVec3(b.x, a.y, a.z);
    m_vCorners[2] = kmVec3(b.x, a.y, b.z);
    m_vCorners[3] = kmVec3(a.x, a.y, b.z);
    m_vCorners[4] = kmVec3(a.x, b.y, a.z);
    m_vCorners[5] = kmVec3(b.x, b.y, a.z);
    m_vCorners[6] = kmVec3(b.x, b.y, b.z);
    m_vCorners[7] = kmVec3(a.x, b.y, b.z);
    BuildPlanes(m_planes, m_vCorners, kBoxPlaneCorners);
    const kmVec3 half = (m_vMax - m_vMin) * 0.5f;
    // Half the diagonal, so the sphere around the centre reaches the corners; the default unit
    // cube gives 0.866.
    m_fRadius = kmVec3Length(&half);
    m_vCenter = (m_vMin + m_vMax) * 0.5f;
}

void BoundingBox::Transform(kmMat4 m)
{
    // Start values for the search below, which expects corners within ±10000 on each axis.
    m_vMin = kmVec3(10000.0f, 10000.0f, 10000.0f);
    m_vMax = kmVec3(-10000.0f, -10000.0f, -10000.0f);
    for (kmVec3& c : m_vCorners) {
        // Corners are moved in place, so repeated calls add up; Set starts afresh. Corners and
        // planes turn with the box while min and max stay axis-aligned: a unit cube turned 45
        // degrees about Y spans ±0.707 in x.
        MathVec3Transform(&c, &c, &m);
        m_vMin = kmVec3(kmMin(m_vMin.x, c.x), kmMin(m_vMin.y, c.y), kmMin(m_vMin.z, c.z));
        m_vMax = kmVec3(kmMax(m_vMax.x, c.x), kmMax(m_vMax.y, c.y), kmMax(m_vMax.z, c.z));
    }
    BuildPlanes(m_planes, m_vCorners, kBoxPlaneCorners);
    const kmVec3 half = (m_vMax - m_vMin) * 0.5f;
    m_fRadius = kmVec3Length(&half);
    m_vCenter = (m_vMin + m_vMax) * 0.5f;
}

// ---- Frustum ----

Frustum::Frustum()
{
    // With zero planes each distance is 0, which does not count as inside, so boxes test as
    // outside until CalculateFrustumLH has run.
    std::memset(static_cast<void*>(m_planes), 0, sizeof(m_planes));
}

void Frustum::CalculateFrustumLH(const kmMat4* pView, const kmMat4* pProj, const kmVec3* /*pEye*/, float /*fNear*/,
                                 float /*fFar*/, float /*fFov*/)
{
    // The full product keeps a perspective projection's w column; for the
    // affine (orthographic) projections it equals MathMatrixMultiply.
    kmMat4 viewProj, inv;
    MultiplyFull(&viewProj, pView, pProj);
    // Without an inverse the earlier corners and planes stay in use.
    if (!MathMatrixInverse(&inv, &viewProj)) {
        return;
    }
    // Corners of the device volume, with depth 0 at the near and 1 at the far plane. Their order
    // matches kFrustumPlaneCorners.
    static const kmVec3 kDevice[8] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0},
                                      {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    for (int i = 0; i < 8; ++i) {
        // The division by w is needed to undo a perspective projection.
        MathVec3TransformCoord(&m_vCorners[i], &kDevice[i], &inv);
    }
    BuildPlanes(m_planes, m_vCorners, kFrustumPlaneCorners);
}

bool Frustum::TestBoundingBoxIntersected(const BoundingBox& box) const
{
    for (const kmPlane& plane : m_planes) {
        bool anyInside = false;
        for (const kmVec3& c : box.m_vCorners) {
            // The positive side is the inside. One corner there is enough for this plane, while a
            // corner exactly on it is not.
            if (SignedDistance(plane, c) > 0.0f) {
                anyInside = true;
                break;
            }
        }
        if (!anyInside) {
            return false;
        }
    }
    // No single plane shuts out the whole box. Near the frustum's edges this can be true for a box
    // that does not touch it, so the test suits culling but not exact overlap.
    return true;
}

// ---- Camera ----

Camera::Camera()
    : m_vPosition(-5.0f, 5.0f, -5.0f),
      m_vLookAt(0.0f, 0.0f, 0.0f),
      m_vUp(0.0f, 1.0f, 0.0f),
      m_fFOVY(0.0f),
      m_fAspect(1.0f),
      m_fNear(1.0f),
      m_fFar(50.0f)
{
    MathMatrixIdentity(&m_matBillboardY);
    // Needed before UpdateProjection: with a field of view of 0 the builder writes nothing, and
    // the identity stands until SetFOVY supplies an angle.
    MathMatrixIdentity(&m_matProjection);
    UpdateView();
    UpdateProjection();
}

Camera::~Camera() {}

void Camera::UpdateView()
{
    MathMatrixLookAtLH(&m_matView, &m_vPosition, &m_vLookAt, &m_vUp);
    if (!MathMatrixInverse(&m_matBillboard, &m_matView)) {
        MathMatrixIdentity(&m_matBillboard);
    }
    // Clearing the position leaves the camera's orientation, so an object can add its own place.
    m_matBillboard.mat[12] = m_matBillboard.mat[13] = m_matBillboard.mat[14] = 0.0f;
    CalculateAxis();
}

void Camera::UpdateProjection()
{
    // Refused values leave the previous projection in force, while the members already hold the
    // new ones.
    MathMatrixPerspectiveFovLH(&m_matProjection, m_fFOVY, m_fAspect, m_fNear, m_fFar);
}

void Camera::SetPosition(float x, float y, float z)
{
    SetPosition(kmVec3(x, y, z));
}

void Camera::SetPosition(const kmVec3& v)
{
    m_vPosition = v;
    UpdateView();
}

void Camera::SetLookAt(float x, float y, float z)
{
    SetLookAt(kmVec3(x, y, z));
}

void Camera::SetLookAt(const kmVec3& v)
{
    m_vLookAt = v;
    UpdateView();
}

void Camera::SetUp(const kmVec3& v)
{
    m_vUp = v;
    UpdateView();
}

void Camera::SetFOVY(float fDegrees)
{
    m_fFOVY = fDegrees;
    UpdateProjection();
}

void Camera::SetAspect(float fAspect)
{
    m_fAspect = fAspect;
    UpdateProjection();
}

void Camera::SetNear(float fNear)
{
    m_fNear = fNear;
    UpdateProjection();
}

void Camera::SetFar(float fFar)
{
    m_fFar = fFar;
    UpdateProjection();
}

// Derives an orthogonal set from the inputs and leaves m_vUp as given. The default camera gets
// forward (0.577,-0.577,0.577), right (0.707,0,-0.707) and up (0.408,0.816,0.408); the last cross
// product needs no normalizing, as its factors are perpendicular unit vectors.
kmVec3 Camera::CalculateAxis()
{
    m_vForwardAxis = Normalized(m_vLookAt - m_vPosition);
    m_vRightAxis = Normalized(Cross(m_vUp, m_vForwardAxis));
    m_vUpAxis = Cross(m_vForwardAxis, m_vRightAxis);
    return m_vUpAxis;
}

const kmMat4& Camera::GetBillboardY()
{
    // Computed on request rather than in UpdateView. The reference points to a member, so a later
    // call overwrites what it shows.
    MathMatrixYBillBoardLH(&m_matBillboardY, &m_vPosition, &m_vLookAt, &m_vUp);
    return m_matBillboardY;
}

// ---- Numbers, colours, text ----

int MathRandNumber(int a, int b)
{
    // An empty or reversed range gives a back without drawing a random number.
    if (a >= b) {
        return a;
    }
    // Converted before subtracting, because b - a could overflow an int. For 1 to 3 a draw of 0.5
    // gives 1 + 1 + 0.5 = 2.5, rounded down to 2.
    const float span = static_cast<float>(b) - static_cast<float>(a);
    // Rounded down rather than towards zero, so that a negative low end keeps
    // its half weight; identical for ranges that do not go below zero.
    const float v = std::floor(static_cast<float>(a) + span * cc::random::Float01() + 0.5f);
    // Single precision may step past an end for wide ranges.
    if (v <= static_cast<float>(a)) {
        return a;
    }
    // Also keeps the cast below in range: INT_MAX becomes 2^31 as a float, which an int cannot
    // hold.
    if (v >= static_cast<float>(b)) {
        return b;
    }
    return static_cast<int>(v);
}

float MathRandFloat(float a, float b)
{
    if (a >= b) {
        return a;
    }
    return a + (b - a) * cc::random::Float01();
}

int MathFloatToInt(float x)
{
    // NaN is the one value unequal to itself, and casting it to int is undefined.
    if (!(x == x))
        return 0;
    // 2^31 is exact in float; every float below it truncates into range.
    if (x >= 2147483648.0f)
        return INT_MAX;
    if (x <= -2147483648.0f)
        return INT_MIN;
    // Truncates towards zero, so -1.9 becomes -1.
    return static_cast<int>(x);
}

float MathClampf(float x, float a, float b)
{
    // The limits may come in either order: MathClampf(12, 10, 0) gives 10. NaN fails both
    // comparisons and is returned as it is.
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    if (x < lo) {
        return lo;
    }
    if (x > hi) {
        return hi;
    }
    return x;
}

float Mathabs(float x)
{
    return std::fabs(x);
}

int Mathabs(int x)
{
    // INT_MIN has no positive counterpart and comes back unchanged.
    return x < 0 ? static_cast<int>(0u - static_cast<unsigned int>(x)) : x;
}

uint32_t MulColor(uint32_t a, uint32_t b)
{
    // Dividing by 256 instead of 255 darkens slightly: white times white gives 254 per channel.
    // The alpha of both inputs is ignored and the result is opaque.
    const uint32_t r = (((a >> 16) & 0xFF) * ((b >> 16) & 0xFF)) >> 8;
    const uint32_t g = (((a >> 8) & 0xFF) * ((b >> 8) & 0xFF)) >> 8;
    const uint32_t bl = ((a & 0xFF) * (b & 0xFF)) >> 8;
    return 0xFF000000u | (r << 16) | (g << 8) | bl;
}

uint32_t MathHash(const char* pszText)
{
    uint32_t h = 0;
    if (!pszText) {
        return 0;
    }
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszText); *p; ++p) {
        // Read as unsigned, so bytes above 127 hash alike whether or not plain char is signed.
        unsigned char c = *p;
        // Folds ASCII letters, so "Door" and "DOOR" share a hash; other bytes enter unchanged.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 'a' + 'A');
        }
        h = (h * 16777619u) ^ c;
    }
    return h;
}

int str2int32(const char* pszText)
{
    if (!pszText) {
        return 0;
    }
    if (IsHexText(pszText)) {
        // The full 32 bits are reinterpreted, so "0xFFFFFFFF" gives -1.
        return static_cast<int>(HexValue(pszText));
    }
    return static_cast<int>(std::strtol(pszText, nullptr, 10));
}

uint32_t str2uint32(const char* pszText)
{
    if (!pszText) {
        return 0;
    }
    if (IsHexText(pszText)) {
        return HexValue(pszText);
    }
    // The detour through int lets "-1" wrap to 4294967295.
    return static_cast<uint32_t>(static_cast<int>(std::strtol(pszText, nullptr, 10)));
}

int str2int32(const wchar_t* pszText)
{
    if (!pszText) {
        return 0;
    }
    char utf8[256] = {};
    // One byte is held back because ucs2_to_utf8 adds no terminator; the zero from the initializer
    // then ends the text.
    int room = static_cast<int>(sizeof(utf8)) - 1;
    if (!vx::language::ucs2_to_utf8(pszText, utf8, &room)) {
        return 0;
    }
    return str2int32(utf8);
}

float str2float(const char* pszText)
{
    if (!pszText) {
        return 0.0f;
    }
    // atof gives 0 for text that does not start with a number, and its decimal point follows the C
    // locale.
    return static_cast<float>(std::atof(pszText));
}

float str2float(const wchar_t* pszText)
{
    if (!pszText) {
        return 0.0f;
    }
    // Parsed directly as wide text, so the 255-character limit of the integer version does not
    // apply.
    return static_cast<float>(std::wcstod(pszText, nullptr));
}

}  // namespace math
}  // namespace vx
