#pragma once
// One fuzz target per reader of text from outside the program. A target is a file in tests/fuzz/targets/
// whose name is the target's name, holding
//
//   ZARBO_FUZZ_TARGET(data, size) { ...read the bytes the way the game reads that kind of text...; }
//
// With clang and -DZARBO_FUZZ=ON every target becomes a libFuzzer program of its own, fuzz-NAME, built
// with the address and undefined-behaviour sanitizers (`make fuzz`). Otherwise all of them link into
// zarbo-fuzz-replay, which runs a target over files: `make test` replays tests/fuzz/corpus/NAME and
// tests/fuzz/crashes/NAME that way. A finding is a crash, a sanitizer report, a hang or a broken
// Require().

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

using Target = void (*)(const uint8_t* data, size_t size);

// Files a target under its name for the replay program.
bool Register(std::string_view name, Target target);

// A property that must hold whatever the input: aborts with `what` when it does not.
void Require(bool holds, std::string_view what);

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz

#ifdef ZARBO_LIBFUZZER
#define ZARBO_FUZZ_TARGET(data, size)                                                                        \
    static void FuzzOne(const uint8_t* data, size_t size);                                                   \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                \
        FuzzOne(data, size);                                                                                 \
        return 0;                                                                                            \
    }                                                                                                        \
    static void FuzzOne(const uint8_t* data, size_t size)
#else
#define ZARBO_FUZZ_TARGET(data, size)                                                                        \
    static void FuzzOne(const uint8_t* data, size_t size);                                                   \
    [[maybe_unused]] static const bool kRegistered = ::fuzz::Register(ZARBO_FUZZ_NAME, FuzzOne);             \
    static void FuzzOne(const uint8_t* data, size_t size)
#endif
