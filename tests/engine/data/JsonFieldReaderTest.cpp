/*
 * Reads JSON text into small structs through JsonFieldReader and checks both the values that
 * arrive and the problems the reader collects. A struct's Fields method hands the reader each name
 * with a reference to its member, so the reader writes into the struct directly and a member it
 * can't read keeps what it held. Problems carry a dotted path to the field and a message, and are
 * read once Fields has run. Most structs start from defaults that differ from the input, so a kept
 * default can be told from a read value.
 */
#include "engine/data/JsonFieldReader.h"

#include <gtest/gtest.h>

namespace engine {
namespace {
enum class Mode { off, slow, fast };
} // namespace

// Stands outside the unnamed namespace, which is closed and reopened around it, because a
// specialization must be declared in a namespace that encloses the template.
template <> struct EnumNames<Mode> {
    // A name's index is its enumerator's value, so the order must follow Mode: "fast" at index 2
    // reads as Mode::fast.
    static constexpr std::array<std::string_view, 3> names{"off", "slow", "fast"};
};

namespace {

struct Zone {
    Vec3 center;
    // Not zero, so that a component or a whole member left out of the JSON shows up as a 1 that
    // stayed.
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

// Runs one whole read in the order the reader needs: construct, Fields, Finish, then Problems.
// Values land in the caller's zones, and each problem comes back as "path: message". The text must
// be valid JSON, as parse errors are not turned into problems here.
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
    // Eight hex digits carry alpha last: FF gives 1, the two 00 pairs give 0, and 80 is 128, so
    // alpha is 128/255.
    EXPECT_EQ(zones.color, (Color{1, 0, 0, 128 / 255.0f}));
}

TEST(JsonFieldReader, ReportsWrongKindsAndUnknownMembersByPath) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each text holds just one fault, so one problem is expected. 3000000000 is whole but past the
    // int maximum of 2147483647, so it is refused like 2.5. Array elements appear in the path by
    // index from 0, as in listOfBounds.1 for the second zone.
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
        // Differs from the member's default of 0, so a failed read that wrote or reset count would
        // be noticed.
        zones.count = 7;
        auto problems = ProblemsOf(c.text, zones);
        // Must stop the test on a mismatch, since the next line indexes the first problem.
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0], c.problem);
        EXPECT_EQ(zones.count, 7) << c.text;
    }
}

// By name or number, and only in range: a number past the names keeps the default, as an unknown name
// does. An int that holds an enumeration's value reads the same way.
TEST(JsonFieldReader, ReadsNamedEnumerationsByNameOrNumberInTheirRange) {
    struct Holder {
        // c and d start at the values they must keep, so neither can be mistaken for a member
        // reset to off.
        Mode a = Mode::off, b = Mode::off, c = Mode::slow, d = Mode::fast;
        int e = 1, f = 2;
        void Fields(FieldVisitor& v) {
            v.Field("a", a);
            v.Field("b", b);
            v.Field("c", c);
            v.Field("d", d);
            // e and f are plain ints, so the template argument supplies the enumeration whose
            // names and range apply.
            v.EnumField<Mode>("e", e);
            v.EnumField<Mode>("f", f);
        }
    } h;
    // The names cover 0 to 2. "fast" gives 2, 1 gives slow and "off" gives 0, while "warp" has no
    // name, 3 is past the end and -1 is below the start. That leaves three problems, in field
    // order c, d, f.
    const Json json = Json::parse(R"({"a": "fast", "b": 1, "c": "warp", "d": 3, "e": "off", "f": -1})");
    JsonFieldReader reader(json);
    h.Fields(reader);
    reader.Finish();
    EXPECT_EQ(h.a, Mode::fast);
    EXPECT_EQ(h.b, Mode::slow);
    EXPECT_EQ(h.c, Mode::slow); // the default stays
    EXPECT_EQ(h.d, Mode::fast);
    EXPECT_EQ(h.e, 0);
    EXPECT_EQ(h.f, 2);
    ASSERT_EQ(reader.Problems().size(), 3u);
    EXPECT_EQ(reader.Problems()[0].field, "c");
    EXPECT_EQ(reader.Problems()[0].message,
              R"(unknown value "warp" (known: 0 off, 1 slow, 2 fast); the default 1 stays)");
    EXPECT_EQ(reader.Problems()[1].message,
              "value 3 is out of range (known: 0 off, 1 slow, 2 fast); the default 2 stays");
    EXPECT_EQ(reader.Problems()[2].field, "f");
}

// A fixed array of another length is reported; scene data keeps the default whole, records read it as
// far as it goes.
TEST(JsonFieldReader, AFixedArrayOfAnotherLengthKeepsItsDefaultWholeInSceneData) {
    struct Holder {
        std::array<float, 4> zone{-9, -9, 9, 9};
        void Fields(FieldVisitor& v) { v.Field("zone", zone); }
    };
    const Json json = Json::parse(R"({"zone": [1, 2]})");
    for (const bool record : {false, true}) {
        Holder h;
        // A new reader for each pass, so problems from the first pass don't count in the second.
        JsonFieldReader reader(json);
        // Has to come before Fields, because the arrays are read during that call.
        if (record) reader.SetShortArrays(JsonFieldReader::ShortArrays::ReadWhatIsGiven);
        h.Fields(reader);
        // Finish isn't needed here: the length problem is recorded while Fields runs.
        ASSERT_EQ(reader.Problems().size(), 1u);
        EXPECT_EQ(reader.Problems()[0].message, "expected 4 elements, got 2");
        // Both modes report the length, but only the record mode takes the two given numbers: {1,
        // 2} replace the front and 9, 9 stay.
        EXPECT_EQ(h.zone, record ? (std::array<float, 4>{1, 2, 9, 9}) : (std::array<float, 4>{-9, -9, 9, 9}));
    }
}

} // namespace
} // namespace engine
