// Stick and trigger readings: the dead zone cuts rest noise and the range beyond it spans 0..1 again.

#include "app/core/GamepadAxes.h"

#include <gtest/gtest.h>

using app::GamepadAxes;
using engine::Vec2;

namespace {

TEST(GamepadAxes, StickDeadZoneIsRadialAndRescaled) {
    struct Case {
        Vec2 raw, expected;
    };
    const float d = GamepadAxes::kStickDeadZone;
    const std::vector<Case> cases = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0.1f, -0.1f}, {0.0f, 0.0f}},              // noise at rest
        {{d, 0.0f}, {0.0f, 0.0f}},                  // the edge of the zone
        {{1.0f, 0.0f}, {1.0f, 0.0f}},               // full deflection stays full
        {{0.0f, -1.0f}, {0.0f, -1.0f}},             // direction and sign kept
        {{(1 + d) / 2, 0.0f}, {0.5f, 0.0f}},        // halfway out of the zone reads half
        {{0.6f, 0.8f}, {0.6f, 0.8f}},               // a full diagonal keeps its direction
        {{1.0f, 1.0f}, {0.70710678f, 0.70710678f}}, // beyond the circle: full deflection
    };
    for (const auto& c : cases) {
        const Vec2 v = GamepadAxes::Stick(c.raw);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.raw.x << "," << c.raw.y;
    }
}

TEST(GamepadAxes, TriggerDeadZone) {
    EXPECT_EQ(GamepadAxes::Trigger(0.0f), 0.0f);
    EXPECT_EQ(GamepadAxes::Trigger(GamepadAxes::kTriggerDeadZone), 0.0f);
    EXPECT_FLOAT_EQ(GamepadAxes::Trigger(1.0f), 1.0f);
    EXPECT_GT(GamepadAxes::Trigger(0.2f), 0.1f);
}

} // namespace
