#pragma once
// Plane a·x + b·y + c·z + d = 0; for a unit normal the left side is the signed distance.

#include "km/utility.h"

struct kmVec3;

struct kmPlane {
    kmScalar a;
    kmScalar b;
    kmScalar c;
    kmScalar d;
};

// Plane through three points, normal = normalize((p2 − p1) × (p3 − p1)).
// Collinear points give non-finite components.
kmPlane* kmPlaneFromPoints(kmPlane* out, const kmVec3* p1, const kmVec3* p2, const kmVec3* p3);
