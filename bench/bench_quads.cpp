// The UI quad batch, the per-frame hot path of every page: 3,000 textured
// quads over 10 textures per frame (10 batches of 300), on the headless GLES2
// view. One iteration is one frame. "allocs" counts operator new calls per
// frame (0 once warmed up); "draws" the draw calls per frame.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <GLES2/gl2.h>

#include <cstdlib>

#include "km/km.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccGLStateCache.h"
#include "vxGraphics/vxGraphics.h"

namespace {


const int kTextures = 10;
const int kQuadsPerTexture = 300;
const int kWidth = 960;
const int kHeight = 640;

struct Scene {
    unsigned int textures[kTextures];
    float x[kTextures * kQuadsPerTexture];
    float y[kTextures * kQuadsPerTexture];
    RECTF source;
};

// Opens the view, the graphics module and 10 textures of 64 x 64; false (with
// the reason on the state) when there is no GL context.
bool setUp(benchmark::State& state, Scene& scene)
{
    if (!bench::OpenHeadlessView(state))
        return false;
    cc::ccGLInvalidateStateCache();
    vx::graphics::Init(nullptr);
    for (unsigned int& t : scene.textures) {
        t = vx::graphics::CreateTexture(64, 64, cc::kCCTexture2DPixelFormat_RGBA8888);
        if (!t) {
            state.SkipWithError("texture creation failed");
            return false;
        }
    }
    for (int i = 0; i < kTextures * kQuadsPerTexture; ++i) {
        scene.x[i] = static_cast<float>((i * 37) % (kWidth - 24));
        scene.y[i] = static_cast<float>((i * 53) % (kHeight - 24));
    }
    scene.source = RECTF{8, 32, 8, 32};

    glViewport(0, 0, kWidth, kHeight);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmGLMultMatrix(kmMat4OrthographicProjection(&ortho, 0, kWidth, 0, kHeight, -1024, 1024));
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    return true;
}

void submitFrame(const Scene& scene)
{
    glClear(GL_COLOR_BUFFER_BIT);
    int q = 0;
    for (unsigned int texture : scene.textures) {
        vx::graphics::BeginUIQuad(texture, false);
        for (int i = 0; i < kQuadsPerTexture; ++i, ++q)
            vx::graphics::SendUIQuadToCache(scene.x[q], scene.y[q], 24, 24, &scene.source, 0xFFFFFFFF);
        vx::graphics::EndUIQuad(false);
    }
}

void report(benchmark::State& state, unsigned long allocsBefore, unsigned int drawsBefore)
{
    bench::ReportAllocations(state, allocsBefore);
    state.counters["draws"] = benchmark::Counter(static_cast<double>(vx::graphics::g_uNumberOfDraws - drawsBefore),
                                                 benchmark::Counter::kAvgIterations);
    state.counters["quads/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kTextures * kQuadsPerTexture, benchmark::Counter::kIsRate);
}

// Building and submitting the frame only; the rasteriser finishes each frame
// outside the timed part, so frames do not queue up behind each other.
void BM_Quads_Submit(benchmark::State& state)
{
    static Scene scene;
    if (!setUp(state, scene))
        return;
    submitFrame(scene);  // warm-up: program table, uniform caches
    glFinish();
    const unsigned long allocsBefore = bench::Allocations();
    const unsigned int drawsBefore = vx::graphics::g_uNumberOfDraws;
    for (auto _ : state) {
        submitFrame(scene);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    report(state, allocsBefore, drawsBefore);
    vx::graphics::Destroy();
}
BENCHMARK(BM_Quads_Submit)->Unit(benchmark::kMicrosecond);

// The whole frame, waiting for the software rasteriser to finish it.
void BM_Quads_Frame(benchmark::State& state)
{
    static Scene scene;
    if (!setUp(state, scene))
        return;
    submitFrame(scene);
    glFinish();
    const unsigned long allocsBefore = bench::Allocations();
    const unsigned int drawsBefore = vx::graphics::g_uNumberOfDraws;
    for (auto _ : state) {
        submitFrame(scene);
        glFinish();
    }
    report(state, allocsBefore, drawsBefore);
    vx::graphics::Destroy();
}
BENCHMARK(BM_Quads_Frame)->Unit(benchmark::kMicrosecond);

} // namespace
