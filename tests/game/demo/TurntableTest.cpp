// The turntable turns its object at the set rate of game time, and not at all while the game is
// paused (time scale 0), whatever the frames last.

#include "game/demo/Turntable.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(Turntable, TurnsTheSetRateOfGameTimeAndStandsStillWhilePaused) {
    engine::World world;
    Turntable* table = world.CreateObject("stand")->AddComponent<Turntable>();
    table->degreesPerSecond = 45.0f;
    engine::Transform& t = table->GetTransform();
    const auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Tick(kFrame);
    };
    run(1.0f);
    EXPECT_NEAR(t.Angles().z, 45.0f, 0.5f);
    world.SetTimeScale(0.0f);
    run(2.0f);
    EXPECT_NEAR(t.Angles().z, 45.0f, 0.01f) << "paused";
    world.SetTimeScale(0.5f);
    run(2.0f);
    EXPECT_NEAR(t.Angles().z, 90.0f, 0.5f) << "two seconds at half speed are one of game time";
    world.SetTimeScale(1.0f);
    table->degreesPerSecond = -90.0f;
    run(1.5f);
    EXPECT_NEAR(t.Angles().z, 360.0f - 45.0f, 0.5f) << "a negative rate turns clockwise";
}

} // namespace
} // namespace game
