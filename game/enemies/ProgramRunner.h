#pragma once
// The step machinery every program-driven actor shares: cutting the program, loading steps (goto,
// speed, destruct, wrap-around), moving the step counter, exception-zone jumps and the countdown of
// flying actors. Walking actors carry out their steps through WalkingProgramRunner.
//
// Steps that end at once are loaded one after another within a physics step. A program that never
// reaches a step that lasts (a goto to itself, a cycle of goto and speed steps, fire steps alone) would
// do so without end, so loading is bounded per call; the rest carries on at the next physics step.

#include "engine/core/Vec2.h"
#include "game/enemies/ExceptionZones.h"
#include "game/enemies/ProgramHost.h"
#include "game/enemies/ProgramProfile.h"
#include "game/enemies/ProgramState.h"

#include <string_view>

namespace game {

class ProgramRunner {
public:
    // Program times count down by this much per physics step, so they are seconds at 50 steps a second.
    static constexpr float countdownStep = 0.02f;
    static constexpr float unrecognisedStepTime = 10.0f;
    static constexpr float jumpStepTime = 1.5f;

    ProgramRunner(ProgramActorKind kind, ProgramHost& host);
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    ProgramState& State() { return state_; }
    const ProgramState& State() const { return state_; }
    const ProgramProfile& Profile() const { return profile_; }

    // Cuts the program and sets up its beginning as the actor's kind does when it starts. Walking
    // enemies load step 0 and then idle instead of carrying it out (for the time it set, or 3 when the
    // sprite is hidden); flying actors load nothing yet and hover at ownPosition (step 0 comes at the
    // first chance, or after 1.5 when hidden); the demonstration robot carries out step 0 as loaded.
    void Start(bool spriteShown, engine::Vec2 ownPosition);
    // Loads step currentStep and advances the counter, carrying on through goto, speed and destruct.
    void LoadNextProgramStep();
    // When an item applies to the position and the step counter, the counter goes to the item's target
    // (step 0 when that is not a step of the program) and the caller loads it.
    bool EvaluateExceptionZones(const ExceptionZones& zones, engine::Vec2 position);
    // Flying actors, every physics step: wait and idle steps count down, fire steps end at once; an
    // ended step is marked in finishedPreviousStep.
    void CountDownFlying();

    // Back one step, from 0 to the last (an interrupted step loads again).
    void StepCounterBack();
    // On one step, from the last to 0.
    void StepCounterForward();

    bool HasDestroyedItself() const { return destroyed_; }

protected:
    // Loads as LoadNextProgramStep does, spending one of budget per step read. When the budget runs out
    // first, currentStep stands where loading stopped and the action left is one that ends at once.
    void Load(int& budget);
    // Far more than a program that reaches a lasting step loads in one physics step (each of its steps
    // once, and again after a failed jump or an interrupting shot).
    int LoadBudget() const;
    // Takes one countdown step off actionTime; true when the time has run out.
    bool CountDown();
    void DestructByProgram();

    const ProgramProfile& profile_;
    ProgramState state_;

private:
    int StepOrStart(int step) const;
    std::string_view StepText(int step) const;

    ProgramHost& host_;
    bool destroyed_ = false;
};

} // namespace game
