/*
 * Aborts on a broken property after printing it by its length, since a string_view need not end in
 * a null.
 */
#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Require(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

} // namespace fuzz
