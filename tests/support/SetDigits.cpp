#include "SetDigits.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

namespace setdigits {
namespace {

// Grey level of each tile pixel, rows from the tile's top.
struct DigitTile {
    int w = 0, h = 0;
    std::vector<float> grey;
};

float DigitGrey(unsigned r, unsigned g, unsigned b)
{
    return 0.299f * static_cast<float>(r) + 0.587f * static_cast<float>(g) + 0.114f * static_cast<float>(b);
}

// The ten digit tiles (icons 50-59) of the set, read from its image file;
// empty when the image cannot be read.
std::vector<DigitTile> ReadTiles(vx::ui::ImageSet& set, const std::string& imagePath)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, imagePath.c_str())) {
        return {};
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    const int imgW = static_cast<int>(png.width), imgH = static_cast<int>(png.height);
    std::vector<DigitTile> read(10);
    for (unsigned d = 0; d < 10; ++d) {
        RECTF rc{0, 0, 0, 0};
        set.GetIconRect(static_cast<unsigned short>(50 + d), &rc);
        const int x0 = static_cast<int>(rc.left), y0 = static_cast<int>(rc.top);
        DigitTile& t = read[d];
        t.w = static_cast<int>(rc.right - rc.left);
        t.h = static_cast<int>(rc.bottom - rc.top);
        if (t.w <= 0 || t.h <= 0 || x0 < 0 || y0 < 0 || x0 + t.w > imgW || y0 + t.h > imgH) {
            return {};
        }
        for (int y = 0; y < t.h; ++y) {
            for (int x = 0; x < t.w; ++x) {
                const unsigned char* p = &rgba[(static_cast<size_t>(y0 + y) * static_cast<size_t>(imgW) +
                                                static_cast<size_t>(x0 + x)) * 4];
                t.grey.push_back(DigitGrey(p[0], p[1], p[2]) * static_cast<float>(p[3]) / 255.0f);
            }
        }
    }
    return read;
}

// The ten tiles of the UI manager's set 5.
const std::vector<DigitTile>& DigitTiles()
{
    static std::vector<DigitTile> tiles;
    if (tiles.empty()) {
        if (vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(5)) {
            tiles = ReadTiles(*pSet, cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(pSet->m_strImageFile.c_str()));
        }
    }
    return tiles;
}

// The tile's mean grey over a footprint of du x dv (fractions of the tile)
// centred on (u, v), each texel weighted by its overlap.
float TileMean(const DigitTile& t, float u, float v, float du, float dv)
{
    const float tw = static_cast<float>(t.w), th = static_cast<float>(t.h);
    const float u0 = std::max(0.0f, (u - du / 2.0f) * tw), u1 = std::min(tw, (u + du / 2.0f) * tw);
    const float v0 = std::max(0.0f, (v - dv / 2.0f) * th), v1 = std::min(th, (v + dv / 2.0f) * th);
    float sum = 0.0f, weight = 0.0f;
    for (int ty = static_cast<int>(v0); ty < t.h && static_cast<float>(ty) < v1; ++ty) {
        const float wy = std::min(v1, static_cast<float>(ty + 1)) - std::max(v0, static_cast<float>(ty));
        for (int tx = static_cast<int>(u0); tx < t.w && static_cast<float>(tx) < u1; ++tx) {
            const float wx = std::min(u1, static_cast<float>(tx + 1)) - std::max(u0, static_cast<float>(tx));
            sum += wx * wy * t.grey[static_cast<size_t>(ty) * static_cast<size_t>(t.w) + static_cast<size_t>(tx)];
            weight += wx * wy;
        }
    }
    return weight > 0.0f ? sum / weight : 0.0f;
}

