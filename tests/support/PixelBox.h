#pragma once
// Where a colour stands in the current frame: the window box of the pixels
// near it (per channel, alpha not compared), read back from the GL context.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "GLTestContext.h"

namespace pixels {

inline bool Near(const Rgba& p, const Rgba& c, int tol = 12)
{
    return std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol;
}

// Empty (count 0) when no pixel is near the colour.
struct Box {
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1, count = 0;
    int height() const { return count ? top - bottom + 1 : 0; }
};

// Pixels up to cornerRight and cornerTop (the lower left corner) are left out
// when those are given.
inline Box Find(const Rgba& colour, int tol = 12, int cornerRight = -1, int cornerTop = -1)
{
    Box b;
    const std::vector<Rgba> px = GLTestContext::readPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight);
    for (int y = 0; y < GLTestContext::kHeight; ++y) {
        for (int x = 0; x < GLTestContext::kWidth; ++x) {
            if (x <= cornerRight && y <= cornerTop) {
                continue;
            }
            if (Near(px[static_cast<size_t>(y * GLTestContext::kWidth + x)], colour, tol)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.bottom = std::min(b.bottom, y);
                b.top = std::max(b.top, y);
                b.count++;
            }
        }
    }
    return b;
}

}  // namespace pixels
