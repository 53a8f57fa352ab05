/*
 * Feeds item strings to the parser, then checks the parallel lists it fills and the item it picks
 * for a position and a step counter. An item reads x1:y1:x2:y2:lowest:highest:step, and commas
 * separate items. The tests go through Parsed, which sets the text and runs ProcessExceptionZones
 * before anything is read, because that call fills the lists. Index i names the same kept item in
 * each list.
 */
#include "game/enemies/ExceptionZones.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <optional>

using engine::Vec2;
using game::ExceptionZones;

namespace {

ExceptionZones Parsed(const char* text, bool logDuffItems = false) {
    ExceptionZones zones;
    zones.exceptionZones = text;
    zones.ProcessExceptionZones(logDuffItems);
    return zones;
}

} // namespace

TEST(ExceptionZones, ItemIsABoxFromItsCornersWithAStepRangeAndTarget) {
    const ExceptionZones zones = Parsed("10:-5:20:5:2:3:0");
    ASSERT_EQ(zones.exceptionZoneBounds.size(), 1u);
    EXPECT_EQ(zones.exceptionZoneItems[0], "10:-5:20:5:2:3:0");
    // The corners (10, -5) and (20, 5) become the centre (15, 0) and half sizes (5, 5).
    EXPECT_EQ(zones.exceptionZoneBounds[0].center, engine::Vec3(15, 0, 0));
    EXPECT_EQ(zones.exceptionZoneBounds[0].extents, engine::Vec3(5, 5, 0));
    EXPECT_EQ(zones.minExceptionSteps[0], 2);
    EXPECT_EQ(zones.maxExceptionSteps[0], 3);
    EXPECT_EQ(zones.goToExceptionSteps[0], 0);

    struct Case {
        Vec2 position;
        int step;
        bool applies;
    };
    // Both ends count, for the steps 2 to 3 and for the box: the corners (10, 5) and (20, -5)
    // apply, while x 9.9 and y 5.1 are just outside.
    const Case cases[] = {
        {{15, 0}, 2, true}, {{15, 0}, 3, true},  {{15, 0}, 1, false},   {{15, 0}, 4, false},
        {{10, 5}, 2, true}, {{20, -5}, 3, true}, {{9.9f, 0}, 2, false}, {{15, 5.1f}, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zones.ApplyingItem(c.position, c.step).has_value(), c.applies)
            << c.position.x << "," << c.position.y << " step " << c.step;
}

TEST(ExceptionZones, ItemsWithoutSevenFieldsAreSkippedAndLoggedWhereAsked) {
    struct Case {
        const char* text;
        std::size_t items;
        std::size_t duffLines;
    };
    // Empty text still counts as one duff item. Nine fields are logged but kept, with the extra
    // two ignored. In the last row the gap between the commas and the one after the trailing comma
    // give two duff lines beside two kept items.
    const Case cases[] = {
        {"", 0, 1},
        {"0:0:1:1:0:9:2", 1, 0},
        {"0:0:1:1:0:9", 0, 1},
        {"0:0:1:1:0:9:2:7:7", 1, 1},
        {"0:0:1:1:0:9:2,,5:5:6:6:0:9:1,", 2, 2},
    };
    for (const Case& c : cases) {
        for (bool log : {false, true}) {
            // A capture for each run, so that its count holds the lines of that parse alone.
            engine::LogCapture capture;
            const ExceptionZones zones = Parsed(c.text, log);
            EXPECT_EQ(zones.exceptionZoneItems.size(), c.items) << c.text;
            EXPECT_EQ(zones.exceptionZoneBounds.size(), c.items) << c.text;
            EXPECT_EQ(zones.goToExceptionSteps.size(), c.items) << c.text;
            EXPECT_EQ(capture.Lines().size(), log ? c.duffLines : 0u) << c.text;
            for (const auto& line : capture.Lines()) EXPECT_EQ(line, "QK: Exception program is duff!!!");
        }
    }
    // A skipped item leaves no gap: the third item in the text is kept at index 1.
    const ExceptionZones kept = Parsed("0:0:1:1:0:9:2,,5:5:6:6:0:9:1");
    EXPECT_EQ(kept.goToExceptionSteps, (std::vector<int>{2, 1}));
}

TEST(ExceptionZones, BadNumbersCountAsZero) {
    // A fraction is not cut down to a whole number: 2.5 as the highest step reads as 0, not 2.
    const ExceptionZones zones = Parsed("x:-1:1:1:a:2.5:b");
    ASSERT_EQ(zones.exceptionZoneBounds.size(), 1u);
    EXPECT_EQ(zones.exceptionZoneBounds[0].Min(), engine::Vec3(0, -1, 0));
    EXPECT_EQ(zones.minExceptionSteps[0], 0);
    EXPECT_EQ(zones.maxExceptionSteps[0], 0);
    EXPECT_EQ(zones.goToExceptionSteps[0], 0);
}

TEST(ExceptionZones, EarlierItemWinsAndAnInvertedBoxHoldsNothing) {
    EXPECT_EQ(Parsed("0:0:10:10:0:5:2,2:2:4:4:0:5:1").ApplyingItem({3, 3}, 1), std::optional<std::size_t>(0));
    // The result is the item's index, not the step it goes to, so swapping the items gives 0
    // again.
    EXPECT_EQ(Parsed("2:2:4:4:0:5:1,0:0:10:10:0:5:2").ApplyingItem({3, 3}, 1), std::optional<std::size_t>(0));
    // The first item's range excludes the counter, so the second one applies.
    EXPECT_EQ(Parsed("0:0:10:10:3:5:2,2:2:4:4:0:5:1").ApplyingItem({3, 3}, 1), std::optional<std::size_t>(1));
    // Corners are not put in order: x from 10 to 0 holds no point, not even the middle (5, 5).
    EXPECT_EQ(Parsed("10:10:0:0:0:5:2").ApplyingItem({5, 5}, 1), std::nullopt);
}
