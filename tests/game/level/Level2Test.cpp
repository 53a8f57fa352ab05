// "Laser tracker valley" beyond what every shipped level proves (ShippedLevelsTest): the gate's switch
// is reached only by a bolt off the mirror above the approach, and a tracker's beam over the caldera's
// mirror floor is reflected.

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/SceneController.h"
#include "game/mechanisms/SwitchableObject.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

using namespace game;
using game::test::LevelRun;

namespace {

constexpr float kStandingHeight = 1.41f;

SwitchableObject& GateFlag(const LevelRun& level) {
    engine::SceneObject* door = level.world.Find("GateDoor");
    EXPECT_NE(door, nullptr);
    return *door->Find<SwitchableObject>();
}

} // namespace

// Under the mirror a shot straight up bounces over the gate wall onto the switch; from the approach a
// shot aimed at the switch itself ends on the wall.
TEST(Level2, TheGateSwitchIsReachedOnlyOffTheMirror) {
    for (const bool offTheMirror : {true, false}) {
        SCOPED_TRACE(offTheMirror ? "off the mirror" : "straight at the switch");
        LevelRun level("Level-2");
        ASSERT_TRUE(level.loaded);
        level.Run(2.5);
        level.Body().SetPosition({offTheMirror ? 607.5f : 596.0f, kStandingHeight + 0.01f});
        level.Run(0.5);
        level.Controller().FireBullet(offTheMirror ? engine::Vec3{607.5f, 40.0f, 0.0f}
                                                   : engine::Vec3{632.0f, 28.0f, 0.0f});
        level.Run(2.0);
        EXPECT_EQ(GateFlag(level).switchedOn, offTheMirror);
    }
}

// On the caldera floor under its two trackers the robot sees a sweep end on the mirror: a second,
// fainter beam goes on from it.
TEST(Level2, ATrackerBeamOverTheCalderaMirrorIsReflected) {
    LevelRun level("Level-2");
    ASSERT_TRUE(level.loaded);
    level.Run(2.5);
    level.Body().SetPosition({485.0f, -14.0f + kStandingHeight + 0.01f});
    bool reflected = false;
    for (int frame = 0; frame < 60 * 12 && !reflected; ++frame) {
        level.world.Tick(1.0f / 60.0f);
        level.world.ForEachObject([&reflected](const engine::SceneObject& o) {
            const auto* sprite = o.Find<engine::SpriteRenderer>();
            reflected = reflected || (o.Name() == "EnemyLaser" && sprite && sprite->GetColor().a < 1.0f);
        });
    }
    EXPECT_TRUE(reflected) << "no beam was reflected within 12 s";
}
