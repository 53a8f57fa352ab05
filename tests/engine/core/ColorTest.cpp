/*
 * Runs a table of strings through Color::FromHex and compares each result with an expected colour,
 * or with nullopt for malformed text.
 */
#include "engine/core/Color.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

using engine::Color;

TEST(Color, FromHexReadsSixOrEightDigitsInEitherCase) {
    struct Case {
        std::string_view text;
        std::optional<Color> expected;
    };
    // Byte pairs divide by 255, so 80 is 128 / 255; six digits leave alpha at 1.
    const Case cases[] = {
        {"#ff000080", Color{1, 0, 0, 128.0f / 255.0f}},
        {"#00FF00", Color{0, 1, 0, 1}},
        {"#000000ff", Color::Black()},
        {"#12345g", std::nullopt},  // not a hex digit
        {"#1234567", std::nullopt}, // neither 6 nor 8 digits
        {"123456", std::nullopt},   // no '#'
        {"1234567", std::nullopt},  // the right length, no '#'
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Color::FromHex(c.text), c.expected);
    }
}
