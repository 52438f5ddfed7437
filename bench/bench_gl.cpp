// Hot path of every draw: built-in uniforms through the program's value cache
// and binds through the GL state cache, on the headless GLES2 view.
// "allocs" counts operator new calls per iteration (0 once warmed up).

// GCC pairs the replaced operator new with free() below and warns; the pair is correct.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "km/km.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

namespace {

std::atomic<unsigned long> g_allocations{0};

bool openView()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    cc::CCEGLView* view = cc::CCEGLView::sharedOpenGLView();
    if (!view)
        return false;
    view->makeCurrent();
    return true;
}

cc::CCGLProgram* textureColorProgram(benchmark::State& state)
{
    if (!openView()) {
        state.SkipWithError("no headless GL ES 2.0 context");
        return nullptr;
    }
    return cc::CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor");
}

void resetStacks()
{
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmGLMultMatrix(kmMat4OrthographicProjection(&ortho, 0, 960, 0, 640, -1024, 1024));
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

void reportAllocations(benchmark::State& state, unsigned long before)
{
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}

// Matrices unchanged between draws: every upload is skipped.
void BM_SetUniformsForBuiltins_Unchanged(benchmark::State& state)
{
    cc::CCGLProgram* program = textureColorProgram(state);
    if (!program)
        return;
    resetStacks();
    program->use();
    program->setUniformsForBuiltins();
    const unsigned long before = g_allocations.load();
    for (auto _ : state)
        program->setUniformsForBuiltins();
    reportAllocations(state, before);
}
BENCHMARK(BM_SetUniformsForBuiltins_Unchanged);

// A new model-view matrix before every draw: the MVP upload goes to GL each time.
void BM_SetUniformsForBuiltins_MovingModelView(benchmark::State& state)
{
    cc::CCGLProgram* program = textureColorProgram(state);
    if (!program)
        return;
    resetStacks();
    program->use();
    program->setUniformsForBuiltins();
    const unsigned long before = g_allocations.load();
    float step = 1.0f;
    for (auto _ : state) {
        kmGLTranslatef(step, 0, 0);
        step = -step;
        program->setUniformsForBuiltins();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_SetUniformsForBuiltins_MovingModelView);

// The same texture bound again: dropped by the state cache.
void BM_BindTexture2D_Redundant(benchmark::State& state)
{
    if (!openView()) {
        state.SkipWithError("no headless GL ES 2.0 context");
        return;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    cc::ccGLInvalidateStateCache();
    cc::ccGLBindTexture2D(texture);
    const unsigned long before = g_allocations.load();
    for (auto _ : state)
        cc::ccGLBindTexture2D(texture);
    reportAllocations(state, before);
    cc::ccGLDeleteTexture(texture);
}
BENCHMARK(BM_BindTexture2D_Redundant);

// Two textures in turn: every bind reaches GL (the cost the cache saves).
void BM_BindTexture2D_Alternating(benchmark::State& state)
{
    if (!openView()) {
        state.SkipWithError("no headless GL ES 2.0 context");
        return;
    }
    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    cc::ccGLInvalidateStateCache();
    const unsigned long before = g_allocations.load();
    unsigned int i = 0;
    for (auto _ : state)
        cc::ccGLBindTexture2D(textures[++i & 1]);
    reportAllocations(state, before);
    cc::ccGLDeleteTexture(textures[0]);
    cc::ccGLDeleteTexture(textures[1]);
}
BENCHMARK(BM_BindTexture2D_Alternating);

// The per-draw state set-up of a quad batch with nothing changed.
void BM_DrawSetup_Redundant(benchmark::State& state)
{
    cc::CCGLProgram* program = textureColorProgram(state);
    if (!program)
        return;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    resetStacks();
    const unsigned long before = g_allocations.load();
    for (auto _ : state) {
        cc::ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        cc::ccGLBindTexture2D(texture);
        program->use();
        program->setUniformsForBuiltins();
        cc::ccGLEnableVertexAttribs(cc::kCCVertexAttribFlag_PosColorTex);
    }
    reportAllocations(state, before);
    cc::ccGLDeleteTexture(texture);
}
BENCHMARK(BM_DrawSetup_Redundant);

} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
