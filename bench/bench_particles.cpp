// UI particle systems per frame: four emitters (two in gravity mode, two in
// radius mode) of 500 particles each, in their steady state, updated with a
// 1/30 s frame and drawn on the headless GLES2 view. One iteration is one
// frame. "allocs" counts operator new calls per frame (0 once warmed up),
// "draws" the draw calls per frame, "particles" the live particles drawn.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <GLES2/gl2.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "km/GL/matrix.h"
#include "km/km.h"
#include "platform/CCRandom.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccGLStateCache.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxParticleSystem.h"

namespace {


const int kSystems = 4;
const int kWidth = 960;
const int kHeight = 640;
const float kFrame = 1.0f / 30;

const char* const kGravityFile =
    "<plist><dict>"
    "<key>maxParticles</key><integer>500</integer>"
    "<key>emitterType</key><integer>0</integer>"
    "<key>duration</key><real>-1</real>"
    "<key>particleLifespan</key><real>1</real>"
    "<key>particleLifespanVariance</key><real>0.2</real>"
    "<key>angle</key><real>90</real><key>angleVariance</key><real>60</real>"
    "<key>speed</key><real>120</real><key>speedVariance</key><real>30</real>"
    "<key>gravityy</key><real>-150</real>"
    "<key>radialAcceleration</key><real>10</real><key>tangentialAcceleration</key><real>20</real>"
    "<key>sourcePositionVariancex</key><real>20</real>"
    "<key>startParticleSize</key><real>12</real><key>finishParticleSize</key><real>4</real>"
    "<key>rotationStart</key><real>0</real><key>rotationEnd</key><real>180</real>"
    "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>"
    "<key>startColorAlpha</key><real>1</real><key>finishColorRed</key><real>1</real>"
    "<key>finishColorAlpha</key><real>0</real>"
    "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>"
    "</dict></plist>";

const char* const kRadiusFile =
    "<plist><dict>"
    "<key>maxParticles</key><integer>500</integer>"
    "<key>emitterType</key><integer>1</integer>"
    "<key>duration</key><real>-1</real>"
    "<key>particleLifespan</key><real>1</real>"
    "<key>particleLifespanVariance</key><real>0.2</real>"
    "<key>angleVariance</key><real>180</real>"
    "<key>maxRadius</key><real>80</real><key>maxRadiusVariance</key><real>10</real>"
    "<key>minRadius</key><real>10</real>"
    "<key>rotatePerSecond</key><real>90</real><key>rotatePerSecondVariance</key><real>30</real>"
    "<key>startParticleSize</key><real>10</real><key>finishParticleSize</key><real>-1</real>"
    "<key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>"
    "<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0.2</real>"
    "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>771</integer>"
    "</dict></plist>";

struct Scene {
    vx::ui::ParticleSystemQuad* systems[kSystems] = {};
    std::string folder;
};

std::string writeTemp(const std::string& folder, const char* name, const char* text)
{
    const std::string path = folder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return std::string();
    std::fputs(text, f);
    std::fclose(f);
    return path;
}

void tearDown(Scene& scene)
{
    for (vx::ui::ParticleSystemQuad*& ps : scene.systems) {
        delete ps;
        ps = nullptr;
    }
    if (!scene.folder.empty()) {
        std::remove((scene.folder + "/gravity.plist").c_str());
        std::remove((scene.folder + "/radius.plist").c_str());
        rmdir(scene.folder.c_str());
        scene.folder.clear();
    }
    vx::graphics::Destroy();
}

// Opens the view, writes the two particle files to a temporary folder, creates
// the emitters with a 16 x 16 texture each and runs them into their steady
// state; false (with the reason on the state) when something is missing.
bool setUp(benchmark::State& state, Scene& scene)
{
    if (!bench::OpenHeadlessView(state))
        return false;
    cc::ccGLInvalidateStateCache();
    vx::graphics::Init(nullptr);
    cc::random::Seed(42);

    char folder[] = "/tmp/bench_particles-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return false;
    }
    scene.folder = folder;
    const std::string gravity = writeTemp(scene.folder, "gravity.plist", kGravityFile);
    const std::string radius = writeTemp(scene.folder, "radius.plist", kRadiusFile);
    for (int i = 0; i < kSystems; ++i) {
        vx::ui::ParticleSystemQuad* ps =
            vx::ui::ParticleSystemQuad::create((i % 2 ? radius : gravity).c_str());
        if (!ps) {
            state.SkipWithError("particle file refused");
            return false;
        }
        ps->setTexture(vx::graphics::CreateTexture(16, 16, cc::kCCTexture2DPixelFormat_RGBA8888));
        ps->setPosition({static_cast<float>(160 + 220 * i), 320.0f});
        scene.systems[i] = ps;
    }

    glViewport(0, 0, kWidth, kHeight);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmGLMultMatrix(kmMat4OrthographicProjection(&ortho, 0, kWidth, 0, kHeight, -1024, 1024));
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();

    // Two seconds: emission and deaths balance at about 500 live particles.
    for (int frame = 0; frame < 60; ++frame) {
        for (vx::ui::ParticleSystemQuad* ps : scene.systems)
            ps->update(kFrame);
    }
    return true;
}

unsigned int liveParticles(const Scene& scene)
{
    unsigned int n = 0;
    for (const vx::ui::ParticleSystemQuad* ps : scene.systems)
        n += ps->getParticleIndex();
    return n;
}

void report(benchmark::State& state, const Scene& scene, unsigned long allocsBefore, unsigned int drawsBefore,
            bool drawn)
{
    bench::ReportAllocations(state, allocsBefore);
    if (drawn) {
        state.counters["draws"] = benchmark::Counter(
            static_cast<double>(vx::graphics::g_uNumberOfDraws - drawsBefore), benchmark::Counter::kAvgIterations);
    }
    state.counters["particles"] = static_cast<double>(liveParticles(scene));
}

// Simulation and quad building only (the base update plus the buffer upload).
void BM_Particles_Update(benchmark::State& state)
{
    static Scene scene;
    if (!setUp(state, scene)) {
        tearDown(scene);
        return;
    }
    const unsigned long allocsBefore = bench::Allocations();
    for (auto _ : state) {
        for (vx::ui::ParticleSystemQuad* ps : scene.systems)
            ps->update(kFrame);
    }
    report(state, scene, allocsBefore, 0, false);
    tearDown(scene);
}
BENCHMARK(BM_Particles_Update)->Unit(benchmark::kMicrosecond);

// The whole frame: update, draw, and the software rasteriser finishing it.
void BM_Particles_Frame(benchmark::State& state)
{
    static Scene scene;
    if (!setUp(state, scene)) {
        tearDown(scene);
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    for (vx::ui::ParticleSystemQuad* ps : scene.systems)
        ps->draw();  // warm-up: program and uniform caches
    glFinish();
    const unsigned long allocsBefore = bench::Allocations();
    const unsigned int drawsBefore = vx::graphics::g_uNumberOfDraws;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (vx::ui::ParticleSystemQuad* ps : scene.systems) {
            ps->update(kFrame);
            ps->draw();
        }
        glFinish();
    }
    report(state, scene, allocsBefore, drawsBefore, true);
    tearDown(scene);
}
BENCHMARK(BM_Particles_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
