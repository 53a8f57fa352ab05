// The fire launchers of the machinery test scene: the first flame one cycle after the start, then one a
// cycle, each placed half a unit along the launcher's up, turned with it, and gone once it has burnt out.

#include "MechanismLevel.h"

#include "game/common/Utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace game;
using engine::Vec2;
using game::test::MechanismLevel;

namespace {

std::vector<engine::SceneObject*> Flames(MechanismLevel& level) {
    std::vector<engine::SceneObject*> flames;
    level.world.ForEachObject([&](engine::SceneObject& o) {
        if (o.Name().starts_with("Flamethrower") && !o.IsDestroying()) flames.push_back(&o);
    });
    return flames;
}

TEST(FireLauncher, FlamesComeEveryCycleFromTheFirstCycleOnAndBurnOut) {
    MechanismLevel level("Machinery");
    level.Steps(1);
    // A launcher whose cycle has no length keeps to 10 seconds too.
    EXPECT_TRUE(level.log.Contains("FireLauncher on Broken: cycleLength 0 is not above 0; using 10 seconds"));
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        level.Seconds(10.0f * static_cast<float>(cycle) - 0.1f - level.Now());
        EXPECT_TRUE(Flames(level).empty());
        level.Seconds(0.2f);
        const std::vector<engine::SceneObject*> flames = Flames(level);
        ASSERT_EQ(flames.size(), 2u);
        for (engine::SceneObject* flame : flames) {
            const Vec2 at = flame->GetTransform().Position().xy();
            if (at.x < 0.0f) continue; // the broken launcher's, pointing up
            EXPECT_NEAR(at.x, 90.5f, 0.01f);
            EXPECT_NEAR(at.y, 0.5f, 0.01f);
            EXPECT_NEAR(std::remainder(flame->GetTransform().Angles().z + 90.0f, 360.0f), 0.0f, 0.01f);
        }
        level.Seconds(4.0f);
        EXPECT_TRUE(Flames(level).empty());
    }
}

} // namespace
