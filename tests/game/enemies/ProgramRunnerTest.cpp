/*
 * Drives the program runner by hand and checks the state it leaves behind. Loading takes the step
 * at currentStep, writes its action and numbers into the state and moves the counter on, wrapping
 * at the end; gotos and speed steps pass straight on to another step. Exception zones act between
 * loads by rewriting that counter, so their effect shows at the next load. Destruct and fire steps
 * also reach the actor through the host, which here just counts the calls. Ground and flying kinds
 * differ in how they start and in how a step is marked as ended.
 */
#include "game/enemies/ProgramRunner.h"

#include "game/enemies/EnemyRobotActions.h"
#include "game/enemies/EnemyScorpionActions.h"
#include "game/enemies/ProgramText.h"
#include "game/enemies/RobotDragonflyActions.h"
#include "game/enemies/RobotTrackerActions.h"
#include "game/enemies/ZarboAutoRobotActions.h"

#include <gtest/gtest.h>

#include <string>

using engine::Vec2;
using game::ExceptionZones;
using game::ProgramActorKind;
using game::ProgramRunner;

namespace {

// Stands in for the actor, so the tests can tell how often the runner called it.
struct CountingHost : game::ProgramHost {
    void DestructByProgram() override { ++destructs; }
    void FireStepLoaded() override { ++fireLoads; }
    int destructs = 0;
    int fireLoads = 0;
};

// A runner whose program is cut but not started, so each test loads steps itself.
struct Loader {
    Loader(ProgramActorKind kind, const std::string& program) : runner(kind, host) {
        runner.State().moveProgramSteps = game::ProgramText::Cut(program, ',');
    }
    // Must stay declared before the runner: members are built in declaration order, and the runner
    // is handed this host in its constructor.
    CountingHost host;
    ProgramRunner runner;
};

} // namespace

