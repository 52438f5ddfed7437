#pragma once
// The clipped drawing under way (BeginClipRectRender of vxGraphics.h).

#include "vxMath/vxMath.h"

namespace vx {
namespace graphics {

// The screen rectangle of the clipped drawing under way (where its 0, 0
// lands); false outside one.
bool GetClipRect(RECTF* pRect);

}  // namespace graphics
}  // namespace vx
