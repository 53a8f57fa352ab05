// Riders of carriers: taken aboard at their own size on screen whatever the carrier's scale, and set down
// only by the carrier they ride, so leaving one of two carriers it touches never drops a rider.

#include "game/mechanisms/Riders.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using engine::Vec3;
using game::Riders;

namespace {

TEST(Riders, BoardAtTheirOwnSizeAndAreSetDownOnlyByTheCarrierTheyRide) {
    engine::World world;
    engine::SceneObject* robot = world.CreateObject("robot");
    engine::SceneObject* wide = world.CreateObject("wide");
    engine::SceneObject* other = world.CreateObject("other");
    wide->GetTransform().SetLocalScale({2.0f, 0.5f, 1.0f});
    robot->GetTransform().SetPosition({3.0f, 4.0f, 0.0f});

    Riders::Carry(*wide, *robot);
    EXPECT_EQ(robot->Parent(), wide);
    EXPECT_NEAR(robot->GetTransform().LossyScale().x, 1.0f, 1e-6f);
    EXPECT_NEAR(robot->GetTransform().LossyScale().y, 1.0f, 1e-6f);
    EXPECT_NEAR(robot->GetTransform().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(robot->GetTransform().Position().y, 4.0f, 1e-5f);

    // It moves on to the other carrier while it still touches the first: the first lets go of nothing.
    Riders::Carry(*other, *robot);
    EXPECT_FALSE(Riders::SetDown(*wide, *robot));
    EXPECT_EQ(robot->Parent(), other);

    EXPECT_TRUE(Riders::SetDown(*other, *robot));
    EXPECT_EQ(robot->Parent(), nullptr);
    EXPECT_EQ(robot->GetTransform().LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(Riders::SetDown(*other, *robot)) << "set down once";
}

} // namespace
