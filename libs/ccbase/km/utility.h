#pragma once
// Scalar helpers shared by the vector and matrix code.

typedef float kmScalar;

// x·x
kmScalar kmSQR(kmScalar x);
// d × 0.017453, in single precision (not an exact π/180).
kmScalar kmDegreesToRadians(kmScalar degrees);
// a when a < b, else b.
kmScalar kmMin(kmScalar a, kmScalar b);
// a when a > b, else b.
kmScalar kmMax(kmScalar a, kmScalar b);
