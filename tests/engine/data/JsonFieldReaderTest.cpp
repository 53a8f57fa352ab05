#include "engine/data/JsonFieldReader.h"

#include <gtest/gtest.h>

namespace engine {
namespace {
enum class Mode { off, slow, fast };
} // namespace

template <> struct EnumNames<Mode> {
    static constexpr std::array<std::string_view, 3> names{"off", "slow", "fast"};
};

namespace {

struct Zone {
    Vec3 center;
    Vec3 extents{1, 1, 1};
    void Fields(FieldVisitor& v) {
        v.Field("m_Center", center);
        v.Field("m_Extents", extents);
    }
};

struct Zones {
    int count = 0;
    std::vector<Zone> listOfBounds;
    Color color;
    void Fields(FieldVisitor& v) {
        v.Field("count", count);
        v.Field("listOfBounds", listOfBounds);
        v.Field("color", color);
    }
};

std::vector<std::string> ProblemsOf(const std::string& text, Zones& zones) {
    const Json json = Json::parse(text);
    JsonFieldReader reader(json);
    zones.Fields(reader);
    reader.Finish();
    std::vector<std::string> out;
    for (const auto& p : reader.Problems()) out.push_back(p.field + ": " + p.message);
    return out;
}

TEST(JsonFieldReader, ReadsVectorsAsObjectsOrArrays) {
    Zones zones;
    auto problems = ProblemsOf(
        R"({"listOfBounds":[{"m_Center":{"x":1,"y":2,"z":3},"m_Extents":[4,5]},{"m_Center":[7,8,9]}],"color":"#FF000080"})",
        zones);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(zones.listOfBounds.size(), 2u);
    EXPECT_EQ(zones.listOfBounds[0].center, (Vec3{1, 2, 3}));
    EXPECT_EQ(zones.listOfBounds[0].extents, (Vec3{4, 5, 1})); // [x, y] keeps z
    EXPECT_EQ(zones.listOfBounds[1].center, (Vec3{7, 8, 9}));
    EXPECT_EQ(zones.listOfBounds[1].extents, (Vec3{1, 1, 1}));
    EXPECT_EQ(zones.color, (Color{1, 0, 0, 128 / 255.0f}));
}

TEST(JsonFieldReader, ReportsWrongKindsAndUnknownMembersByPath) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"count":"three"})", R"(count: expected an int, got "three")"},
        {R"({"count":2.5})", "count: expected an int, got 2.5"},
        {R"({"count":3000000000})", "count: expected an int, got 3000000000"},
        {R"({"listOfBounds":{"m_Center":[0,0,0]}})",
         R"(listOfBounds: expected an array, got {"m_Center":[0,0,0]})"},
        {R"({"listOfBounds":[{"m_Center":[1,"a",3]}]})",
         R"(listOfBounds.0.m_Center: expected [x, y, z], got [1,"a",3])"},
        {R"({"listOfBounds":[{},{"m_Size":[1,1,1]}]})", "listOfBounds.1.m_Size: unknown field"},
        {R"({"color":"#12345"})", R"(color: expected a colour "#rrggbb" or "#rrggbbaa", got "#12345")"},
        {R"({"colour":"#123456"})", "colour: unknown field"},
    };
    for (const auto& c : cases) {
        Zones zones;
        zones.count = 7;
        auto problems = ProblemsOf(c.text, zones);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0], c.problem);
        EXPECT_EQ(zones.count, 7) << c.text;
    }
}

TEST(JsonFieldReader, ReadsNamedEnumerationsByNameOrNumber) {
    struct Holder {
        Mode a = Mode::off, b = Mode::off, c = Mode::slow;
        void Fields(FieldVisitor& v) {
            v.Field("a", a);
            v.Field("b", b);
            v.Field("c", c);
        }
    } h;
    const Json json = Json::parse(R"({"a": "fast", "b": 1, "c": "warp"})");
    JsonFieldReader reader(json);
    h.Fields(reader);
    reader.Finish();
    EXPECT_EQ(h.a, Mode::fast);
    EXPECT_EQ(h.b, Mode::slow);
    EXPECT_EQ(h.c, Mode::slow); // the default stays
    ASSERT_EQ(reader.Problems().size(), 1u);
    EXPECT_EQ(reader.Problems()[0].field, "c");
    EXPECT_NE(reader.Problems()[0].message.find("known: off, slow, fast"), std::string::npos);
}

} // namespace
} // namespace engine
