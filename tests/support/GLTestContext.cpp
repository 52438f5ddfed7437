/*
 * Gives tests one shared GL view and the means to read back and compare its pixels. view() creates
 * the view on first use and reapplies the suite's sketch setting on every call; attachToDirector()
 * also hands it to the director. Both pixel readers first check that the frame was really drawn.
 */
#include "GLTestContext.h"

#include <GLES2/gl2.h>

#include <cstdlib>

#include "CCDirector.h"
#include "km/km.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/CCGLProgram.h"

// The casts make the channels print as numbers; byte values would come out as characters.
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

cc::CCEGLView* GLTestContext::view() {
    // The final 0 keeps a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!cc::CCEGLView::existingOpenGLView()) {
        cc::CCEGLView::setWindowSize(kWidth, kHeight);
        // CTest runs the suites that draw no models without a depth buffer:
        // the software GL draws 2-D much faster without one.
        const char* bits = std::getenv("VEIL_TEST_DEPTH_BITS");
        // Unset or empty means 16 bits, while "0" asks for no depth buffer. This and the size are
        // set only before the view is created.
        cc::CCEGLView::setDepthBits(bits && *bits ? std::atoi(bits) : 16);
    }
    cc::CCEGLView* glView = cc::CCEGLView::sharedOpenGLView();
    if (glView) {
        glView->makeCurrent();
        // CTest sketches the director's frames of the suites that read no pixels.
        static const bool s_bSketch = [] {
            const char* sketch = std::getenv("VEIL_TEST_SKETCH_FRAMES");
            return sketch && std::atoi(sketch) == 1;
        }();
        glView->setSketchFrames(s_bSketch);
    }
    return glView;
}

// The view() call here and any later one restore the suite's setting, so view() or
// attachToDirector() during this object's life ends the sketching early.
SketchedFrames::SketchedFrames() {
    if (cc::CCEGLView* glView = GLTestContext::view()) {
        glView->setSketchFrames(true);
    }
}

SketchedFrames::~SketchedFrames() {
    // Back to the suite's own setting.
    GLTestContext::view();
}

namespace {

// Fails the test once when it reads a sketched frame, whose pixels were never drawn.
void checkWholeFrame() {
    // Remembers the last test reported, so a loop over many pixels adds one failure instead of
    // hundreds.
    static const ::testing::TestInfo* s_pReported = nullptr;
    const cc::CCEGLView* glView = cc::CCEGLView::existingOpenGLView();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (glView && glView->isFrameSketched() && test != s_pReported) {
        s_pReported = test;
        ADD_FAILURE() << "this suite reads pixels: list it in VEIL_TEST_PIXELS (tests/CMakeLists.txt) so that its frames are drawn whole";
    }
}

}  // namespace

cc::CCEGLView* GLTestContext::attachToDirector() {
    cc::CCEGLView* glView = view();
    if (glView) {
        cc::CCDirector::sharedDirector()->setOpenGLView(glView);
    }
    return glView;
}

// With both matrices at identity, vertex positions are taken as clip coordinates, -1 to 1 across
// the viewport. use() comes first because uniforms are written to the program in use.
void GLTestContext::useInClipSpace(cc::CCGLProgram* program) {
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    program->use();
    program->setUniformsForBuiltins();
}

bool GLTestContext::hasDepthBuffer() {
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    return bits > 0;
}

Rgba GLTestContext::readPixel(int x, int y) {
    checkWholeFrame();
    Rgba c{0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL writes four bytes straight into the struct, so Rgba must stay exactly r, g, b, a in
    // bytes.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
    return c;
}

std::vector<Rgba> GLTestContext::readPixels(int x, int y, int width, int height) {
    // Also keeps a negative size from turning into a huge count in the casts below.
    if (width <= 0 || height <= 0) {
        return {};
    }
    checkWholeFrame();
    std::vector<Rgba> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL starts at the bottom row, so the pixel at column i of row j, counted upwards, is pixels[j
    // * width + i].
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Each channel, alpha included, is judged alone and the limit is inclusive: 250 against 255 passes
// with tolerance 5 and fails with 4.
bool GLTestContext::colorIsNear(const Rgba& actual, const Rgba& expected, int tolerance) {
    return std::abs(int(actual.r) - int(expected.r)) <= tolerance && std::abs(int(actual.g) - int(expected.g)) <= tolerance &&
           std::abs(int(actual.b) - int(expected.b)) <= tolerance && std::abs(int(actual.a) - int(expected.a)) <= tolerance;
}

::testing::AssertionResult GLTestContext::colorNear(const Rgba& actual, const Rgba& expected, int tolerance) {
    if (colorIsNear(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}
