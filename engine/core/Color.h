#pragma once
// Colour with alpha on the 0-to-1 scale. Values above 1 are allowed and saturate when drawn.

#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // "#rrggbb" or "#rrggbbaa"; nothing for any other text.
    static std::optional<Color> FromHex(std::string_view text);

    constexpr bool operator==(const Color&) const = default;
};

// From a at t = 0 to b at t = 1, every channel alike.
constexpr Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace engine
