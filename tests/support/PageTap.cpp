/*
 * Maps design points to window pixels, to send mouse input through SDL and to read back what was
 * drawn. PressAt(), DragTo() and ReleaseAt() share PushAndPump(), which queues the event and pumps
 * it before returning, so a tap is a press followed by a release at the same point. Mouse rows
 * count from the top of the window, pixel rows from the bottom.
 */
#include "PageTap.h"

#include <algorithm>
#include <cstdlib>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "CCDirector.h"
#include "UiTestSupport.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"
#include "vxUI/vxWindow.h"

void DesignToWindowPixel(float x, float y, int* pX, int* pY)
{
    // The viewport and y count upwards, window rows downwards, hence the subtraction. With frame
    // height 768, scale 1 and origin 0, y = 100 gives row 668.
    cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
    const cc::CCRect& vp = pView->getViewPortRect();
    const float fFrameHeight = pView->getFrameSize().height;
    *pX = static_cast<int>(vp.origin.x + x * pView->getScaleX() + 0.5f);
    *pY = static_cast<int>(fFrameHeight - (vp.origin.y + y * pView->getScaleY()) + 0.5f);
}

namespace {

// The window pixels of a design rectangle, a one-pixel border left out.
void DesignRectPixels(float left, float top, float right, float bottom, int* pX, int* pY, int* pW, int* pH)
{
    // top is the smaller y, the lower edge on the screen. At scale 1 and origin 0, left 10 and
    // right 20 give x = 11 and width 8; a tiny rectangle can give 0 or less.
    cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
    const cc::CCRect& vp = pView->getViewPortRect();
    *pX = static_cast<int>(vp.origin.x + left * pView->getScaleX()) + 1;
    *pY = static_cast<int>(vp.origin.y + top * pView->getScaleY()) + 1;
    *pW = static_cast<int>(vp.origin.x + right * pView->getScaleX()) - 1 - *pX;
    *pH = static_cast<int>(vp.origin.y + bottom * pView->getScaleY()) - 1 - *pY;
}

}  // namespace

void StickCornerPixels(int* pRight, int* pTop)
{
    const float fEdge = 156.8f + 98.0f;  // the ring's right and top edges, in design units
    // Receives a row counted from the top, which the last line turns to count from the bottom.
    int y = 0;
    DesignToWindowPixel(fEdge, fEdge, pRight, &y);
    *pTop = static_cast<int>(cc::CCDirector::sharedDirector()->getOpenGLView()->getFrameSize().height) - y;
}

std::vector<Rgba> ReadDesignRect(float left, float top, float right, float bottom)
{
    int x = 0, y = 0, w = 0, h = 0;
    DesignRectPixels(left, top, right, bottom, &x, &y, &w, &h);
    return GLTestContext::readPixels(x, y, w, h);
}

LightStrokes ReadLightStrokes(float left, float top, float right, float bottom)
{
    int x0 = 0, y0 = 0, w = 0, h = 0;
    DesignRectPixels(left, top, right, bottom, &x0, &y0, &w, &h);
    LightStrokes s;
    // Keeps w * h below from being zero; the result stays all zeros.
    if (w <= 0 || h <= 0) {
        return s;
    }
    const std::vector<Rgba> pixels = GLTestContext::readPixels(x0, y0, w, h);
    int minX = w, maxX = -1, minY = h, maxY = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (p.r >= 200 && p.g >= 200 && p.b >= 200) {
                ++s.count;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    s.share = static_cast<float>(s.count) / static_cast<float>(w * h);
    if (s.count > 0) {
        // Half a pixel is added to reach the pixel's centre: columns 4 to 5 of 10 give (4.5 + 0.5)
        // / 10 = 0.5.
        s.cx = (static_cast<float>(minX + maxX) / 2.0f + 0.5f) / static_cast<float>(w);
        s.cy = (static_cast<float>(minY + maxY) / 2.0f + 0.5f) / static_cast<float>(h);
    }
    return s;
}

int CountChangedPixels(const std::vector<Rgba>& a, const std::vector<Rgba>& b, int nTolerance)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Alpha is left out. At the default tolerance a difference of 24 is ignored and 25 counts.
        const int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        n += d > nTolerance ? 1 : 0;
    }
    return n;
}

namespace {

void PushAndPump(std::uint32_t type, float x, float y)
{
    int px = 0, py = 0;
    DesignToWindowPixel(x, y, &px, &py);
    PushSdlMouse(type, px, py);
    cc::sdl::PumpEvents();
}

}  // namespace

void PressAt(float x, float y)
{
    PushAndPump(SDL_MOUSEBUTTONDOWN, x, y);
}

void DragTo(float x, float y)
{
    PushAndPump(SDL_MOUSEMOTION, x, y);
}

void ReleaseAt(float x, float y)
{
    PushAndPump(SDL_MOUSEBUTTONUP, x, y);
}

void WindowCentre(const vx::ui::Window& w, float* pX, float* pY)
{
    *pX = (w.m_rect.left + w.m_rect.right) / 2.0f;
    *pY = (w.m_rect.top + w.m_rect.bottom) / 2.0f;
}

void TypeSdlText(const std::string& strUtf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // e is zeroed and its last text byte is left alone, so the text stays terminated; longer text
    // is cut to fit.
    std::strncpy(e.text.text, strUtf8.c_str(), sizeof(e.text.text) - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    cc::sdl::PumpEvents();
}