// Loading writes just the fields its verb uses and leaves the rest as the step before set them.
// "move-1: 2.5 :x" gives the destination (-1, 2.5) and radius 0, since spaces around a number are
// ignored and an unreadable one reads as 0. A step that cannot be used gives the action none with
// an actionTime of 10, and keeps the old destination and radius.
TEST(ProgramRunner, LoadingAStepSetsWhatItsVerbReads) {
    using Robot = game::EnemyRobotActions;
    using Zarbo = game::ZarboAutoRobotActions;
    struct Case {
        ProgramActorKind kind;
        const char* step;
        int action;
        Vec2 destination;
        float radius;
        float actionTime;
        float fireAngle;
    };
    // Before loading: destination (9, 9), radius 9, actionTime 7, fireAngle 99.
    const Case cases[] = {
        {ProgramActorKind::enemyRobot, "move1:2:3", Robot::move, {1, 2}, 3, 7, 99},
        {ProgramActorKind::enemyRobot, "move-1: 2.5 :x", Robot::move, {-1, 2.5f}, 0, 7, 99},
        {ProgramActorKind::enemyRobot, "move1:2", Robot::none, {9, 9}, 9, 10, 99},
        {ProgramActorKind::enemyRobot, "jump4:5:1", Robot::jump, {4, 5}, 1, 1.5f, 99},
        {ProgramActorKind::enemyRobot, "jump4", Robot::none, {9, 9}, 9, 10, 99},
        {ProgramActorKind::enemyRobot, "fire45", Robot::fire, {9, 9}, 9, 7, 45},
        {ProgramActorKind::enemyRobot, "wait2.5", Robot::wait, {9, 9}, 9, 2.5f, 99},
        {ProgramActorKind::enemyRobot, "wait2s", Robot::wait, {9, 9}, 9, 0, 99},
        {ProgramActorKind::enemyRobot, " wait2", Robot::none, {9, 9}, 9, 10, 99},
        {ProgramActorKind::enemyRobot, "", Robot::none, {9, 9}, 9, 10, 99},
        {ProgramActorKind::enemyRobot, "Move1:2:3", Robot::none, {9, 9}, 9, 10, 99},
        {ProgramActorKind::enemyScorpion, "jump4:5:1", game::EnemyScorpionActions::jump, {4, 5}, 1, 1.5f, 99},
        {ProgramActorKind::enemyScorpion, "left0:0:5", game::EnemyScorpionActions::none, {9, 9}, 9, 10, 99},
        {ProgramActorKind::zarboAutoRobot, "jumpright1:2:3", Zarbo::jumpright, {1, 2}, 3, 1.5f, 99},
        {ProgramActorKind::zarboAutoRobot, "jump1:2:3", Zarbo::jump, {1, 2}, 3, 1.5f, 99},
        {ProgramActorKind::zarboAutoRobot, "fire90", Zarbo::none, {9, 9}, 9, 10, 99},
        {ProgramActorKind::robotDragonfly,
         "readytofire",
         game::RobotDragonflyActions::readytofire,
         {9, 9},
         9,
         7,
         99},
        {ProgramActorKind::robotDragonfly, "fire30", game::RobotDragonflyActions::fire, {9, 9}, 9, 7, 30},
        {ProgramActorKind::robotDragonfly, "jump1:2:3", game::RobotDragonflyActions::none, {9, 9}, 9, 10, 99},
        {ProgramActorKind::robotTracker, "speed3", game::RobotTrackerActions::none, {9, 9}, 9, 10, 99},
    };
    for (const Case& c : cases) {
        // The second step keeps the counter from wrapping: after one load it stands at 1, where a
        // program of one step would be back at 0.
        Loader loader(c.kind, std::string(c.step) + ",wait1");
        game::ProgramState& s = loader.runner.State();
        s.stepDestination = {9, 9};
        s.stepDestinationAcceptableRadius = 9;
        s.actionTime = 7;
        s.fireAngle = 99;
        // Starts out true, so that a jump's clearing of it can be seen.
        s.attemptedJump = true;
        loader.runner.LoadNextProgramStep();
        SCOPED_TRACE(c.step);
        EXPECT_EQ(s.currentAction, c.action);
        EXPECT_EQ(s.stepDestination, c.destination);
        EXPECT_FLOAT_EQ(s.stepDestinationAcceptableRadius, c.radius);
        EXPECT_FLOAT_EQ(s.actionTime, c.actionTime);
        EXPECT_FLOAT_EQ(s.fireAngle, c.fireAngle);
        EXPECT_EQ(s.currentStep, 1);
        // An actionTime of 1.5 marks the jump cases in this table, and those must have cleared
        // attemptedJump. A case such as wait1.5 would upset this shortcut.
        EXPECT_EQ(s.attemptedJump, c.actionTime != 1.5f);
    }
}

TEST(ProgramRunner, GotoLoadsItsTargetAtOnceAndStrayTargetsGoToStepZero) {
    struct Case {
        const char* program;
        int from;
        int counterAfter;
        float loadedWait;
    };
    // With three steps the targets 0 to 2 are valid. "goto1" from step 2 loads wait2 and leaves
    // the counter at 2; "goto2" from step 1 loads wait3, after which the counter wraps from 2 to
    // 0.
    const Case cases[] = {
        {"wait1,wait2,goto0", 2, 1, 1},   // the last step returns; the counter stands at the target + 1
        {"wait1,goto2,wait3", 1, 0, 3},   // to the step that comes next anyway: a plain continuation
        {"wait1,wait2,goto1", 2, 2, 2},   //
        {"wait1,goto3,goto0", 1, 1, 1},   // a chain of gotos
        {"wait1,wait2,goto9", 2, 1, 1},   // outside the program
        {"wait1,wait2,goto-1", 2, 1, 1},  //
        {"wait1,wait2,goto", 2, 1, 1},    // no number reads as 0
        {"wait1,wait2,goto1.5", 2, 1, 1}, //
    };
    for (const Case& c : cases) {
        Loader loader(ProgramActorKind::enemyRobot, c.program);
        // The counter names the step to load next, so this puts the runner right in front of the
        // goto.
        loader.runner.State().currentStep = c.from;
        loader.runner.LoadNextProgramStep();
        EXPECT_EQ(loader.runner.State().currentStep, c.counterAfter) << c.program;
        EXPECT_EQ(loader.runner.State().currentAction, game::EnemyRobotActions::wait) << c.program;
        EXPECT_FLOAT_EQ(loader.runner.State().actionTime, c.loadedWait) << c.program;
    }
}

