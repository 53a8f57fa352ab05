// The robot's arrival from the game's template: what is hidden and held back for the first two seconds,
// the effect's growing and shrinking, and the robot shown where it started.

#include "game/level/ZarboAppears.h"
#include "ShotsWorld.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;
using engine::Vec2;

namespace {

class ZarboAppearsTest : public ::testing::Test {
protected:
    ShotsWorld w;
    PlayerControl* motion = nullptr;
    ZarboAppears* appears = nullptr;
    engine::Ref<engine::SceneObject> effect;

    // The robot with its motion at `at`, on the ground when `ground`, and its arrival.
    void Arrive(Vec2 at, bool ground) {
        if (ground) w.Box("ground", {0.0f, -1.0f}, {40.0f, 2.0f});
        w.Robot(at, engine::Body2D::Type::Dynamic, true);
        w.robot->AddComponent<engine::SoundSource>();
        motion = w.robot->Find<PlayerControl>();
        w.Controller();
        effect = w.Spawn("ZarboAppears", {});
        appears = effect->Find<ZarboAppears>();
        appears->zarbo = motion;
    }

    // The effect destroys itself at the end; its start time is remembered while it exists.
    float T() {
        if (effect) startTime = appears->startTime;
        return w.Now() - startTime;
    }
    float startTime = 0.0f;
    bool RobotShown() const { return w.robotSprite->Enabled(); }
    bool EffectShown() const { return effect->Find<engine::SpriteRenderer>()->Enabled(); }
    float EffectScale() const { return effect->GetTransform().LocalScale().x; }

    // Frames of `frame` seconds until t reaches `t`.
    void RunUntil(float t, float frame) {
        while (T() < t - 1e-4f) w.world->Tick(frame);
    }
};

// With frames of 1/8 s, t lands exactly on 1, 2 and 3: no phase may leave a gap at those instants.
TEST_F(ZarboAppearsTest, TheEffectGrowsFromOneSecondRevealsTheRobotAtTwoAndShrinksAwayByThree) {
    constexpr float frame = 0.125f;
    Arrive({0.0f, kRobotRadius + 0.01f}, true);
    w.world->Tick(frame);
    EXPECT_FALSE(RobotShown());
    EXPECT_FALSE(w.barrel->Owner().Find<engine::SpriteRenderer>()->Enabled());
    EXPECT_FALSE(w.robot->Find<engine::SoundSource>()->Enabled());
    RunUntil(1.0f, frame);
    EXPECT_FLOAT_EQ(T(), 1.0f);
    EXPECT_FALSE(EffectShown());
    EXPECT_FALSE(RobotShown());
    EXPECT_FLOAT_EQ(EffectScale(), ZarboAppears::initialScale);

    RunUntil(1.125f, frame);
    EXPECT_TRUE(EffectShown());
    EXPECT_TRUE(effect->Find<engine::SoundSource>()->IsPlaying());
    EXPECT_NEAR(EffectScale(), 0.05f + 0.625f, 1e-4f);
    EXPECT_NEAR(effect->GetTransform().Position().z, -0.3125f, 1e-4f);

    RunUntil(1.875f, frame);
    EXPECT_FALSE(RobotShown());
    RunUntil(2.0f, frame);
    EXPECT_TRUE(RobotShown());
    EXPECT_TRUE(w.barrel->Owner().Find<engine::SpriteRenderer>()->Enabled());
    EXPECT_TRUE(w.robot->FindChild("zarbo-sparks")->Find<engine::SpriteRenderer>()->Enabled());
    EXPECT_TRUE(w.robot->Find<engine::SoundSource>()->Enabled());
    EXPECT_FALSE(appears->zarbo);
    EXPECT_NEAR(EffectScale(), 0.05f + 7 * 0.625f, 1e-4f);

    RunUntil(2.875f, frame);
    EXPECT_NEAR(EffectScale(), ZarboAppears::initialScale, 1e-4f);
    ASSERT_TRUE(effect);
    RunUntil(3.0f, frame);
    EXPECT_FALSE(effect);
}

TEST_F(ZarboAppearsTest, AJumpOrShotAskedForWhileHiddenDoesNothingAndTheJumpWaitsForTheReveal) {
    Arrive({0.0f, kRobotRadius + 0.01f}, true);
    w.Run(0.5f);
    const float restingY = w.robotBody->Position().y;
    motion->TriggerJump();
    motion->pressingRight();
    w.Fire({20.0f, 0.0f});
    w.Run(0.02f);
    EXPECT_TRUE(w.Bolts().empty());
    EXPECT_EQ(w.controller->levelStats.shotsFiredByPlayer, 0);
    RunUntil(2.0f, 0.02f);
    ASSERT_TRUE(RobotShown());
    EXPECT_NEAR(w.robotBody->Position().y, restingY, 0.01f);
    EXPECT_NEAR(w.robotBody->Position().x, 0.0f, 0.01f);
    EXPECT_TRUE(motion->jumpTriggered);
    w.Fire({20.0f, 0.0f});
    EXPECT_EQ(w.Bolts().size(), 1u);
    w.Run(0.02f);
    EXPECT_FALSE(motion->jumpTriggered);
    EXPECT_GT(w.robotBody->Velocity().y, 10.0f) << "the jump asked for during the arrival is served";
}

TEST_F(ZarboAppearsTest, ARobotThatFellWhileHiddenIsPutBackAtItsStartBodyAndAll) {
    const Vec2 start{3.0f, 5.0f};
    Arrive(start, false);
    RunUntil(1.9f, 0.02f);
    EXPECT_LT(w.robotBody->Position().y, start.y - 1.0f);
    RunUntil(2.0f, 0.02f);
    ASSERT_TRUE(RobotShown());
    EXPECT_EQ(w.robotBody->Position(), start);
    EXPECT_EQ(w.robot->GetTransform().Position(), (engine::Vec3{start.x, start.y, 0.0f}));
    EXPECT_EQ(appears->zarboStartPosition, (engine::Vec3{start.x, start.y, 0.0f}));
}

} // namespace
