#pragma once
// Text and icon placing shared by the elf pages: centred and left-aligned
// texts with an outline or a shadow, a line of decimal digit icons. Nothing
// here allocates.

#include <cstdint>

#include "vxMath/vxMath.h"

namespace vx {
namespace ui {
class TypeFont;
}
}  // namespace vx

namespace elves {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Width of the text at the scale.
float TextWidth(vx::ui::TypeFont* pFont, const char* pszText, float fScale);
// Centred both ways in the rectangle, with a black outline of width 1 (none when bOutline is false).
void Centre(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColour, float fScale,
            bool bOutline = true);
// Centred both ways, with a black shadow.
void CentreShadow(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColour, float fScale);
// From the left edge, vertically centred, with a black outline (bShadow: a shadow instead).
void Left(vx::ui::TypeFont* pFont, const RECTF& rc, const char* pszText, uint32_t dwColour, float fScale,
          bool bShadow = false);
// At a pen position with a black outline or shadow.
void At(vx::ui::TypeFont* pFont, float x, float y, const char* pszText, uint32_t dwColour, float fScale,
        bool bShadow);
// The decimal digits of n (at least one; a negative n gives 0) into pDigits,
// most significant first; the count.
int Digits(int64_t n, int* pDigits, int nMax);
// The elf table's picture ("IMAGE_PATH") of the elf, a path under the
// resource roots; null without the table or cell, and for an absolute path or
// one with a ".." part (no picture).
const char* ElfPicturePath(uint32_t dwID);

}  // namespace elves
