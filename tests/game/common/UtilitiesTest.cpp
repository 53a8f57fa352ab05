/*
 * Checks that angles are measured in degrees counterclockwise from up, that turning the up vector
 * by an angle gives a direction that measures as that angle again, and that absolute values drop
 * the sign.
 */
#include "game/common/Utilities.h"

#include <gtest/gtest.h>

using engine::Vec2;
using game::Utilities;

TEST(Utilities, VectorToAngleCardinalDirections) {
    struct Case {
        Vec2 v;
        float angle;
    };
    // Straight up measures as 360, not 0, so code that compares angles must expect the upper end.
    const Case cases[] = {{{0, 1}, 360.0f}, {{-1, 0}, 90.0f}, {{0, -1}, 180.0f}, {{1, 0}, 270.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Utilities::VectorToAngle(c.v), c.angle, 1e-4f) << c.v.x << "," << c.v.y;
}

TEST(Utilities, RotVectorTurnsCounterclockwiseAndInvertsVectorToAngle) {
    const Vec2 left = Utilities::RotVector({0, 1}, 90.0f);
    EXPECT_NEAR(left.x, -1.0f, 1e-6f);
    EXPECT_NEAR(left.y, 0.0f, 1e-6f);
    for (float a : {10.0f, 135.0f, 200.0f, 359.0f}) {
        const Vec2 dir = Utilities::RotVector({0, 1}, a);
        EXPECT_NEAR(Utilities::VectorToAngle(dir), a, 1e-3f);
    }
}

TEST(Utilities, AbsoluteValueOf) {
    EXPECT_EQ(Utilities::AbsoluteValueOf(-2.5), 2.5);
    EXPECT_EQ(Utilities::AbsoluteValueOf(3.0), 3.0);
    EXPECT_EQ(Utilities::AbsoluteValueOf(0.0), 0.0);
}
