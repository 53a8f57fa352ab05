#pragma once
// The program of a programmed platform, in the shape every program text shares (ProgramText): steps cut
// at ",", the first verb of the platform's list that a step begins with, the argument with the verb
// taken out and its numbers separated by ":". A step lasts the time that its last number gives, or the
// verb's own time when it reads no number; a step that begins with none of the verbs, or lacks numbers
// its verb needs, holds the platform still for 10 s. Steps run in order and the program repeats.

#include "game/enemies/ProgramProblem.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct PlatformVerb {
    std::string_view word;
    int action;
    // The numbers of the argument, "x:y:t" for a move; 0 for a verb that reads none.
    std::size_t numbers;
    // The step time of a verb that reads no number.
    float time = 0.0f;
    // What the numbers are called in messages, ":"-separated ("x:y:t").
    std::string_view names = "t";
};

// A kind of platform: its verbs in test order, what an unrecognised step does, and the actions of its
// spinning-wheel steps.
struct PlatformVerbs {
    std::span<const PlatformVerb> verbs;
    int noneAction;
    std::string_view defaultProgram;
    int accelerateClockwise;
    int accelerateAnticlockwise;
    // The numbers are whole numbers (seconds): a fraction does not read, and counts as 0.
    bool wholeNumbers = false;
};

class PlatformProgram {
public:
    static constexpr float unrecognisedStepTime = 10.0f;
    // A switchoff step takes effect on the physics step that loads it.
    static constexpr float switchOffStepTime = 1.0f;
    // A spinning step lasts until the robot leaves, in practice.
    static constexpr float spinningStepTime = 1000.0f;

    // One step as the platform reads it.
    struct Step {
        const PlatformVerb* verb = nullptr; // null for an unrecognised step
        std::vector<float> numbers;         // as many as the verb reads
        int action = 0;
        float time = unrecognisedStepTime;
    };

    explicit PlatformProgram(const PlatformVerbs& verbs)
        : moveProgram(verbs.defaultProgram), currentAction(verbs.noneAction), verbs_(verbs) {}

    static Step Read(std::string_view text, const PlatformVerbs& verbs);
    // What zarbo-lint reports of a program text; the platform's default program is not a problem.
    static std::vector<ProgramProblem> Check(std::string_view program, const PlatformVerbs& verbs);

    // Cuts the program once, before the first frame.
    void Start();
    // Loads step currentStep (its action and time) and moves the counter on, to 0 after the last step.
    Step LoadNextProgramStep();
    // The program starts over at step 0 on the next running physics step.
    void Restart();
    // Subtracts a physics step's duration from the time left of the step. A time of a whole number of
    // physics steps runs out on the last of them: a step acts on ceil(t / duration) physics steps, at
    // least one.
    void CountDown(float stepDuration);
    bool StepOver() const { return timeLeftOnThisStep <= 0.0f; }
    const PlatformVerbs& Verbs() const { return verbs_; }

    template <class V> void Fields(V& v) {
        v.Field("moveProgram", moveProgram);
        v.Field("moveProgramSteps", moveProgramSteps);
        v.Field("currentStep", currentStep);
        v.Field("currentAction", currentAction);
        v.Field("timeLeftOnThisStep", timeLeftOnThisStep);
    }

    std::string moveProgram;
    std::vector<std::string> moveProgramSteps;
    // The index of the step that will be loaded next.
    int currentStep = 0;
    int currentAction;
    // Starts at 0, so step 0 is loaded on the first running physics step.
    float timeLeftOnThisStep = 0.0f;

private:
    const PlatformVerbs& verbs_;
};

} // namespace game
