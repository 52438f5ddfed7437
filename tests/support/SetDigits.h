#pragma once
// Reading back the digits of image set 5 (a light glyph on a dark plate each):
// a drawn digit is matched against the set's own ten tiles, taken from its image
// and scaled to where the digit was drawn, so a test names the digit it sees.
// Main thread, with the UI manager's sets loaded.

#include <string>

#include "vxMath/vxMath.h"

namespace setdigits {

// The digit (0-9) drawn over the design rectangle (left, right, top, bottom as
// the page passed it to DrawIcon, y up) in the framebuffer now: the tile whose
// scaled pixels are closest. -1 when set 5 or its image cannot be read, or no
// tile matches clearly better than every other.
int ReadDigit(const RECTF& rc);

// The same over an RGBA picture of width x height (rows from the top; rc in its
// pixels, y counted up from the bottom row), with the digit tiles of the image
// set file setFile, whose image is named relative to assetRoot.
int ReadDigitInImage(const unsigned char* rgba, int width, int height, const RECTF& rc, const std::string& setFile,
                     const std::string& assetRoot);

}  // namespace setdigits
