/*
 * Runs walking programs, comma-separated steps such as "wait1,move5:0:1", and checks what they
 * make an actor do. Actor puts a program into the runner's state, starts it and ticks it; the
 * runner asks Walker for its position, rotation and ground contact and calls back into it to
 * steer, jump, fire or destruct. No physics runs here, so a test moves the walker itself between
 * ticks, then compares its records and the program state with what the steps should give. One tick
 * stands for a physics step of 0.02, so 50 ticks make one unit of program time.
 */
#include "game/enemies/WalkingProgramRunner.h"

#include "engine/core/Log.h"
#include "game/enemies/EnemyRobotActions.h"
#include "game/enemies/OscillationGuard.h"
#include "game/enemies/ZarboAutoRobotActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec2;
using game::ProgramActorKind;
using game::WalkingProgramRunner;

namespace {

// A walking actor that stands where the test puts it and records what the program makes it do.
struct Walker : game::WalkingProgramHost {
    Vec2 BodyPosition() const override { return position; }
    float BodyRotation() const override { return rotation; }
    bool OnGround() const override { return onGround; }
    // Steering is both recorded and fed to the guard, so that a program which keeps changing
    // direction can trip OscillationTripped as a real actor's would.
    void pressingLeft() override {
        steering += 'L';
        guard.Steered(false);
    }
    void pressingRight() override {
        steering += 'R';
        guard.Steered(true);
    }
    // Leaves the ground at once and stays in the air until the test sets onGround again.
    void tryJump() override {
        ++jumps;
        onGround = false;
    }
    void FireStep() override { ++fires; }
    bool HoldMoveStep() const override { return hold; }
    bool OscillationTripped() const override { return guard.Tripped(); }
    void DestructByProgram() override { ++destructs; }

    Vec2 position;
    float rotation = 0.0f;
    bool onGround = true;
    bool hold = false;
    std::string steering;
    int jumps = 0;
    int fires = 0;
    int destructs = 0;
    game::OscillationGuard guard;
};

// Ties a walker to a runner with its program already started.
struct Actor {
    Actor(ProgramActorKind kind, const char* program) : runner(kind, walker) {
        // A null program keeps the default that the state holds for this kind, while an empty
        // string replaces it with a program without text. This has to come before Start.
        if (program) runner.State().moveProgram = program;
        runner.Start(true, {});
    }
    void Tick(int physicsSteps = 1) {
        for (int i = 0; i < physicsSteps; ++i) runner.RunSteps();
    }
    // Ticks until the condition holds; the number of physics steps that took, or -1 after limit.
    template <class Condition> int TicksUntil(Condition condition, int limit = 2000) {
        // The condition is checked only after a tick, so one that already holds still gives 1.
        for (int ticks = 1; ticks <= limit; ++ticks) {
            Tick();
            if (condition()) return ticks;
        }
        return -1;
    }
    const game::ProgramState& State() const { return runner.State(); }

    // Declared before the runner, which is constructed with it; swapping the two would hand the
    // runner a walker that does not exist yet.
    Walker walker;
    WalkingProgramRunner runner;
};

} // namespace

TEST(WalkingProgramRunner, IdleProgramsReloadTheirStepsEveryTenUnits) {
    struct Case {
        ProgramActorKind kind;
        const char* program;   // nullptr: the default
        std::vector<int> gaps; // physics steps from the start to the first load, then between loads
    };
    const Case cases[] = {
        {ProgramActorKind::enemyRobot, nullptr, {500, 500, 500}},
        {ProgramActorKind::enemyScorpion, nullptr, {500, 500, 500}},
        {ProgramActorKind::enemyRobot, "", {500, 500, 500}},
        // The trailing comma's empty step idles for 10 units before the program starts over.
        {ProgramActorKind::zarboAutoRobot, "wait1,", {50, 500, 50, 500, 50}},
    };
    for (const Case& c : cases) {
        Actor actor(c.kind, c.program);
        SCOPED_TRACE(actor.State().moveProgram);
        std::vector<int> gaps;
        // The longest case needs 1500 ticks (three loads 500 apart), so 2000 leave room while
        // still ending a program that stops loading.
        for (int tick = 1, last = 0; tick <= 2000 && gaps.size() < c.gaps.size(); ++tick) {
            const float before = actor.State().actionTime;
            actor.Tick();
            // Time only counts down within a step, so a rise means that a new step was loaded.
            if (actor.State().actionTime > before) {
                gaps.push_back(tick - last);
                last = tick;
            }
        }
        ASSERT_EQ(gaps.size(), c.gaps.size());
        // Times count down in float steps of 0.02, which may end a step one physics step early or late.
        for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], c.gaps[i], 1) << "load " << i;
        EXPECT_EQ(actor.walker.steering, "");
        EXPECT_EQ(actor.walker.jumps + actor.walker.fires + actor.walker.destructs, 0);
    }
}