// The best tile for the quad x0..x1, y0..y1 (pixels, y up) of a pw x ph block
// of pixels whose lower left pixel is (px0, py0), rows from the bottom; -1
// unless it fits clearly better than every other tile.
int MatchDigit(const std::vector<DigitTile>& tiles, const std::vector<Rgba>& px, int px0, int py0, int pw, int ph,
               float x0, float x1, float y0, float y1)
{
    if (tiles.empty()) {
        return -1;
    }
    // Mean grey difference of the tile laid on the quad moved by (dx, dy)
    // pixels; its top row is the quad's upper edge (y up). Each pixel is
    // compared with the tile's mean over the pixel's footprint, as filtering
    // a scaled tile gives.
    const float du = 1.0f / (x1 - x0), dv = 1.0f / (y1 - y0);
    auto misfit = [&](const DigitTile& t, float dx, float dy) {
        float sum = 0.0f;
        int n = 0;
        for (int y = 0; y < ph; ++y) {
            const float cy = static_cast<float>(py0 + y) + 0.5f;
            const float v = (y1 + dy - cy) * dv;
            if (v < 0.0f || v >= 1.0f) continue;
            for (int x = 0; x < pw; ++x) {
                const float cx = static_cast<float>(px0 + x) + 0.5f;
                const float u = (cx - x0 - dx) * du;
                if (u < 0.0f || u >= 1.0f) continue;
                const Rgba& p = px[static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)];
                sum += std::fabs(DigitGrey(p.r, p.g, p.b) - TileMean(t, u, v, du, dv));
                ++n;
            }
        }
        return n ? sum / static_cast<float>(n) : 1e9f;
    };
    float best = 1e9f, second = 1e9f;
    int digit = -1;
    for (int d = 0; d < 10; ++d) {
        float fit = 1e9f;
        for (float dy = -1.0f; dy <= 1.0f; dy += 0.5f) {
            for (float dx = -1.0f; dx <= 1.0f; dx += 0.5f) {
                fit = std::min(fit, misfit(tiles[static_cast<size_t>(d)], dx, dy));
            }
        }
        if (fit < best) {
            second = best, best = fit, digit = d;
        } else if (fit < second) {
            second = fit;
        }
    }
    // A clear match: well below the next tile's misfit.
    return best < second * 0.7f ? digit : -1;
}

// The pixel block around the quad (a pixel's margin); false when it leaves the
// width x height frame.
bool Block(float x0, float x1, float y0, float y1, int width, int height, int& px0, int& py0, int& pw, int& ph)
{
    px0 = static_cast<int>(std::floor(x0)) - 1, py0 = static_cast<int>(std::floor(y0)) - 1;
    pw = static_cast<int>(std::ceil(x1)) + 1 - px0, ph = static_cast<int>(std::ceil(y1)) + 1 - py0;
    return pw > 2 && ph > 2 && px0 >= 0 && py0 >= 0 && px0 + pw <= width && py0 + ph <= height;
}

}  // namespace

int ReadDigit(const RECTF& rc)
{
    cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
    const cc::CCRect& vp = pView->getViewPortRect();
    // The drawn quad in GL window pixels (origin bottom left).
    const float x0 = vp.origin.x + rc.left * pView->getScaleX();
    const float x1 = vp.origin.x + rc.right * pView->getScaleX();
    const float y0 = vp.origin.y + std::min(rc.top, rc.bottom) * pView->getScaleY();
    const float y1 = vp.origin.y + std::max(rc.top, rc.bottom) * pView->getScaleY();
    int px0, py0, pw, ph;
    if (!Block(x0, x1, y0, y1, GLTestContext::kWidth, GLTestContext::kHeight, px0, py0, pw, ph)) {
        return -1;
    }
    return MatchDigit(DigitTiles(), GLTestContext::readPixels(px0, py0, pw, ph), px0, py0, pw, ph, x0, x1, y0, y1);
}

int ReadDigitInImage(const unsigned char* rgba, int width, int height, const RECTF& rc, const std::string& setFile,
                     const std::string& assetRoot)
{
    static std::map<std::string, std::vector<DigitTile>> s_tiles;
    std::vector<DigitTile>& tiles = s_tiles[setFile];
    if (tiles.empty()) {
        vx::ui::ImageSet set;
        if (set.Create(setFile.c_str())) {
            tiles = ReadTiles(set, assetRoot + "/" + set.m_strImageFile);
        }
    }
    const float x0 = rc.left, x1 = rc.right;
    const float y0 = std::min(rc.top, rc.bottom), y1 = std::max(rc.top, rc.bottom);
    int px0, py0, pw, ph;
    if (!Block(x0, x1, y0, y1, width, height, px0, py0, pw, ph)) {
        return -1;
    }
    // The image's rows run from the top: the block's rows are read from the bottom.
    std::vector<Rgba> px(static_cast<size_t>(pw) * static_cast<size_t>(ph));
    for (int y = 0; y < ph; ++y) {
        const size_t row = static_cast<size_t>(height - 1 - (py0 + y));
        for (int x = 0; x < pw; ++x) {
            const unsigned char* p = &rgba[(row * static_cast<size_t>(width) + static_cast<size_t>(px0 + x)) * 4];
            px[static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)] = Rgba{p[0], p[1], p[2], p[3]};
        }
    }
    return MatchDigit(tiles, px, px0, py0, pw, ph, x0, x1, y0, y1);
}

}  // namespace setdigits