// A speed step takes effect during loading and does not last, so the same call goes on to the
// move; two steps are used up and the counter wraps to 0. A fire step tells the host as soon as it
// is loaded.
TEST(ProgramRunner, SpeedAndFireLoadingTellTheActor) {
    Loader speed(ProgramActorKind::enemyRobot, "speed5,move3:0:1");
    speed.runner.LoadNextProgramStep();
    EXPECT_FLOAT_EQ(speed.runner.State().speed, 5);
    EXPECT_EQ(speed.runner.State().currentAction, game::EnemyRobotActions::move);
    EXPECT_EQ(speed.runner.State().currentStep, 0);

    Loader fire(ProgramActorKind::enemyScorpion, "fire10,wait1");
    fire.runner.LoadNextProgramStep();
    EXPECT_EQ(fire.host.fireLoads, 1);
}

TEST(ProgramRunner, DestructStepDestroysOnceAndEndsTheProgram) {
    ExceptionZones everywhere;
    everywhere.exceptionZones = "-100:-100:100:100:0:9:0";
    // The zone text has to be processed before the runner can evaluate it.
    everywhere.ProcessExceptionZones(false);

    // The second destruct would raise the count to 2 if loading went on after the first.
    Loader loader(ProgramActorKind::robotDragonfly, "destruct,destruct,wait1");
    loader.runner.LoadNextProgramStep();
    EXPECT_EQ(loader.host.destructs, 1);
    EXPECT_TRUE(loader.runner.HasDestroyedItself());
    EXPECT_EQ(loader.runner.State().currentStep, 1);
    EXPECT_EQ(loader.runner.State().currentAction, game::RobotDragonflyActions::none);

    // Once destroyed, the runner ignores both ways of moving on: this load neither runs the second
    // destruct nor moves the counter, and the zone, which covers the position and counter 1, does
    // not send it to step 0.
    loader.runner.LoadNextProgramStep();
    EXPECT_FALSE(loader.runner.EvaluateExceptionZones(everywhere, {0, 0}));
    EXPECT_EQ(loader.host.destructs, 1);
    EXPECT_EQ(loader.runner.State().currentStep, 1);
}

TEST(ProgramRunner, EndlessLoadingIsCutShortAndLongChainsAreNot) {
    // Each returns, leaving an action that ends at once so that loading carries on next time.
    for (const char* program : {"goto0", "speed1,speed2", "goto1,speed3", "wait1,goto1"}) {
        Loader walking(ProgramActorKind::enemyRobot, program);
        // Starts at step 1, or at 0 in a program of one step. For "wait1,goto1" this matters: the
        // goto leads to itself and the wait is never reached, whereas a start at step 0 would
        // simply load the wait.
        walking.runner.State().currentStep =
            1 % static_cast<int>(walking.runner.State().moveProgramSteps.size());
        // That this call returns at all is part of what is tested.
        walking.runner.LoadNextProgramStep();
        const int action = walking.runner.State().currentAction;
        EXPECT_TRUE(action == game::EnemyRobotActions::gotoStep || action == game::EnemyRobotActions::speed)
            << program;
    }
    // A flying actor also marks the step ended, since it loads only then.
    for (const char* program : {"goto0", "goto1,goto0", "wait1,goto1"}) {
        Loader flying(ProgramActorKind::robotTracker, program);
        flying.runner.State().currentStep =
            1 % static_cast<int>(flying.runner.State().moveProgramSteps.size());
        flying.runner.LoadNextProgramStep();
        EXPECT_EQ(flying.runner.State().currentAction, game::RobotTrackerActions::gotoStep) << program;
        EXPECT_TRUE(flying.runner.State().finishedPreviousStep) << program;
    }

    // The forty speed steps take indices 0 to 39, goto42 is step 40, speed0 is step 41 and wait1
    // is step 42. The goto skips speed0, so the speed must still be 40 at the end. This shows that
    // the cut-off leaves a chain of 42 loads alone.
    std::string chain;
    for (int i = 1; i <= 40; ++i) chain += "speed" + std::to_string(i) + ",";
    Loader loader(ProgramActorKind::enemyRobot, chain + "goto42,speed0,wait1");
    loader.runner.LoadNextProgramStep();
    EXPECT_EQ(loader.runner.State().currentAction, game::EnemyRobotActions::wait);
    EXPECT_FLOAT_EQ(loader.runner.State().speed, 40);
}

