/*
 * Writes structs to JSON text with ToJsonText and reads them back with FromJsonText, with one
 * Fields method per struct serving both directions. The tests pin down the exact text, then that
 * values survive the trip bit for bit, including extreme floats. The rest covers imperfect input:
 * reading merges into the struct as it stands, so absent or unfit members keep their values, while
 * text that isn't a JSON object is refused as a whole.
 */
#include "engine/data/JsonRecord.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>

namespace engine {
namespace {

struct Entry {
    int count = 1;
    float share = 0.5f;
    template <class V> void Fields(V& v) {
        v.Field("count", count);
        v.Field("share", share);
    }
    // Compares share with float equality, under which -0.0f equals 0.0f. The round trip test
    // therefore checks shares with SameBits as well.
    bool operator==(const Entry&) const = default;
};

// Has no table of names here, and is written as its number: done becomes 2.
enum class Status { locked, open, done };

struct Stats {
    int level = 3;
    float best = 1.5f;
    double total = 0.25;
    bool finished = false;
    std::string name = "Level-0";
    Status status = Status::locked;
    std::array<int, 3> kills{};
    std::array<bool, 2> medals{};
    std::vector<Entry> entries;
    Entry last;
    Vec2 flat{1, 2};
    Vec3 deep{1, 2, 3};
    Color tint = Color::White();

