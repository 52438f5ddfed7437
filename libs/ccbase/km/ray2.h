#pragma once
// 2-D ray given by its start and a direction; start + direction is its second point.

#include "km/vec2.h"

struct kmRay2 {
    kmVec2 start;
    kmVec2 direction;
};

// Intersection of the segment start .. start + direction with the segment p1 .. p2,
// each widened by 1/64. Returns 1 and writes the point into out, or 0 (also for
// lines closer to parallel than the tolerance) and leaves out as it was.
int kmRay2IntersectLineSegment(const kmRay2* ray, const kmVec2* p1, const kmVec2* p2, kmVec2* out);
