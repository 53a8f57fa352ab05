// "An inverted dream" asks for its metal ceilings: the kept replay gets over the dividing wall, across
// the pit and back along the cavern's roof to the exit only by hanging upside down from them.

#include "tests/game/level/LevelProof.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace game::test;

namespace {

struct Stretch {
    const char* what;
    float fromX, toX; // the robot's centre between these
    float belowY;     // and at least this high: above the wall's top, or over the pit
};

} // namespace

TEST(Level4, TheReplayPassesTheWallThePitAndTheRoofHangingFromMetalCeilings) {
    LevelRun level("Level-4", 1);
    ASSERT_TRUE(level.loaded);
    const std::vector<engine::Json> ticks =
        level.Watch(70.0, "Zarbo.Transform.position,Zarbo.Body2D.rotation", ReadReplay("Level-4"), 60.0f);
    ASSERT_FALSE(ticks.empty());

    const Stretch stretches[] = {{"over the dividing wall", 64.0f, 68.0f, 21.2f},
                                 {"across the pit", 300.0f, 340.0f, 0.0f},
                                 {"along the cavern's roof to the exit", 360.0f, 410.0f, 50.0f}};
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(s.what);
        int passed = 0;
        for (const engine::Json& tick : ticks) {
            const float x = tick["Zarbo.Transform.position"][0].get<float>();
            const float y = tick["Zarbo.Transform.position"][1].get<float>();
            if (x < s.fromX || x > s.toX || y < s.belowY) continue;
            ++passed;
            const float turned =
                std::fabs(std::remainder(tick["Zarbo.Body2D.rotation"].get<float>(), 360.0f));
            EXPECT_NEAR(turned, 180.0f, 2.0f) << "at x " << x << ", y " << y;
        }
        EXPECT_GT(passed, 5) << "the replay goes this way";
    }
}