TEST(ProgramRunner, StartSetsUpTheFirstStepByKind) {
    using Robot = game::EnemyRobotActions;
    using Dragonfly = game::RobotDragonflyActions;
    struct Case {
        ProgramActorKind kind;
        const char* program; // nullptr keeps the default
        bool spriteShown;
        int action;
        float actionTime;
        int currentStep;
        bool finishedPreviousStep;
    };
    // A shown enemyRobot takes over the first step's time, 2 for wait2 or 1.5 for a jump, but its
    // action stays none; a shown zarboAutoRobot gets the action too. Hidden ground actors wait 3
    // instead, with the counter already at 1. Flying actors load nothing at the start: the counter
    // stays at 0, and a shown one has its previous step marked as finished, while a hidden one
    // first waits 1.5.
    const Case cases[] = {
        {ProgramActorKind::enemyRobot, "wait2,move1:1:1", true, Robot::none, 2, 1, false},
        {ProgramActorKind::enemyRobot, "move5:0:1,wait1", true, Robot::none, 0, 1, false},
        {ProgramActorKind::enemyRobot, "jump5:0:1,wait1", true, Robot::none, 1.5f, 1, false},
        {ProgramActorKind::enemyRobot, nullptr, true, Robot::none, 10, 1, false},
        {ProgramActorKind::enemyRobot, "wait2,move1:1:1", false, Robot::wait, 3, 1, false},
        {ProgramActorKind::enemyScorpion, nullptr, false, game::EnemyScorpionActions::wait, 3, 1, false},
        {ProgramActorKind::zarboAutoRobot, "move5:0:1,wait1", true, game::ZarboAutoRobotActions::move, 0, 1,
         false},
        {ProgramActorKind::robotDragonfly, "wait2,move1:1:1", true, Dragonfly::none, 0, 0, true},
        {ProgramActorKind::robotDragonfly, "wait2,move1:1:1", false, Dragonfly::wait, 1.5f, 0, false},
    };
    for (const Case& c : cases) {
        CountingHost host;
        ProgramRunner runner(c.kind, host);
        // The text has to be in place before Start, which cuts it into steps.
        if (c.program) runner.State().moveProgram = c.program;
        runner.Start(c.spriteShown, {4, 2});
        const game::ProgramState& s = runner.State();
        SCOPED_TRACE(s.moveProgram + (c.spriteShown ? " shown" : " hidden"));
        EXPECT_EQ(s.currentAction, c.action);
        EXPECT_FLOAT_EQ(s.actionTime, c.actionTime);
        EXPECT_EQ(s.currentStep, c.currentStep);
        EXPECT_EQ(s.finishedPreviousStep, c.finishedPreviousStep);
        // Flying actors begin with the position given to Start as their destination.
        if (runner.Profile().flying) {
            EXPECT_EQ(s.stepDestination, Vec2(4, 2));
        }
    }
}

