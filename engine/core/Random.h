#pragma once
// Seeded deterministic pseudo-random numbers (xoshiro256**, seeded through splitmix64). No global state and
// no std::random_device: the same seed always gives the same draws on every platform, which recorded runs
// rely on. Each owner keeps its own generator; copying one copies its position in the stream.
//
// Rules of the draws (Overview, "Random draws"):
// - Range(int a, int b): uniform integer from a up to b - 1; a when b <= a. Unbiased.
// - Range(float a, float b): uniform between the two bounds, both included (in either order).
// - Value(): uniform in [0, 1], both ends included.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed) { Reseed(seed); }
    // Restarts the stream: after Reseed(s) the draws are those of a fresh Random(s).
    void Reseed(uint64_t seed);

    // Raw bits.
    uint64_t NextU64();
    uint32_t NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }

    int Range(int a, int b);
    float Range(float a, float b);
    float Value() { return UnitInclusive(NextU32()); }

    // The mappings behind the draws, exposed so their ends can be checked. UnitInclusive uses the top 24
    // bits: 2^24 equally likely, equally spaced values from exactly 0 to exactly 1. RangeFromUnit maps unit
    // in [0, 1] onto [a, b] (a at 0, b at 1), never leaving the bounds.
    static float UnitInclusive(uint32_t bits);
    static float RangeFromUnit(float a, float b, float unit);

private:
    uint64_t state_[4] = {};
};

} // namespace engine
