#pragma once
// A model drawn into a page rectangle: clipped to it with depth testing, an
// orthographic projection 2 units wide sized to the rectangle, the camera at
// (0, 1, 4) looking at (0, 1, 0); the drawing matrices are restored after.

#include "vxMath/vxMath.h"

namespace roleview {

// Sets the view up, runs draw() and puts the matrices back; nothing for an
// empty rectangle.
template <class Draw>
void DrawInRect(const RECTF& rect, int nClip, float fNear, Draw&& draw);

}  // namespace roleview

#include "utility/RoleViewImpl.h"
