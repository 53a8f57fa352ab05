// How the two programmed platforms read their program texts: each verb's action and step time, the
// steps they do not know, numbers that do not read, and the order of loading.

#include "game/mechanisms/PlatformProgram.h"
#include "game/mechanisms/RotatePlatform.h"
#include "game/mechanisms/RotatePlatformActions.h"
#include "game/mechanisms/SmoothMovePlatform.h"
#include "game/mechanisms/SmoothMovePlatformActions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace game;

namespace {

// One program step as text and what reading it must give: the action, the time in seconds, and,
// where the case lists them, the numbers behind the verb.
struct Case {
    const char* step;
    int action;
    float time;
    // Left empty, it means the numbers go unchecked, not that there are none. The cases that leave
    // it out pin only the action and the time.
    std::vector<float> numbers = {};
};

// Reads each step on its own against the given verb table, with no program object or loading
// involved. The checks don't stop at a failure, so one run shows every case that reads wrongly,
// named by its step text.
void Expect(const PlatformVerbs& verbs, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const PlatformProgram::Step step = PlatformProgram::Read(c.step, verbs);
        EXPECT_EQ(step.action, c.action);
        EXPECT_FLOAT_EQ(step.time, c.time);
        if (!c.numbers.empty()) {
            EXPECT_EQ(step.numbers, c.numbers);
        }
    }
}

TEST(PlatformProgram, RotatePlatformVerbsAndTheirStepTimes) {
    using A = RotatePlatformActions;
    // The verb has to open the step: "anticlockwise3" also contains "clockwise" but must not be
    // taken for it, and a leading space or a capital makes the step unknown. What is left after
    // the verb is read as one number, so "5:3" counts as 0 while the spaces in "wait 4 " do no
    // harm. Steps without a number have fixed times, 1 s for switchoff and 1000 s for the
    // accelerating ones, and an unknown step lasts 10 s.
    Expect(RotatePlatform::Verbs(), {
                                        {"up5", A::up, 5.0f},
                                        {"down2.5", A::down, 2.5f},
                                        {"left1", A::left, 1.0f},
                                        {"right0", A::right, 0.0f},
                                        {"clockwise18", A::clockwise, 18.0f},
                                        {"anticlockwise3", A::anticlockwise, 3.0f},
                                        {"wait 4 ", A::wait, 4.0f},
                                        {"fastup2", A::fastup, 2.0f},
                                        {"switchoff", A::switchoff, 1.0f},
                                        {"accelerateclockwise", A::accelerateclockwise, 1000.0f},
                                        {"accelerateanticlockwise", A::accelerateanticlockwise, 1000.0f},
                                        // Every occurrence of the verb goes from the argument.
                                        {"up2up", A::up, 2.0f},
                                        {"upx", A::up, 0.0f},
                                        {"up5:3", A::up, 0.0f},
                                        {"move1:2:3", A::none, 10.0f},
                                        {" up5", A::none, 10.0f},
                                        {"Up5", A::none, 10.0f},
                                        {"", A::none, 10.0f},
                                    });
}

TEST(PlatformProgram, SmoothMovePlatformVerbsReadTheirNumbersAndNeedAllOfThem) {
    using A = SmoothMovePlatformActions;
    // The last number a verb needs is its time: the third for move, the second for rotate. In
    // "move10:x:3:9" the x counts as 0 and keeps its place, so the time is still 3, and the
    // surplus 9 is dropped.
    Expect(SmoothMovePlatform::Verbs(), {
                                            {"move10:4:3", A::move, 3.0f, {10.0f, 4.0f, 3.0f}},
                                            {"move10:x:3:9", A::move, 3.0f, {10.0f, 0.0f, 3.0f}},
                                            {"rotate90:2", A::rotate, 2.0f, {90.0f, 2.0f}},
                                            {"wait1.5", A::wait, 1.5f},
                                            {"fastup1", A::fastup, 1.0f},
                                            {"switchoff", A::switchoff, 1.0f},
                                            {"accelerateclockwise", A::accelerateclockwise, 1000.0f},
                                            {"accelerateanticlockwise", A::accelerateanticlockwise, 1000.0f},
                                            // Too few numbers: held still like an unknown step.
                                            {"move10:4", A::none, 10.0f},
                                            {"rotate90", A::none, 10.0f},
                                            {"up5", A::none, 10.0f},
                                            {"clockwise5", A::none, 10.0f},
                                        });
}

