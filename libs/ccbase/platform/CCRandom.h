#pragma once
// The one random source of the engine: a small PCG32 generator with a fixed
// default seed, deterministic after Seed(). Main thread only.

#include <cstdint>

namespace cc {
namespace random {

void Seed(uint32_t seed);
uint32_t Next();
// Uniform in [0, 1).
float Float01();
// Uniform in [lo, hi], both ends included; lo when hi <= lo.
int Range(int lo, int hi);

}  // namespace random
}  // namespace cc
