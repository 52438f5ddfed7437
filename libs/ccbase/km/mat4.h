#pragma once
// 4×4 float matrix, column-major: element (row r, column c) at index 4c + r,
// points are column vectors multiplied on the right (M·v), the translation sits
// in elements 12, 13 and 14. The memory image is handed to GL uniforms as it is.

#include "km/utility.h"

struct kmVec3;

struct kmMat4 {
    kmScalar mat[16];
};

kmMat4* kmMat4Identity(kmMat4* out);
kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* m);
// a·b; out may be a or b.
kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b);
kmScalar kmMat4Determinant(const kmMat4* m);
// Inverse by cofactors; out may be m. Returns null and leaves out as it was
// when the determinant is exactly 0.
kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m);
kmMat4* kmMat4Translation(kmMat4* out, kmScalar x, kmScalar y, kmScalar z);
// Rotation about z by a radians.
kmMat4* kmMat4RotationZ(kmMat4* out, kmScalar radians);
// fovY in degrees; depth maps to 0 at zNear and 1 at zFar. Returns null and
// leaves out as it was when zFar = zNear, the field of view has no sine or aspect = 0.
kmMat4* kmMat4PerspectiveProjection(kmMat4* out, kmScalar fovY, kmScalar aspect, kmScalar zNear, kmScalar zFar);
kmMat4* kmMat4OrthographicProjection(kmMat4* out, kmScalar left, kmScalar right, kmScalar bottom, kmScalar top,
                                     kmScalar nearVal, kmScalar farVal);
// Right-handed view matrix looking from eye towards centre.
kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* centre, const kmVec3* up);
