#pragma once
// Art shared by the sign-in, VIP and notice pages: the two backdrop halves
// and the title bar of icon 24 of image set 25 drawn as two mirrored halves.

#include "vxMath/vxMath.h"

namespace vx::ui {
class TypeFont;
}

// Deletes and creates again the backdrop halves ("interfacetexture/beijing_3.jpg", "_4.jpg").
void ReloadBackdropHalves(unsigned int (&hTextures)[2]);
// Deletes both halves (handles become 0).
void FreeBackdropHalves(unsigned int (&hTextures)[2]);
// The title bar over the rectangle with the text in the light-to-orange
// gradient, black outline, scale 1.5.
void DrawActivityTitleBar(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText);
