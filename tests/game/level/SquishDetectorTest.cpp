// Squish detectors on a crushing block: the robot touching one fails the level at any health, with a
// log line naming the detector and as many of its parent and grandparent as it has; a scorpion, cockroach
// or slug touching one explodes and goes without counting a kill.

#include "game/level/SquishDetector.h"
#include "ShotsWorld.h"
#include "tests/game/enemies/ArenaWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;
using namespace game::testing;

namespace {

// The detector, as the last name of `path`, under its ancestors; a box just below the robot.
engine::SceneObject* Detector(ShotsWorld& w, const std::vector<std::string>& path) {
    engine::SceneObject* parent = nullptr;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        parent = w.Make(
            path[i], [](engine::SceneObject&) {}, parent);
    return w.Make(
        path.back(),
        [](engine::SceneObject& o) {
            o.SetLayer(kPlatformLayer);
            o.AddComponent<engine::BoxCollider>()->SetSize({6.0f, 1.0f});
            o.AddComponent<SquishDetector>();
        },
        parent);
}

// The robot with its motion, falling onto whatever is below it.
void FallingRobot(ShotsWorld& w) {
    w.Robot({0.0f, kRobotRadius + 0.6f}, engine::Body2D::Type::Dynamic, true);
    w.Controller();
}

TEST(SquishDetectorTest, TheRobotTouchingOneFailsTheLevelAtFullHealthNamingTheMechanism) {
    struct Case {
        std::vector<std::string> path;
        const char* names;
    };
    const Case cases[] = {
        {{"machine", "crusher", "squish"}, "squish crusher machine"},
        {{"hall", "machine", "crusher", "squish"}, "squish crusher machine"},
        {{"crusher", "squish"}, "squish crusher"},
        {{"squish"}, "squish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        ShotsWorld w;
        Detector(w, c.path);
        FallingRobot(w);
        ASSERT_EQ(w.controller->robotHealth, 100);
        w.Run(0.5f);
        EXPECT_EQ(w.controller->levelStats.levelStatus, LevelStatuses::attempted);
        EXPECT_TRUE(w.controller->runEnded);
        const auto& lines = w.log.Lines();
        const std::string line = std::string("QK: squish detector that player contacted is ") + c.names;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1);
    }
}

TEST(SquishDetectorTest, AnythingElseTouchingOneDoesNothing) {
    ShotsWorld w;
    Detector(w, {"machine", "crusher", "squish"});
    w.Robot({-20.0f, 0.0f}, engine::Body2D::Type::Kinematic, false);
    w.Controller();
    engine::SceneObject* crate = w.Make("crate", [](engine::SceneObject& o) {
        o.GetTransform().SetLocalPosition({0.0f, 1.1f, 0.0f});
        o.AddComponent<engine::Body2D>();
        o.AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f});
    });
    w.Run(1.0f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.05f); // resting on the detector
    EXPECT_FALSE(w.controller->runEnded);
    EXPECT_FALSE(w.log.Contains("squish detector"));
}

TEST(SquishDetectorTest, AScorpionFamilyEnemyTouchingOneExplodesAndGoesWithoutAKill) {
    for (const char* kind : {"EnemyScorpion", "EnemyCockroach", "EnemySlug"}) {
        SCOPED_TRACE(kind);
        ArenaWorld w;
        w.HoldRobotAt({-30.0f, 1.41f});
        w.Box("squish", {10.0f, 3.0f}, {6.0f, 1.0f}, "landable",
              [](engine::SceneObject& o) { o.AddComponent<SquishDetector>(); });
        auto* enemy = w.Spawn<EnemyScorpion>(kind, {10.0f, 5.0f});
        const engine::Ref<EnemyScorpion> crushed = enemy;
        ASSERT_TRUE(w.RunUntil([&] { return !crushed || crushed->Owner().IsDestroying(); }, 2.0f));
        EXPECT_EQ(w.Named("Explosion"), 1u); // the level controller's
        for (int kills : w.controller->levelStats.enemiesKilled) EXPECT_EQ(kills, 0);
        EXPECT_FALSE(w.controller->runEnded);
    }
}

} // namespace
