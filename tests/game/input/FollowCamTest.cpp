// FollowCam keeps its object over the target once every frame step has run, at its own depth.

#include "game/input/FollowCam.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

// Moves its object in the frame step, as a robot or platform driven by a frame step would.
class Mover final : public engine::Component {
public:
    Vec3 to;
    void FrameStep() override { GetTransform().SetPosition(to); }
};

TEST(FollowCamTest, EndsEachFrameOverTheTargetAtItsOwnDepth) {
    engine::World world;
    world.CreateScene("Level-0");
    engine::SceneObject* follower = world.CreateObject("backdrop camera");
    follower->GetTransform().SetPosition({0.0f, 0.0f, -12.0f});
    auto* follow = follower->AddComponent<game::FollowCam>();
    engine::SceneObject* target = world.CreateObject("target");
    auto* mover = target->AddComponent<Mover>();

    for (const Vec3 to : {Vec3{3.0f, -4.0f, 2.0f}, Vec3{-7.5f, 1.0f, 0.0f}}) {
        mover->to = to;
        follow->target = target;
        world.Tick(0.02f);
        EXPECT_EQ(follower->GetTransform().Position(), (Vec3{to.x, to.y, -12.0f}));
    }

    world.Destroy(target);
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_EQ(follower->GetTransform().Position(), (Vec3{-7.5f, 1.0f, -12.0f}))
        << "stays put without a target";
}

} // namespace
