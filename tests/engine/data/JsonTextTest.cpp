/*
 * Checks JsonText's two jobs: parsing text with one-line errors, and quoting values briefly for
 * messages. Parse returns a value that tests as false on failure and fills the error string with
 * line, column and cause; good text must give the same result as the library's own parser. Nesting
 * is limited to kMaxDepth levels, and inputs around that limit are built with Repeat and Nested.
 * Quote cuts its output to a length limit, even for values nested far deeper than Parse would
 * accept.
 */
#include "engine/data/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Json;
using engine::JsonText;

std::string Repeat(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Wraps inner in depth pairs of brackets, so Nested(2) is "[[1]]".
std::string Nested(size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonText, BadTextIsOneLineWithItsPlace) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"{\"a\": 1,\n \"b\": }", "parse error at line 2, column 7: syntax error while parsing value - "
                                  "unexpected '}'; expected '[', '{', or a literal"},
        {"", "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; "
             "expected '[', '{', or a literal"},
        // Beyond double range: the library throws out_of_range here, not parse_error.
        {"{\"speed\":\n  [1, 1e400]}", "parse error at line 2, column 7: number overflow parsing '1e400'"},
        {"-1e999", "parse error at line 1, column 1: number overflow parsing '-1e999'"},
        {"\"bad \xff byte\"", "parse error at line 1, column 6: syntax error while parsing value - invalid "
                              "string: ill-formed UTF-8 byte; last read: '\"bad \xff'"},
        {Nested(JsonText::kMaxDepth + 1),
         "parse error at line 1, column 257: nested too deeply (more than 256 levels)"},
        // Brackets inside strings do not count, objects do.
        {"[\"[[[[\", " + Repeat("{\"k\":", 300), // the 256th object at 10 + 5 x 255
         "parse error at line 1, column 1285: nested too deeply (more than 256 levels)"},
        {"{\"a\":\n" + Nested(80000),
         "parse error at line 2, column 256: nested too deeply (more than 256 levels)"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Only the first 40 characters go into a failure message, as some inputs run to many
        // thousands.
        EXPECT_FALSE(JsonText::Parse(c.text, error)) << c.text.substr(0, 40);
        EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
    }
}

TEST(JsonText, ReadsWhatTheLibraryReadsUpToTheDepthLimit) {
    std::string error;
    const auto deepest = JsonText::Parse(Nested(JsonText::kMaxDepth), error);
    ASSERT_TRUE(deepest) << error;
    const Json* inner = &*deepest;
    // Steps through one array per level, so after 256 steps it must stand on the innermost number.
    for (size_t i = 0; i < JsonText::kMaxDepth; ++i) inner = &(*inner)[0];
    EXPECT_EQ(*inner, 1);

    // 18446744073709551615 is the largest unsigned 64-bit value; passing through a double would
    // change it.
    const std::string text =
        R"({"b": [1, -2, 3.5, true, null, "x\u00e9"], "a": {"k": 18446744073709551615}, "b2": 1,
                                 "b": "again"})";
    const auto mine = JsonText::Parse(text, error);
    ASSERT_TRUE(mine) << error;
    EXPECT_EQ(*mine, Json::parse(text)); // a repeated key keeps its first place and its last value
    // Equality treats 1 and 1.0 as the same, so the dumps are compared too and would show a number
    // that changed kind.
    EXPECT_EQ(mine->dump(), Json::parse(text).dump());
}

TEST(JsonText, QuotesAreShortAndCostNoMoreForHugeOrDeepValues) {
    EXPECT_EQ(JsonText::Quote(Json::parse(R"({"a":[1,2],"b":"x"})")), R"({"a":[1,2],"b":"x"})");
    // The default limit is 60 characters, dots included: one quote mark, 56 letters and three
    // dots.
    EXPECT_EQ(JsonText::Quote(Json(std::string(1000, 'x'))), "\"" + std::string(56, 'x') + "...");
    // With a limit of 5, two characters of the value remain before the dots.
    EXPECT_EQ(JsonText::Quote(Json::parse("[1,2,3]"), 5), "[1...");

    // Built in code, deeper than the parser allows: a whole dump would recurse 100,000 times.
    Json deep = Json::array();
    Json* inner = &deep;
    // emplace_back returns the new element, so each pass goes one level deeper. The pointer stays
    // valid because an outer array isn't touched again.
    for (int i = 0; i < 100000; ++i) inner = &inner->emplace_back(Json::array());
    EXPECT_EQ(JsonText::Quote(deep), std::string(57, '[') + "...");
    Json wide = Json::array();
    for (int i = 0; i < 100000; ++i) wide.push_back(i);
    // Checks the length alone: 100,000 elements still give 57 characters and the dots.
    EXPECT_EQ(JsonText::Quote(wide).size(), 60u);
}

} // namespace