TEST(PlatformProgram, StepsLoadInOrderAndTheProgramRepeats) {
    PlatformProgram program(RotatePlatform::Verbs());
    // The text must be set before Start, which splits it into steps.
    program.moveProgram = "up1,,wait2";
    program.Start();
    // The gap between the two commas stays a step of its own. The loop below relies on there being
    // three steps, so a wrong count ends the test here.
    ASSERT_EQ(program.moveProgramSteps.size(), 3u);
    std::vector<int> actions;
    std::vector<int> counters;
    for (int i = 0; i < 4; ++i) {
        actions.push_back(program.LoadNextProgramStep().action);
        counters.push_back(program.currentStep);
    }
    using A = RotatePlatformActions;
    EXPECT_EQ(actions, (std::vector<int>{A::up, A::none, A::wait, A::up}));
    // After a load, currentStep already names the step to load next, not the one being carried
    // out. It goes to 0 as soon as the third step is loaded, and the fourth load takes "up1"
    // again.
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(program.currentAction, A::up);
    EXPECT_FLOAT_EQ(program.timeLeftOnThisStep, 1.0f);
}

// Times that are no multiple of the 0.02 s step round up: 0.05 s is 2.5 steps and takes 3. Since
// 0.02 has no exact float value, 250 subtractions from 5 need not end on exactly zero, yet the
// count must still be 250, not 251.
TEST(PlatformProgram, AStepActsOnAWholeNumberOfPhysicsSteps) {
    struct Timing {
        float time;
        int physicsSteps;
    };
    for (const Timing t : {Timing{5.0f, 250}, Timing{3.0f, 150}, Timing{0.0f, 1}, Timing{0.01f, 1},
                           Timing{0.05f, 3}, Timing{-2.0f, 1}}) {
        SCOPED_TRACE(t.time);
        PlatformProgram program(RotatePlatform::Verbs());
        // Set directly, without Start or a load, so that the countdown alone is measured.
        program.timeLeftOnThisStep = t.time;
        int steps = 0;
        // Time is counted down before the end is tested, so a step of zero or negative time still
        // acts for one physics step.
        do {
            program.CountDown(0.02f);
            ++steps;
        } while (!program.StepOver());
        EXPECT_EQ(steps, t.physicsSteps);
    }
}

// Whole messages are compared, so rewording one, or changing the verbs they list or their order,
// means changing this test too.
TEST(PlatformProgram, CheckerReportsEachStepThatDoesNotReadAsWritten) {
    const auto describe = [](std::string_view program, const PlatformVerbs& verbs) {
        std::vector<std::string> out;
        for (const ProgramProblem& p : PlatformProgram::Check(program, verbs)) out.push_back(p.Describe());
        return out;
    };
    // Steps are numbered from 0 and the good ones count as well: "up5" is step 0 and goes
    // unreported, which makes "wiat2" step 1.
    EXPECT_EQ(describe("up5,wiat2,up5x, down1,switchoff2,accelerateclockwise", RotatePlatform::Verbs()),
              (std::vector<std::string>{
                  "step 1 \"wiat2\": not a verb of this platform (up, down, left, right, clockwise, "
                  "anticlockwise, wait, fastup, switchoff, accelerateclockwise, accelerateanticlockwise); "
                  "the platform holds still for 10 s",
                  "step 2 \"up5x\": \"5x\" does not read as a number; it counts as 0",
                  "step 3 \" down1\": begins with white space, which is not trimmed; the platform holds "
                  "still for 10 s",
                  "step 4 \"switchoff2\": \"switchoff\" takes no number; \"2\" is ignored",
              }));
    // Too few numbers cost the whole step, while one that does not read only becomes 0 and leaves
    // the turn in place. The third step is complete and so is missing from the list, but it still
    // counts, which makes "up5" step 3.
    EXPECT_EQ(describe("move1:2,rotate9x:2,move1:2:3,up5", SmoothMovePlatform::Verbs()),
              (std::vector<std::string>{
                  "step 0 \"move1:2\": \"move\" needs three numbers x:y:t; the platform holds still for 10 s",
                  "step 1 \"rotate9x:2\": a \"9x\" does not read as a number; it counts as 0",
                  "step 3 \"up5\": not a verb of this platform (move, rotate, wait, fastup, switchoff, "
                  "accelerateclockwise, accelerateanticlockwise); the platform holds still for 10 s",
              }));
    // Each platform's default stands for a program nobody set.
    EXPECT_TRUE(describe("up5,down5", SmoothMovePlatform::Verbs()).empty());
    EXPECT_TRUE(describe("", RotatePlatform::Verbs()).empty());
}

} // namespace
