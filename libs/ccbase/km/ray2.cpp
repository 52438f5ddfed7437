/*
 * Intersects two finite 2-D segments by finding where their lines cross, then testing that point
 * against the extent of both.
 */
#include "km/ray2.h"

namespace {

const kmScalar kEpsilon = 1.0f / 64.0f;

bool Within(double v, double a, double b)
{
    // The ends may come in either order. The margin keeps a vertical or horizontal segment, whose
    // range has no width, from failing through rounding.
    const double lo = (a < b ? a : b) - kEpsilon;
    const double hi = (a > b ? a : b) + kEpsilon;
    return v >= lo && v <= hi;
}

} // namespace

int kmRay2IntersectLineSegment(const kmRay2* ray, const kmVec2* p1, const kmVec2* p2, kmVec2* out)
{
    const kmScalar ax = ray->start.x, ay = ray->start.y;
    const kmScalar gx = ax + ray->direction.x, gy = ay + ray->direction.y;

    const kmScalar denom = (p2->y - p1->y) * (gx - ax) - (p2->x - p1->x) * (gy - ay);
    if (denom > -kEpsilon && denom < kEpsilon)
        return 0;

    // Fraction along the direction: start (0, 0), direction (4, 0) and segment (2, −1) to (2, 1)
    // give denom 8, ua 4 / 8 = 0.5 and the point (2, 0).
    const kmScalar ua = ((p2->x - p1->x) * (ay - p1->y) - (p2->y - p1->y) * (ax - p1->x)) / denom;
    const kmScalar x = ax + ua * (gx - ax);
    const kmScalar y = ay + ua * (gy - ay);

    if (!Within(x, p1->x, p2->x) || !Within(y, p1->y, p2->y) || !Within(x, ax, gx) || !Within(y, ay, gy))
        return 0;

    out->x = x;
    out->y = y;
    return 1;
}
