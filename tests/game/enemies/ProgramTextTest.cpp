/*
 * Checks the text helpers beneath the programs: cutting a text into pieces, finding a step's verb,
 * taking the verb off and reading the numbers that remain. The Try readers return nothing for a
 * bad text, while the plain readers turn the same failure into 0, so a caller who must tell a
 * written 0 from a failure needs the Try form.
 */
#include "game/enemies/ProgramText.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

using game::ProgramText;

TEST(ProgramText, CutKeepsEmptyPiecesAndTrimsNothing) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // There is one piece more than there are separators: ",wait1,," has three commas and gives
    // four pieces, and an empty text gives one empty piece, never none. Step indices rely on empty
    // pieces being kept.
    const Case cases[] = {
        {"left0:0:5,right0:0:5", {"left0:0:5", "right0:0:5"}},
        {"", {""}},
        {",wait1,,", {"", "wait1", "", ""}},
        {"move1:2:3, wait2", {"move1:2:3", " wait2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgramText::Cut(c.text, ','), c.pieces) << c.text;
}

TEST(ProgramText, ArgumentDropsEveryOccurrenceOfTheVerb) {
    EXPECT_EQ(ProgramText::Argument("wait2.5", "wait"), "2.5");
    EXPECT_EQ(ProgramText::Argument("move10:4:1", "move"), "10:4:1");
    EXPECT_EQ(ProgramText::Argument("gotogoto3", "goto"), "3");
    EXPECT_EQ(ProgramText::Argument("move1:move2:3move", "move"), "1:2:3");
    // One pass, as the text stands: removing a word does not join its neighbours into a new one.
    EXPECT_EQ(ProgramText::Argument("gogotoo", "goto"), "goo");
}

// The result points into the table itself. Because the first match wins, a word must stand before
// any shorter word it begins with: with jump first, "jumpright1:2:3" is taken for a jump.
TEST(ProgramText, MatchVerbTakesTheFirstInTableOrderAtTheVeryStart) {
    struct Verb {
        std::string_view word;
    };
    const std::array<Verb, 2> longFirst{{{"jumpright"}, {"jump"}}};
    const std::array<Verb, 2> shortFirst{{{"jump"}, {"jumpright"}}};
    EXPECT_EQ(ProgramText::MatchVerb<Verb>("jumpright1:2:3", longFirst), &longFirst[0]);
    EXPECT_EQ(ProgramText::MatchVerb<Verb>("jump1:2:3", longFirst), &longFirst[1]);
    EXPECT_EQ(ProgramText::MatchVerb<Verb>("jumpright1:2:3", shortFirst), &shortFirst[0]);
    for (const char* step : {" jump1:2:3", "Jump1:2:3", "", "xjump"})
        EXPECT_EQ(ProgramText::MatchVerb<Verb>(step, longFirst), nullptr) << '"' << step << '"';
}

TEST(ProgramText, DecimalsInTheInvariantFormOrNothing) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // White space around the number is ignored, but the rest must be read to its end, so "2.5x"
    // gives nothing rather than 2.5. A number too large for a float, such as 1e999, also gives
    // nothing.
    const Case cases[] = {
        {"2.5", 2.5f},          {" 2.5 ", 2.5f},        {"\t-3\n", -3.0f},     {"+4", 4.0f},
        {"1e2", 100.0f},        {"1.5E-1", 0.15f},      {".5", 0.5f},          {"5.", 5.0f},
        {"007", 7.0f},          {"", std::nullopt},     {"  ", std::nullopt},  {".", std::nullopt},
        {"-", std::nullopt},    {"2.5x", std::nullopt}, {"2,5", std::nullopt}, {"1 2", std::nullopt},
        {"- 1", std::nullopt},  {"+-1", std::nullopt},  {"1e", std::nullopt},  {"e5", std::nullopt},
        {"0x10", std::nullopt}, {"inf", std::nullopt},  {"nan", std::nullopt}, {"1e999", std::nullopt},
        {"1:2", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<float> read = ProgramText::TryReadDecimal(c.text);
        ASSERT_EQ(read.has_value(), c.value.has_value()) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(ProgramText::ReadDecimal(c.text), c.value.value_or(0.0f)) << '"' << c.text << '"';
    }
}

TEST(ProgramText, WholeNumbersOrNothing) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // A fraction or exponent is refused, not rounded, and 99999999999 is refused because it does
    // not fit an int.
    const Case cases[] = {
        {"3", 3},
        {" -2 ", -2},
        {"+7", 7},
        {"2.5", std::nullopt},
        {"1e2", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"3x", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramText::TryReadWhole(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(ProgramText::ReadWhole(c.text), c.value.value_or(0)) << '"' << c.text << '"';
    }
}

// An empty or unreadable piece still takes its place as 0, so later values keep their positions:
// "1::x" gives 1, 0, 0.
TEST(ProgramText, ReadDecimalsGivesOneValuePerColonPiece) {
    EXPECT_EQ(ProgramText::ReadDecimals("10:-4: 1"), (std::vector<float>{10.0f, -4.0f, 1.0f}));
    EXPECT_EQ(ProgramText::ReadDecimals("1::x"), (std::vector<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(ProgramText::ReadDecimals(""), (std::vector<float>{0.0f}));
}
