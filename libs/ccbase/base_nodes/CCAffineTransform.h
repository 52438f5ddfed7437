#pragma once
// 2-D affine transform of the scene graph: a point (x, y) maps to
// (a·x + c·y + tx, b·x + d·y + ty).

#include "cocoa/CCGeometry.h"

namespace cc {

struct CCAffineTransform {
    float a, b, c, d;
    float tx, ty;
};

CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
CCAffineTransform CCAffineTransformMakeIdentity();
CCPoint CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t);
// t with its origin moved by (tx, ty) in t's own space.
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty);
// t1 followed by t2.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2);
// A singular transform gives non-finite values.
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);
// Column-major 4×4 matrix: a, b in 0, 1; c, d in 4, 5; tx, ty in 12, 13; 1 in 10 and 15.
void CGAffineToGL(const CCAffineTransform* t, float* m);

}  // namespace cc
