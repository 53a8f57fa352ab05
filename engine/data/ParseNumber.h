#pragma once
// A number from a whole text, with no leading sign other than '-', no spaces and no locale: what
// input files, command lines and member paths need. Floats must be finite.

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class T> bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    T value{};
    auto r = std::from_chars(text.data(), end, value);
    if (text.empty() || r.ec != std::errc() || r.ptr != end) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

// The shortest text that ParseNumber reads back as the same float.
inline std::string NumberText(float v) {
    char buf[32];
    return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

} // namespace engine