// The speed step ends at once, and the same physics step goes on to load the move and carry it
// out: from 0 toward 3 with radius 1, that steers right once.
TEST(WalkingProgramRunner, SpeedThenMoveInOnePhysicsStep) {
    Actor actor(ProgramActorKind::enemyRobot, "speed5,move3:0:1");
    actor.Tick();
    EXPECT_FLOAT_EQ(actor.State().speed, 5);
    EXPECT_EQ(actor.State().currentAction, game::EnemyRobotActions::move);
    EXPECT_EQ(actor.walker.steering, "R");
}

TEST(WalkingProgramRunner, FireStepEndsAtOnceWhateverTheActorDoes) {
    // The walker's fire does nothing, as when the gun is not ready.
    Actor actor(ProgramActorKind::enemyRobot, "wait1,fire30,wait2");
    ASSERT_NE(actor.TicksUntil([&] { return actor.walker.fires > 0; }), -1);
    EXPECT_EQ(actor.walker.fires, 1);
    EXPECT_FLOAT_EQ(actor.State().fireAngle, 30);
    EXPECT_EQ(actor.State().currentAction, game::EnemyRobotActions::wait);
    // The wait was loaded in the physics step of the shot and has already run once, which took
    // 0.02 off its 2.
    EXPECT_FLOAT_EQ(actor.State().actionTime, 2 - 0.02f);
}

TEST(WalkingProgramRunner, MoveEndsInsideTheRadiusUnlessHeld) {
    struct Case {
        Vec2 position;
        bool hold;
        bool ends;
        const char* steering;
    };
    // The destination is 2 with radius 1. At 1.5 the distance is 0.5 and the move ends; at 1 it is
    // exactly 1, which is not inside yet, so it steers on. Holding suppresses both the steering
    // and the end, even within the radius.
    const Case cases[] = {
        {{0, 0}, false, false, "R"},  {{-3, 0}, false, false, "R"}, {{5, 0}, false, false, "L"},
        {{1.5f, 0}, false, true, ""}, {{1, 0}, false, false, "R"},  {{1.5f, 0}, true, false, ""},
        {{0, 0}, true, false, ""},
    };
    for (const Case& c : cases) {
        Actor actor(ProgramActorKind::zarboAutoRobot, "move2:0:1,wait5");
        actor.walker.position = c.position;
        actor.walker.hold = c.hold;
        // Runs the step directly rather than through RunSteps, so that its result is seen before
        // the program can load the next one.
        EXPECT_EQ(actor.runner.RunCurrentStep(), c.ends) << c.position.x << (c.hold ? " held" : "");
        EXPECT_EQ(actor.walker.steering, c.steering) << c.position.x << (c.hold ? " held" : "");
    }
}

