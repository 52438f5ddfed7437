#pragma once
// State shared by the two halves of vx::graphics (resources and drawing).
// Not for use outside vxGraphics.

#include "vxGraphics/vxGraphics.h"

namespace vx {
namespace graphics {

// The UI quad batch: MAX_UI_RENDER_QUAD quads, allocated by Init, freed by Destroy.
extern tagRenderQuad* g_pUIRenderQuadCache;
extern unsigned int g_dwUIRenderQuadCacheUsage;

// Drops the drawing half's references to shader programs; the next drawing fills the table again.
void ReleaseProgramTable();

}  // namespace graphics
}  // namespace vx
