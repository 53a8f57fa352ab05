// The two hooks on the robot's animator controller (assets/animators/Zarbo.json): the jump state's
// exit reports how far its clip had played, and entering the landing state spends the landing request.

#include "ShotsWorld.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationGraph.h"

#include <gtest/gtest.h>

using namespace game::testing;

namespace {

TEST(RobotStateHooksTest, LeavingTheJumpReportsItsProgressAndLandingSpendsTheRequestToLand) {
    ShotsWorld w;
    engine::AnimationController* animator = nullptr;
    w.Make("Zarbo", [&](engine::SceneObject& o) {
        animator = o.AddComponent<engine::AnimationController>();
        animator->SetController(engine::AnimationGraph::Load(w.assets, "Zarbo"));
    });
    w.Run(0.1f);
    animator->SetTrigger("jump");
    while (animator->CurrentStateName() != "jump") w.Run(0.02f);
    w.Run(0.4f);
    const float progress = animator->NormalizedTime();
    animator->SetBool("getReadyToLand", true);
    animator->SetTrigger("getReadyToLandTrigger");
    w.Run(0.1f);
    ASSERT_EQ(animator->CurrentStateName(), "landing");
    // The jump clip is 1 s long: it played on through the trigger's frame and the 0.05 s transition out.
    EXPECT_GE(animator->GetFloat("jumpProgress"), progress + 0.05f);
    EXPECT_LE(animator->GetFloat("jumpProgress"), progress + 0.1f);
    EXPECT_FALSE(animator->GetBool("getReadyToLand"));
}

} // namespace
