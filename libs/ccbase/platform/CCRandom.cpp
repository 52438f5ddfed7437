#include "platform/CCRandom.h"

namespace cc {
namespace random {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;  // odd
constexpr uint32_t kDefaultSeed = 0x5eed1234u;

uint64_t s_state = 0;
bool s_seeded = false;

uint32_t Step() {
    uint64_t old = s_state;
    s_state = old * kMultiplier + kIncrement;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    uint32_t rot = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

}  // namespace

void Seed(uint32_t seed) {
    s_state = 0;
    Step();
    s_state += seed;
    Step();
    s_seeded = true;
}

uint32_t Next() {
    if (!s_seeded) {
        Seed(kDefaultSeed);
    }
    return Step();
}

float Float01() {
    // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

int Range(int lo, int hi) {
    if (hi <= lo) {
        return lo;
    }
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;  // up to 2^32
    // Multiply-shift maps 32 random bits onto the span without a modulo bias beyond 2^-32.
    uint64_t offset = (static_cast<uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(offset));
}

}  // namespace random
}  // namespace cc
