// Per-frame engine math: the world's culling test of every object box against
// the camera frustum, the box transform by each world matrix, the frustum
// rebuilt once a frame, and the matrix builders run for every model and page.

#include "vxMath/vxMath.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace vx::math;

namespace {

const size_t kCount = 256;

Frustum GameFrustum()
{
    kmMat4 view, proj;
    const kmVec3 eye(0, 3, -20), at(0, 0, 0), up(0, 1, 0);
    MathMatrixLookAtLH(&view, &eye, &at, &up);
    MathMatrixOrthoLH(&proj, 8 * 1.5f, 8, 2, 256);
    Frustum f;
    f.CalculateFrustumLH(&view, &proj, &eye, 2, 256, 1.5707963f);
    return f;
}

// Boxes scattered over a scene much wider than the view: about half are culled.
std::vector<BoundingBox> SceneBoxes()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-12, 12), z(-5, 40);
    std::vector<BoundingBox> boxes(kCount);
    for (BoundingBox& b : boxes) {
        const float cx = x(rng), cz = z(rng);
        b.Set(kmVec3(cx - 0.5f, 0, cz - 0.5f), kmVec3(cx + 0.5f, 2, cz + 0.5f));
    }
    return boxes;
}

void BM_FrustumTestBox(benchmark::State& state)
{
    const Frustum f = GameFrustum();
    const std::vector<BoundingBox> boxes = SceneBoxes();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.TestBoundingBoxIntersected(boxes[i]));
        i = (i + 1) % kCount;
    }
}
BENCHMARK(BM_FrustumTestBox);

void BM_BoundingBoxTransform(benchmark::State& state)
{
    const std::vector<BoundingBox> boxes = SceneBoxes();
    kmMat4 world, r, t;
    MathMatrixRotationY(&r, 0.3f);
    MathMatrixTranslation(&t, 1, 0, 2);
    MathMatrixMultiply(&world, &r, &t);
    size_t i = 0;
    for (auto _ : state) {
        BoundingBox b = boxes[i];
        b.Transform(world);
        benchmark::DoNotOptimize(b);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(BM_BoundingBoxTransform);

void BM_CalculateFrustum(benchmark::State& state)
{
    kmMat4 view, proj;
    const kmVec3 eye(0, 3, -20), at(0, 0, 0), up(0, 1, 0);
    MathMatrixLookAtLH(&view, &eye, &at, &up);
    MathMatrixOrthoLH(&proj, 12, 8, 2, 256);
    Frustum f;
    for (auto _ : state) {
        f.CalculateFrustumLH(&view, &proj, &eye, 2, 256, 1.5707963f);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_CalculateFrustum);

void BM_WorldMatrix(benchmark::State& state)
{
    // Scale · rotation · translation, as each model instance builds its world.
    float a = 0;
    for (auto _ : state) {
        kmMat4 s, r, t, sr, world;
        MathMatrixScaling(&s, 1.2f, 1.2f, 1.2f);
        MathMatrixRotationY(&r, a);
        MathMatrixTranslation(&t, a, 0, 3);
        MathMatrixMultiply(&sr, &s, &r);
        MathMatrixMultiply(&world, &sr, &t);
        benchmark::DoNotOptimize(world);
        a += 0.001f;
    }
}
BENCHMARK(BM_WorldMatrix);

void BM_MatrixInverse(benchmark::State& state)
{
    kmMat4 m, inv;
    MathMatrixRotationY(&m, 0.4f);
    m.mat[12] = 3;
    for (auto _ : state) {
        MathMatrixInverse(&inv, &m);
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_MatrixInverse);

void BM_CameraMove(benchmark::State& state)
{
    // The main camera follows the player every frame: view, billboards, axes.
    Camera cam;
    cam.SetFOVY(45);
    float x = 0;
    for (auto _ : state) {
        cam.SetPosition(x, 3, -20);
        cam.SetLookAt(x, 0, 0);
        benchmark::DoNotOptimize(cam.GetBillboardY());
        x += 0.01f;
    }
}
BENCHMARK(BM_CameraMove);

void BM_MathHash(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(MathHash("ui_common_button_normal.png"));
    }
}
BENCHMARK(BM_MathHash);

}  // namespace