// The zone's range is compared with the counter, which already points past the running step. While
// step 2, the last of three, runs, the counter has wrapped to 0, so the range 0 to 0 matches then
// and not while step 0 runs.
TEST(ProgramRunner, ExceptionRangeZeroToZeroAppliesWhileTheLastStepRuns) {
    ExceptionZones zones;
    zones.exceptionZones = "-1:-1:1:1:0:0:1";
    zones.ProcessExceptionZones(false);
    Loader loader(ProgramActorKind::enemyRobot, "wait1,wait2,wait3");
    for (int loaded = 0; loaded < 3; ++loaded) {
        loader.runner.LoadNextProgramStep();
        const bool applies = loaded == 2;
        EXPECT_EQ(loader.runner.EvaluateExceptionZones(zones, {0, 0}), applies) << "while step " << loaded;
        EXPECT_EQ(loader.runner.State().currentStep, applies ? 1 : loaded + 1);
        // The zone has moved the counter to 1, so the next load takes wait2 and not wait1.
        if (applies) {
            loader.runner.LoadNextProgramStep();
            EXPECT_FLOAT_EQ(loader.runner.State().actionTime, 2);
        }
    }
    EXPECT_FALSE(loader.runner.EvaluateExceptionZones(zones, {2, 0}));
}

TEST(ProgramRunner, ExceptionTargetOutsideTheProgramGoesToStepZero) {
    for (const char* target : {"3", "-1", "x"}) {
        ExceptionZones zones;
        zones.exceptionZones = std::string("-1:-1:1:1:0:9:") + target;
        zones.ProcessExceptionZones(false);
        Loader loader(ProgramActorKind::robotDragonfly, "wait1,wait2,wait3");
        // Starts at 2, inside the range 0 to 9, so a counter of 0 afterwards can come only from
        // the zone. A stray target still counts as applied and returns true.
        loader.runner.State().currentStep = 2;
        EXPECT_TRUE(loader.runner.EvaluateExceptionZones(zones, {0, 0})) << target;
        EXPECT_EQ(loader.runner.State().currentStep, 0) << target;
    }
}

TEST(ProgramRunner, StepCounterMovesWrapAround) {
    Loader loader(ProgramActorKind::enemyRobot, "wait1,wait2,wait3");
    game::ProgramState& s = loader.runner.State();
    struct Case {
        int from;
        int back;
        int forward;
    };
    // A counter outside the program moves as if it stood at 0: with three steps, 7 goes back to 2
    // and forward to 1. Taking 7 modulo 3 would give 0 and 2 instead.
    for (const Case& c : {Case{0, 2, 1}, Case{1, 0, 2}, Case{2, 1, 0}, Case{7, 2, 1}}) {
        s.currentStep = c.from;
        loader.runner.StepCounterBack();
        EXPECT_EQ(s.currentStep, c.back) << c.from;
        s.currentStep = c.from;
        loader.runner.StepCounterForward();
        EXPECT_EQ(s.currentStep, c.forward) << c.from;
    }
}

TEST(ProgramRunner, FlyingCountdownMarksEndedSteps) {
    struct Case {
        const char* program;
        int endsAfter; // physics steps; 0: never
    };
    // A time unit is 50 countdown calls, so wait1 ends after about 50 and the empty step, which
    // idles for 10, after about 500. Fire ends at the first call. The countdown never ends move
    // and readytofire.
    for (const Case& c : {Case{"wait1", 50}, Case{"", 500}, Case{"fire30", 1}, Case{"move5:5:1", 0},
                          Case{"readytofire", 0}}) {
        Loader loader(ProgramActorKind::robotDragonfly, std::string(c.program) + ",wait1");
        loader.runner.LoadNextProgramStep();
        loader.runner.State().finishedPreviousStep = false;
        int steps = 0;
        // The limit lies above the longest expected countdown of 500, and it stops the loop for
        // steps that do not end this way.
        while (!loader.runner.State().finishedPreviousStep && steps < 600) {
            loader.runner.CountDownFlying();
            ++steps;
        }
        if (c.endsAfter == 0)
            EXPECT_FALSE(loader.runner.State().finishedPreviousStep) << c.program;
        else
            EXPECT_NEAR(steps, c.endsAfter, 1) << c.program;
    }
}
