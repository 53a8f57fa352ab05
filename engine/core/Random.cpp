#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

namespace {
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::Reseed(uint64_t seed) {
    // Four consecutive splitmix64 outputs are never all zero (it is a bijection of a counter).
    for (auto& word : state_) word = SplitMix64(seed);
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // span <= 2^32 - 1. Lemire's multiply-and-reject: unbiased, one draw almost always.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    if (static_cast<uint32_t>(m) < span) {
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (static_cast<uint32_t>(m) < threshold) m = static_cast<uint64_t>(NextU32()) * span;
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

float Random::Range(float a, float b) {
    return RangeFromUnit(a, b, Value());
}

float Random::UnitInclusive(uint32_t bits) {
    return static_cast<float>(bits >> 8) / 16777215.0f; // (2^24 - 1): both quotients exact at the ends
}

float Random::RangeFromUnit(float a, float b, float unit) {
    // Double precision so that b - a cannot overflow; the clamp keeps rounding inside the bounds.
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const double r = static_cast<double>(a) + (static_cast<double>(b) - a) * unit;
    return static_cast<float>(std::clamp(r, lo, hi));
}

} // namespace engine