TEST(WalkingProgramRunner, SteeringFollowsTheSurfaceTheBodyIsOn) {
    struct Case {
        float rotation;
        Vec2 offset;
        bool left;
    };
    // Which offset counts as left changes with the surface: -x up to 45 degrees and again from
    // 315, -y up to 135, +x up to 225, +y from there to below 315. The cases sit on both sides of
    // these limits. Rotations outside 0 to 360 wrap round: -90 acts as 270 and 450 as 90.
    const Case cases[] = {
        {0, {-1, 0}, true},      {0, {1, 0}, false},       {45, {-1, 0}, true},  {45.5f, {-1, 0}, false},
        {46, {0, -1}, true},     {135, {0, -1}, true},     {136, {1, 0}, true},  {136, {0, -1}, false},
        {225, {1, 0}, true},     {226, {0, 1}, true},      {314, {0, 1}, true},  {315, {-1, 0}, true},
        {359.5f, {-1, 0}, true}, {-90, {0, 1}, true},      {450, {0, -1}, true}, {-360, {-1, 0}, true},
        {720, {1, 0}, false},    {-0.001f, {-1, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WalkingProgramRunner::SteersLeft(c.rotation, c.offset), c.left)
            << c.rotation << " toward " << c.offset.x << "," << c.offset.y;
}

TEST(WalkingProgramRunner, FailedJumpGoesBackTwoStepsNotBelowZero) {
    struct Case {
        ProgramActorKind kind;
        const char* program;
        int reloaded;
    };
    // While a step runs, the counter already points to the one after it. In the four-step case the
    // jump is step 2 and the counter 3, so two back reloads step 1. A jump at step 0 would go to
    // -1 and is held at 0.
    const Case cases[] = {
        {ProgramActorKind::zarboAutoRobot, "jump5:0:1,wait1,wait2", 0},
        {ProgramActorKind::zarboAutoRobot, "wait1,jump5:0:1,wait2", 0},
        {ProgramActorKind::zarboAutoRobot, "wait1,wait2,jump5:0:1", 0}, // the counter has wrapped already
        {ProgramActorKind::zarboAutoRobot, "wait1,wait2,jump5:0:1,wait3", 1},
        {ProgramActorKind::enemyRobot, "wait1,wait2,jump5:0:1", 0},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        Actor actor(c.kind, c.program);
        SCOPED_TRACE(c.program);
        ASSERT_NE(actor.TicksUntil([&] { return actor.walker.jumps == 1; }), -1);
        const int flight = actor.TicksUntil([&] { return !actor.State().attemptedJump; });
        // The walker stays at 0, 5 away from its destination, so the jump lasts its whole 1.5
        // units: 75 steps of 0.02.
        EXPECT_NEAR(flight, 75, 1);
        const int steps = static_cast<int>(actor.State().moveProgramSteps.size());
        // Loading the step moved the counter on by one, wrapping at the program's end.
        EXPECT_EQ(actor.State().currentStep, (c.reloaded + 1) % steps);
        if (c.kind == ProgramActorKind::zarboAutoRobot) {
            EXPECT_EQ(log.Lines(), (std::vector<std::string>{"QK: Jump didn't reach destination",
                                                             "QK: offsetFromStepDestination.magnitude 5",
                                                             "QK: stepDestinationAcceptableRadius 1",
                                                             "QK: onGround?  False"}));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST(WalkingProgramRunner, JumpTakesOffFromTheGroundAndLandsAfterHalfItsTime) {
    Actor actor(ProgramActorKind::zarboAutoRobot, "jump5:0:1,wait9");
    actor.walker.onGround = false;
    actor.Tick(100);
    EXPECT_EQ(actor.walker.jumps, 0);
    // Nothing is taken off the jump's time while it waits for the ground.
    EXPECT_FLOAT_EQ(actor.State().actionTime, 1.5f);

    actor.walker.onGround = true;
    actor.Tick();
    ASSERT_EQ(actor.walker.jumps, 1);
    // Landed at the destination at once, the step still lasts until its time is down to 1.
    actor.walker.position = {5, 0};
    actor.walker.onGround = true;
    const int landing =
        actor.TicksUntil([&] { return actor.State().currentAction != game::ZarboAutoRobotActions::jump; });
    // From 1.5 down to 1 is 0.5 units, or 25 steps.
    EXPECT_NEAR(landing, 25, 1);
    EXPECT_EQ(actor.State().currentAction, game::ZarboAutoRobotActions::wait);
    EXPECT_EQ(actor.walker.steering, "");
}

// Unlike the plain jump, this one steers even while it still waits for the ground to take off
// from.
TEST(WalkingProgramRunner, JumpRightSteersRightFromItsFirstPhysicsStep) {
    Actor actor(ProgramActorKind::zarboAutoRobot, "jumpright5:0:1,wait9");
    actor.walker.onGround = false;
    actor.Tick(3);
    EXPECT_EQ(actor.walker.steering, "RRR");
    EXPECT_EQ(actor.walker.jumps, 0);
}

TEST(WalkingProgramRunner, DestructionComesOnceAndEndsTheProgram) {
    // Overshooting back and forth across the destination trips the oscillation guard.
    Actor overshooting(ProgramActorKind::enemyRobot, "wait0.02,move0:0:0.5,wait1");
    for (int tick = 0; tick < 40; ++tick) {
        // Both places lie outside the radius of 0.5, on opposite sides of 0, so the steering
        // reverses with each tick.
        overshooting.walker.position = {tick % 2 ? 1.0f : -1.0f, 0};
        overshooting.Tick();
    }
    EXPECT_EQ(overshooting.walker.destructs, 1);
    EXPECT_GT(overshooting.walker.guard.flipflopfactor, game::OscillationGuard::limit);
    // Far fewer than the 40 ticks: steering stops once the guard has tripped.
    EXPECT_LT(overshooting.walker.steering.size(), 10u);

    Actor destructing(ProgramActorKind::enemyRobot, "wait0.02,destruct,move5:0:1,destruct");
    destructing.Tick(20);
    // The program stays at its first destruct, so neither the move nor the second destruct is
    // reached.
    EXPECT_EQ(destructing.walker.destructs, 1);
    EXPECT_EQ(destructing.walker.steering, "");
    // The step does not report an end, which is what keeps the program from going on.
    EXPECT_FALSE(destructing.runner.RunCurrentStep());
}

// Each of these programs has only steps that end at once, so a physics step that ran until a
// lasting step came would not return. That Tick returns at all is part of the test.
TEST(WalkingProgramRunner, EndlessProgramsAreBoundedAndCarriedOn) {
    struct Case {
        const char* program;
        bool fires;
    };
    for (const Case& c :
         {Case{"fire0", true}, Case{"fire0,goto0", true}, Case{"goto0", false}, Case{"speed1,speed2", false},
          Case{"goto1,speed3", false}, Case{"move0:0:1", false}, Case{"wait0", false}}) {
        Actor actor(ProgramActorKind::enemyRobot, c.program);
        SCOPED_TRACE(c.program);
        for (int tick = 0; tick < 3; ++tick) {
            // Counted anew for each tick, so a program that gave up after the first one would
            // fail.
            const int before = actor.walker.fires;
            actor.Tick();
            EXPECT_EQ(actor.walker.fires > before, c.fires) << "tick " << tick;
        }
    }

    // A long run of steps that end at once, reaching a lasting step, all in the first physics step.
    std::string fires;
    // All 41 steps have to fit into one physics step, so the bound on endless programs must not be
    // lower than this run needs.
    for (int i = 0; i < 40; ++i) fires += "fire0,";
    Actor actor(ProgramActorKind::enemyRobot, (fires + "wait1").c_str());
    actor.Tick();
    EXPECT_EQ(actor.walker.fires, 39); // step 0 is not carried out at the first pass
    EXPECT_EQ(actor.State().currentAction, game::EnemyRobotActions::wait);
}

TEST(WalkingProgramRunner, ActorRunChecksAroundEachStepAndCanInterruptIt) {
    // As the robot's gun check does: the step in progress makes way for a shot and is loaded again.
    Actor actor(ProgramActorKind::enemyRobot, "wait0.02,move5:0:1,wait1");
    actor.Tick();
    ASSERT_EQ(actor.State().currentAction, game::EnemyRobotActions::move);
    bool shot = false;
    // The callable takes the place of the plain step run, and its result tells the runner whether
    // the step has ended and the next one should be loaded.
    actor.runner.RunSteps([&] {
        if (!shot) {
            shot = true;
            // Without this the counter would stay at 2 and the shot would be followed by wait1,
            // dropping the rest of the move.
            actor.runner.StepCounterBack();
            actor.runner.State().currentAction = game::EnemyRobotActions::fire;
        }
        return actor.runner.RunCurrentStep();
    });
    EXPECT_EQ(actor.walker.fires, 1);
    EXPECT_EQ(actor.State().currentAction, game::EnemyRobotActions::move);
    EXPECT_EQ(actor.State().currentStep, 2);
    // One R from the first tick and one from the move loaded again after the shot, in the same
    // physics step.
    EXPECT_EQ(actor.walker.steering, "RR");
}

TEST(WalkingProgramRunner, ActionsWithoutAVerbDoNothing) {
    Actor robot(ProgramActorKind::enemyRobot, "wait1,move5:0:1");
    robot.runner.State().currentAction = game::EnemyRobotActions::pickup;
    // 600 ticks are 12 units, far beyond the wait1 whose action was replaced, yet the step does
    // not end and the move is not loaded.
    robot.Tick(600);
    EXPECT_EQ(robot.State().currentStep, 1);
    EXPECT_EQ(robot.walker.steering, "");
    EXPECT_EQ(robot.walker.fires, 0);
}
