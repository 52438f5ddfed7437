// Hot path of every draw: built-in uniforms through the program's value cache
// and binds through the GL state cache, on the headless GLES2 view.
// "allocs" counts operator new calls per iteration (0 once warmed up).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <GLES2/gl2.h>

#include <cstdlib>

#include "km/km.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

namespace {


cc::CCGLProgram* textureColorProgram(benchmark::State& state)
{
    if (!bench::OpenHeadlessView(state))
        return nullptr;
    return cc::CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor");
}

// Matrices unchanged between draws: every upload is skipped.
void BM_SetUniformsForBuiltins_Unchanged(benchmark::State& state)
{
    cc::CCGLProgram* program = textureColorProgram(state);
    if (!program)
        return;
    bench::LoadOrtho(960, 640);
    program->use();
    program->setUniformsForBuiltins();
    const unsigned long before = bench::Allocations();
    for (auto _ : state)
        program->setUniformsForBuiltins();
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_SetUniformsForBuiltins_Unchanged);

// A new model-view matrix before every draw: the MVP upload goes to GL each time.
void BM_SetUniformsForBuiltins_MovingModelView(benchmark::State& state)
{
    cc::CCGLProgram* program = textureColorProgram(state);
    if (!program)
        return;
    bench::LoadOrtho(960, 640);
    program->use();
    program->setUniformsForBuiltins();
    const unsigned long before = bench::Allocations();
    float step = 1.0f;
    for (auto _ : state) {
        kmGLTranslatef(step, 0, 0);
        step = -step;
        program->setUniformsForBuiltins();
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_SetUniformsForBuiltins_MovingModelView);

// The same texture bound again: dropped by the state cache.
void BM_BindTexture2D_Redundant(benchmark::State& state)
{
    if (!bench::OpenHeadlessView(state))
        return;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    cc::ccGLInvalidateStateCache();
    cc::ccGLBindTexture2D(texture);
    const unsigned long before = bench::Allocations();
    for (auto _ : state)
        cc::ccGLBindTexture2D(texture);
    bench::ReportAllocations(state, before);
    cc::ccGLDeleteTexture(texture);
}
BENCHMARK(BM_BindTexture2D_Redundant);

// Two textures in turn: every bind reaches GL (the cost the cache saves).
void BM_BindTexture2D_Alternating(benchmark::State& state)
{
    if (!bench::OpenHeadlessView(state))
        return;
    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    cc::ccGLInvalidateStateCache();
    const unsigned long before = bench::Allocations();
    unsigned int i = 0;
    for (auto _ : state)
        cc::ccGLBindTexture2D(textures[++i & 1]);
    bench::ReportAllocations(state, before);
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
    bench::LoadOrtho(960, 640);
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        cc::ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        cc::ccGLBindTexture2D(texture);
        program->use();
        program->setUniformsForBuiltins();
        cc::ccGLEnableVertexAttribs(cc::kCCVertexAttribFlag_PosColorTex);
    }
    bench::ReportAllocations(state, before);
    cc::ccGLDeleteTexture(texture);
}
BENCHMARK(BM_DrawSetup_Redundant);

} // namespace
