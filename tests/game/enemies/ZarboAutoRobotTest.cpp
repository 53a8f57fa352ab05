// The demonstration robot from its template (the robot's build, three colliders) in the arena: its
// program's jumps, the log lines of a jump that misses, the steps it does not know, and how it coasts.

#include "tests/game/enemies/ArenaWorld.h"

#include "engine/data/CreateInstance.h"
#include "game/enemies/ZarboAutoRobot.h"
#include "game/enemies/ZarboAutoRobotActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using namespace game::testing;

namespace {

struct AutoRobotWorld : ArenaWorld {
    AutoRobotWorld(const std::string& program, engine::Vec2 at = {-20.0f, 1.41f}) {
        HoldRobotAt({50.0f, 20.0f});
        engine::SceneObject* o = engine::CreateInstance(*world.ActiveScene(), "ZarboAutoRobot", nullptr,
                                                        {at.x, at.y, 0}, engine::Quat::Identity());
        demo = o->Find<ZarboAutoRobot>();
        // Set before its first frame, as scene data would.
        demo->Program().moveProgram = program;
        body = o->Find<engine::Body2D>();
    }
    std::vector<std::string> JumpLog() const {
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines())
            if (line.starts_with("QK: Jump") || line.starts_with("QK: offsetFrom") ||
                line.starts_with("QK: stepDest") || line.starts_with("QK: onGround"))
                lines.push_back(line);
        return lines;
    }
    ZarboAutoRobot* demo = nullptr;
    engine::Body2D* body = nullptr;
};

TEST(ZarboAutoRobot, AJumpThatMissesSaysSoInFourLinesAndTriesAgainFromTheStepBefore) {
    // Straight up from where it stands, toward a point no jump reaches.
    AutoRobotWorld w("move-20:1.41:3,jump-20:60:1");
    ASSERT_TRUE(w.RunUntil([&] { return !w.JumpLog().empty(); }, 4.0f));
    w.Run(0.1f);
    const std::vector<std::string> lines = w.JumpLog();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "QK: Jump didn't reach destination");
    EXPECT_TRUE(lines[1].starts_with("QK: offsetFromStepDestination.magnitude 5"));
    EXPECT_EQ(lines[2], "QK: stepDestinationAcceptableRadius 1");
    EXPECT_TRUE(lines[3] == "QK: onGround?  True" || lines[3] == "QK: onGround?  False");
    // Back to the move, then the jump again, which misses again.
    ASSERT_TRUE(w.RunUntil([&] { return w.JumpLog().size() == 8; }, 4.0f));
    EXPECT_GT(w.body->Position().y, -1.0f);
}

TEST(ZarboAutoRobot, AJumpRightSteersRightFromItsFirstStepAndLandsWhereItAimed) {
    AutoRobotWorld w("jumpright-8:1.41:3,wait100");
    w.Step();
    w.Step();
    EXPECT_GT(w.demo->Motion().directionFromOnScreen, 0.0f);
    EXPECT_TRUE(
        w.RunUntil([&] { return w.demo->Program().currentAction == ZarboAutoRobotActions::wait; }, 4.0f));
    EXPECT_TRUE(w.JumpLog().empty());
    EXPECT_NEAR(w.body->Position().x, -8.0f, 3.0f);
}

TEST(ZarboAutoRobot, FireAndDestructAreStepsItDoesNotKnowAndIdleForTen) {
    for (const char* program : {"fire90,wait1", "destruct,wait1"}) {
        SCOPED_TRACE(program);
        AutoRobotWorld w(program);
        w.Run(1.0f);
        EXPECT_EQ(w.demo->Program().currentAction, ZarboAutoRobotActions::none);
        EXPECT_NEAR(w.demo->Program().actionTime, 9.0f, 0.05f);
        EXPECT_TRUE(w.demo->Owner().ActiveInHierarchy());
    }
}

// The enemy robot sets its drive to 0 when it does not steer; the demonstration robot leaves it be.
TEST(ZarboAutoRobot, StandingStillOnTheGroundItCoastsInsteadOfStopping) {
    AutoRobotWorld w("wait100");
    w.Run(1.0f);
    ASSERT_TRUE(w.demo->Motion().onGround);
    w.body->SetVelocity({6.0f, 0.0f});
    w.Step();
    EXPECT_GT(w.body->Velocity().x, 4.0f);
}

} // namespace