    template <class V> void Fields(V& v) {
        v.Field("level", level);
        v.Field("best", best);
        v.Field("total", total);
        v.Field("finished", finished);
        v.Field("name", name);
        v.Field("status", status);
        v.Field("kills", kills);
        v.Field("medals", medals);
        v.Field("entries", entries);
        v.Field("last", last);
        v.Field("flat", flat);
        v.Field("deep", deep);
        v.Field("tint", tint);
    }
};

// Takes a FieldVisitor& instead of a template parameter, and works with both ToJsonText and
// FromJsonText all the same.
struct Single {
    float value = 0.0f;
    void Fields(FieldVisitor& v) { v.Field("value", value); }
};

// Stricter than ==, as it tells -0.0f from 0.0f, so a lost sign of zero fails the test.
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

TEST(JsonRecord, WritesMembersInDeclarationOrderInShortestForm) {
    Stats s;
    s.best = 0.1f;
    s.status = Status::done;
    s.kills = {1, 0, 12};
    s.medals = {true, false};
    s.entries = {{2, 0.25f}};
    s.tint = {1.0f, 128 / 255.0f, 0.0f, 1.0f};
    // 0.1f must come out as 0.1 and not as the longer digits of its double value, and whole floats
    // keep their ".0". The tint's 128/255 is hex 80, and its full alpha is left out, giving
    // "#ff8000".
    EXPECT_EQ(ToJsonText(s),
              R"({"level":3,"best":0.1,"total":0.25,"finished":false,"name":"Level-0","status":2,)"
              R"("kills":[1,0,12],"medals":[true,false],"entries":[{"count":2,"share":0.25}],)"
              R"("last":{"count":1,"share":0.5},"flat":[1.0,2.0],"deep":[1.0,2.0,3.0],"tint":"#ff8000"})");
}

TEST(JsonRecord, RoundTripsEveryFieldExactly) {
    Stats s;
    s.level = -7;
    s.best = 7.038531e-26f; // the float whose shortest text double-rounds
    s.total = 1.0 / 3.0;
    s.finished = true;
    s.name = "quote \" and \xc3\xa9";
    s.status = Status::open;
    s.kills = {5, 6, 7};
    s.medals = {false, true};
    // The edges of the float range: the largest finite value, negative zero, and the smallest
    // subnormal.
    s.entries = {{1, FLT_MAX}, {2, -0.0f}, {3, FLT_TRUE_MIN}};
    s.last = {9, 1e-30f};
    s.flat = {0.3f, -2.5e7f};
    s.deep = {16777216.0f, 0.2f, -1e-7f};
    // A hex colour would lose this: 0.3 x 255 is 76.5, which no two-digit channel can hold.
    s.tint = {0.3f, 0.5f, 1.0f, 0.25f}; // not 8-bit steps: kept exactly

    Stats back;
    ASSERT_TRUE(FromJsonText(ToJsonText(s), back));
    EXPECT_EQ(back.level, s.level);
    EXPECT_TRUE(SameBits(back.best, s.best));
    EXPECT_EQ(back.total, s.total);
    EXPECT_EQ(back.finished, s.finished);
    EXPECT_EQ(back.name, s.name);
    EXPECT_EQ(back.status, s.status);
    EXPECT_EQ(back.kills, s.kills);
    EXPECT_EQ(back.medals, s.medals);
    // Guards the loop below, which indexes three entries.
    ASSERT_EQ(back.entries.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(SameBits(back.entries[i].share, s.entries[i].share)) << i;
    EXPECT_EQ(back.last, s.last);
    EXPECT_EQ(back.flat, s.flat);
    EXPECT_EQ(back.deep, s.deep);
    EXPECT_EQ(back.tint, s.tint);
    // Also covers what the checks above leave out, such as the count of each entry.
    EXPECT_EQ(ToJsonText(back), ToJsonText(s));
}

TEST(JsonRecord, FloatsReadBackToTheSameBitsAcrossTheRange) {
    Random random(7);
    for (int i = 0; i < 20000; ++i) {
        Single s;
        // Random bit patterns, not random values, so tiny and huge exponents turn up as often as
        // ordinary ones, with both signs.
        s.value = std::bit_cast<float>(random.NextU32());
        // Infinities and NaNs, about 1 pattern in 256, are written as null and can't come back.
        if (!std::isfinite(s.value)) continue;
        Single back;
        ASSERT_TRUE(FromJsonText(ToJsonText(s), back));
        ASSERT_TRUE(SameBits(back.value, s.value)) << ToJsonText(s);
    }
}

TEST(JsonRecord, MissingMembersKeepDefaultsAndOthersAreIgnored) {
    Stats s;
    // Success means the text was a record, not that each member fitted: "best" holds a string here
    // and the call still returns true.
    ASSERT_TRUE(FromJsonText(
        R"({"inputControl":{"x":1},"level":9,"best":"fast","kills":[4],"last":{"count":5}})", s));
    EXPECT_EQ(s.level, 9);
    EXPECT_EQ(s.best, 1.5f);                           // wrong kind: default kept
    EXPECT_EQ(s.kills, (std::array<int, 3>{4, 0, 0})); // short fixed array: the rest keep theirs
    EXPECT_EQ(s.last, (Entry{5, 0.5f}));               // nested record merged
    EXPECT_EQ(s.name, "Level-0");
}

TEST(JsonRecord, TextThatIsNoRecordIsRefused) {
    // Broken text and valid JSON of another kind, such as an array, null or a number, are refused
    // alike.
    for (const char* text : {"", "   ", "{\"level\":", "not json", "[1,2]", "null", "3"}) {
        Stats s;
        // Neither the declared default of 3 nor zero, so the check below shows that a refused text
        // neither writes nor resets the struct.
        s.level = 42;
        EXPECT_FALSE(FromJsonText(text, s)) << text;
        EXPECT_EQ(s.level, 42) << text;
    }
}

TEST(JsonRecord, NonFiniteFloatsWriteNullAndReadAsTheDefault) {
    Single s;
    s.value = std::nanf("");
    EXPECT_EQ(ToJsonText(s), R"({"value":null})");
    Single back;
    // The "default" is whatever the struct holds before the read, here 2, not the 0 its
    // declaration gives.
    back.value = 2.0f;
    ASSERT_TRUE(FromJsonText(ToJsonText(s), back));
    EXPECT_EQ(back.value, 2.0f);
}

} // namespace
} // namespace engine
