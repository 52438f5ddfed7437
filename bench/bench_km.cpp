// Hot paths of the vector and matrix library: the product run per node transform
// and draw set-up, the inverse used for touches and joints, the point transform.

#include "km/km.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// The fixed seed gives the same matrices on every run, so timings compare like with like. Entries
// lie between -2 and 2, and the four diagonal ones are then moved to between 3 and 7.
std::vector<kmMat4> RandomMatrices(size_t n)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> d(-2.0f, 2.0f);
    std::vector<kmMat4> out(n);
    for (kmMat4& m : out) {
        for (float& f : m.mat)
            f = d(rng);
        m.mat[0] += 5.0f; // keep them comfortably invertible
        m.mat[5] += 5.0f;
        m.mat[10] += 5.0f;
        m.mat[15] += 5.0f;
    }
    return out;
}

const size_t kCount = 256; // a few nodes' worth, in cache

void BM_Mat4Multiply(benchmark::State& state)
{
    const std::vector<kmMat4> a = RandomMatrices(kCount);
    std::vector<kmMat4> out(kCount);
    size_t i = 0;
    for (auto _ : state) {
        // The right-hand factor is the next matrix, wrapping at the end: i = 255 multiplies a[255]
        // by a[0].
        kmMat4Multiply(&out[i], &a[i], &a[(i + 1) % kCount]);
        benchmark::DoNotOptimize(out[i]);
        i = (i + 1) % kCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Mat4Multiply);

void BM_Mat4Inverse(benchmark::State& state)
{
    const std::vector<kmMat4> a = RandomMatrices(kCount);
    std::vector<kmMat4> out(kCount);
    size_t i = 0;
    for (auto _ : state) {
        // Consuming the returned value keeps the compiler from dropping the call as unused.
        benchmark::DoNotOptimize(kmMat4Inverse(&out[i], &a[i]));
        i = (i + 1) % kCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Mat4Inverse);

void BM_Vec3TransformCoord(benchmark::State& state)
{
    // One matrix serves all the points, so only the point changes between iterations; point 10 is
    // (10, 5, 1).
    const std::vector<kmMat4> m = RandomMatrices(1);
    std::vector<kmVec3> pts(kCount), out(kCount);
    for (size_t k = 0; k < kCount; ++k)
        pts[k] = kmVec3(float(k), float(k) * 0.5f, 1.0f);
    size_t i = 0;
    for (auto _ : state) {
        kmVec3TransformCoord(&out[i], &pts[i], &m[0]);
        benchmark::DoNotOptimize(out[i]);
        i = (i + 1) % kCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Vec3TransformCoord);

void BM_GLPushTranslatePop(benchmark::State& state)
{
    kmGLLoadIdentity();
    for (auto _ : state) {
        // Each push is matched by a pop, so neither the stack depth nor the translation grows with
        // the iteration count.
        kmGLPushMatrix();
        kmGLTranslatef(1.0f, 2.0f, 0.0f);
        kmGLPopMatrix();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GLPushTranslatePop);

} // namespace
