#pragma once
// Whole frames against stored pictures, with room for rasteriser and filtering
// noise: a channel may differ by 8; at most 0.5% of the pixels may be off, and
// no 32 x 32 window (stepping by 16) may hold more than 64 of them, so
// scattered noise passes and a small thing drawn wrongly or not at all does not.
// Pixels are RGBA bytes, rows in the same order in both pictures.

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

struct FrameComparison {
    static constexpr int kChannelTolerance = 8;
    static constexpr double kAllowedOffShare = 0.005;
    static constexpr int kWindow = 32;
    static constexpr int kAllowedOffInWindow = 64;

    size_t pixels = 0;
    size_t off = 0;   // pixels with a channel off by more than the tolerance
    int worst = 0;    // largest channel difference, at (worstX, worstY)
    int worstX = 0, worstY = 0;
    int crowded = 0;  // most off pixels in one window, whose corner is (crowdX, crowdY)
    int crowdX = 0, crowdY = 0;

    double Share() const { return pixels ? static_cast<double>(off) / pixels : 1.0; }
    bool Matches() const { return pixels > 0 && Share() <= kAllowedOffShare && crowded <= kAllowedOffInWindow; }
    std::string Report() const
    {
        std::ostringstream s;
        s << off << " pixels (" << Share() * 100 << "%) differ by more than " << kChannelTolerance
          << "; worst difference " << worst << " at (" << worstX << ", " << worstY << "); most in one window: "
          << crowded << " at (" << crowdX << ", " << crowdY << ")";
        return s.str();
    }
};

// Two pictures of width x height RGBA pixels; pictures of another size compare as off everywhere.
inline FrameComparison CompareFrames(const unsigned char* a, size_t aBytes, const unsigned char* b, size_t bBytes,
                                     int width, int height)
{
    FrameComparison c;
    const size_t n = static_cast<size_t>(width) * height;
    if (width <= 0 || height <= 0 || aBytes != n * 4 || bBytes != n * 4) {
        return c;
    }
    c.pixels = n;
    const int tile = FrameComparison::kWindow / 2;
    const int tilesX = (width + tile - 1) / tile, tilesY = (height + tile - 1) / tile;
    std::vector<int> offInTile(static_cast<size_t>(tilesX) * tilesY, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = a + (static_cast<size_t>(y) * width + x) * 4;
            const unsigned char* q = b + (static_cast<size_t>(y) * width + x) * 4;
            const int d = std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
            if (d > FrameComparison::kChannelTolerance) {
                ++c.off;
                ++offInTile[static_cast<size_t>(y / tile) * tilesX + x / tile];
            }
            if (d > c.worst)
                c.worst = d, c.worstX = x, c.worstY = y;
        }
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            int k = 0;
            for (int dy = 0; dy < 2 && ty + dy < tilesY; ++dy)
                for (int dx = 0; dx < 2 && tx + dx < tilesX; ++dx)
                    k += offInTile[static_cast<size_t>(ty + dy) * tilesX + tx + dx];
            if (k > c.crowded)
                c.crowded = k, c.crowdX = tx * tile, c.crowdY = ty * tile;
        }
    return c;
}

inline FrameComparison CompareFrames(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                                     int width, int height)
{
    return CompareFrames(a.data(), a.size(), b.data(), b.size(), width, height);
}
