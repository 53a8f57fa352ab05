#pragma once
// Adds up many short spans of time cheaply, for measuring inside a hot loop without slowing it: the
// processor's time-stamp counter where there is one (a read costs a few cycles, where the system clock
// costs tens of nanoseconds), the steady clock elsewhere. The counter is converted to seconds against the
// steady clock over the time since Start.

#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace engine {

class SpanClock {
public:
    static uint64_t Now() {
#if defined(__x86_64__) || defined(__i386__)
        return __rdtsc();
#else
        return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
    }

    void Start() {
        counted_ = 0;
        startCount_ = Now();
        start_ = std::chrono::steady_clock::now();
    }
    void Add(uint64_t from, uint64_t to) {
        counted_ += to - from;
    }
    // The spans added since Start, in seconds.
    double Seconds() const {
        const uint64_t elapsedCount = Now() - startCount_;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        return elapsedCount > 0 ? static_cast<double>(counted_) * elapsed / static_cast<double>(elapsedCount)
                                : 0.0;
    }

private:
    uint64_t counted_ = 0;
    uint64_t startCount_ = 0;
    std::chrono::steady_clock::time_point start_;
};

} // namespace engine
