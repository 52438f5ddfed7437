#pragma once
// The one headless GL view of a test process: the platform's SDL window with an
// OpenGL ES 2.0 context (offscreen driver under CTest, EGL on Mesa llvmpipe),
// plus pixel read-back helpers. Main thread only.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace cc {
class CCEGLView;
class CCGLProgram;
}

struct Rgba {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};

std::ostream& operator<<(std::ostream& os, const Rgba& c);

class GLTestContext {
public:
    // Window size of the test view, in pixels.
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // Opens the shared view on first use (again after the director ended it) and
    // makes its context current. Null when no GL ES context can be made.
    // Defaults SDL_VIDEODRIVER to "offscreen" when it is not set.
    static cc::CCEGLView* view();
    // view() handed to the director as start-up does (window size, GL defaults,
    // projection, touch dispatcher as touch delegate). Null as above.
    static cc::CCEGLView* attachToDirector();
    // Whether the current context has a depth buffer: CTest opens the view
    // without one (VEIL_TEST_DEPTH_BITS=0) for suites that draw no models.
    static bool hasDepthBuffer();
    // Uses the program with identity projection and model-view matrices, so
    // that its positions are clip-space coordinates.
    static void useInClipSpace(cc::CCGLProgram* program);

    // Pixel of the current framebuffer at GL window coordinates (origin bottom-left).
    static Rgba readPixel(int x, int y);
    // Pixels of a rectangle, bottom row first, left to right.
    static std::vector<Rgba> readPixels(int x, int y, int width, int height);

    // Every channel of actual within tolerance of expected.
    static ::testing::AssertionResult colorNear(const Rgba& actual, const Rgba& expected, int tolerance = 3);
    // The same without a message, for counting pixels.
    static bool colorIsNear(const Rgba& actual, const Rgba& expected, int tolerance = 3);
};

// Sketches the director's frames while it lives, in a suite that draws its
// frames whole: for the long stretches whose pixels the test does not read.
class SketchedFrames {
public:
    SketchedFrames();
    ~SketchedFrames();
    SketchedFrames(const SketchedFrames&) = delete;
    SketchedFrames& operator=(const SketchedFrames&) = delete;
};

// Fails the current test (and returns from it) when no GL view can be opened.
#define VEIL_REQUIRE_GL_VIEW(viewVar)                                                  \
    cc::CCEGLView* viewVar = GLTestContext::view();                                   \
    ASSERT_NE(viewVar, nullptr) << "no headless OpenGL ES 2.0 context could be made"
