/*
 * Derives plane coefficients from three points by means of the kmVec3 helpers.
 */
#include "km/plane.h"

#include "km/vec3.h"

kmPlane* kmPlaneFromPoints(kmPlane* out, const kmVec3* p1, const kmVec3* p2, const kmVec3* p3)
{
    kmVec3 e1, e2, n;
    kmVec3Subtract(&e1, p2, p1);
    kmVec3Subtract(&e2, p3, p1);
    kmVec3Cross(&n, &e1, &e2);
    kmVec3Normalize(&n, &n);
    out->a = n.x;
    out->b = n.y;
    out->c = n.z;
    // Chosen so that p1 satisfies the plane equation.
    out->d = -kmVec3Dot(&n, p1);
    return out;
}
