// The exit from the game's template: the robot entering it completes the level; nothing else does.

#include "game/level/LevelExit.h"
#include "ShotsWorld.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;

namespace {

// Stands an exit at (10, 0) with the robot twenty units to its left, then brings the robot or a
// crate onto it and reads three results: the controller's level status, the completion screen and
// the exit's sound. SetUp gives the exit its controller and runs the world for a moment, so the
// robot starts outside and its later move counts as an entry.
class LevelExitTest : public ::testing::Test {
protected:
    ShotsWorld w;
    engine::SceneObject* exit = nullptr;

    // The exit at (10, 0) and the robot far from it.
    void SetUp() override {
        w.Robot({-10.0f, 0.0f}, engine::Body2D::Type::Dynamic, true);
        w.Controller();
        exit = w.Spawn("LevelExit", {10.0f, 0.0f, 0.0f});
        exit->Find<LevelExit>()->sceneControl = w.controller;
        w.Run(0.1f);
    }

    // Gravity is switched off so that the crate stays at the exit for the whole half second
    // instead of dropping out of it.
    engine::SceneObject* Crate(engine::Vec2 at) {
        return w.Make("crate", [&](engine::SceneObject& o) {
            o.GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
            o.AddComponent<engine::Body2D>()->SetGravityScale(0.0f);
            o.AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f});
        });
    }
};

TEST_F(LevelExitTest, TheRobotEnteringCompletesTheLevelAndShowsTheCompletionScreen) {
    w.robot->GetTransform().SetPosition({10.0f, 0.5f, 0.0f});
    w.Run(0.04f);
    EXPECT_EQ(w.controller->levelStats.levelStatus, LevelStatuses::completed);
    EXPECT_TRUE(w.completeScreen->ActiveSelf());
    EXPECT_FALSE(w.robot->ActiveSelf());
    EXPECT_TRUE(exit->Find<engine::SoundSource>()->IsPlaying());
}

TEST_F(LevelExitTest, AnExitWithoutAReferenceCompletesTheLevelOfTheRobotThatReachesIt) {
    // Undoes the link made in SetUp, so the level can be completed only through the robot that
    // arrives.
    exit->Find<LevelExit>()->sceneControl = nullptr;
    w.robot->GetTransform().SetPosition({10.0f, 0.5f, 0.0f});
    w.Run(0.04f);
    EXPECT_EQ(w.controller->levelStats.levelStatus, LevelStatuses::completed);
    EXPECT_TRUE(w.completeScreen->ActiveSelf());
}

TEST_F(LevelExitTest, AnythingElseEnteringDoesNothing) {
    Crate({10.0f, 0.0f});
    w.Run(0.5f);
    EXPECT_NE(w.controller->levelStats.levelStatus, LevelStatuses::completed);
    EXPECT_FALSE(w.completeScreen->ActiveSelf());
    EXPECT_FALSE(exit->Find<engine::SoundSource>()->IsPlaying());
}

} // namespace
