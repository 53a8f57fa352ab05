/*
 * Keeps the step counter and the current action in state_ and moves them through the cut program.
 * Start cuts the text and must run before steps are loaded; after that Load reads the step at the
 * counter, sets the action with its data and leaves the counter on the step that follows. Zones
 * and the back and forward calls only move the counter, and a later load acts on it. Once
 * destroyed_ is set, loading and zones do nothing more.
 */
#include "game/enemies/ProgramRunner.h"

#include "game/enemies/ProgramStep.h"
#include "game/enemies/ProgramText.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {
// At 0.02 per physics step, 3 lasts about 150 steps and 1.5 about 75.
constexpr float hiddenWalkingStartWait = 3.0f;
constexpr float hiddenFlyingStartWait = 1.5f;
} // namespace

// The host is held by reference and has to outlive the runner.
ProgramRunner::ProgramRunner(ProgramActorKind kind, ProgramHost& host)
    : profile_(ProgramProfile::For(kind)), state_(kind), host_(host) {}

void ProgramRunner::Start(bool spriteShown, engine::Vec2 ownPosition) {
    // Loading reads the cut steps and not the text, so a later change to moveProgram has no effect
    // until it is cut again.
    state_.moveProgramSteps = ProgramText::Cut(state_.moveProgram, ',');
    state_.currentStep = 0;
    if (profile_.flying) {
        state_.stepDestination = ownPosition;
        // A shown actor may load step 0 at once. A hidden one gets this mark from CountDownFlying
        // when its wait runs out.
        state_.finishedPreviousStep = spriteShown;
        state_.currentAction = spriteShown ? profile_.noneAction : profile_.ActionOf(StepKind::wait);
        if (!spriteShown) state_.actionTime = hiddenFlyingStartWait;
        return;
    }
    LoadNextProgramStep();
    if (!profile_.pausesFirstStep) return;
    // Replaces only the action: the destination, time or speed that step 0 set remains, and the
    // counter has already moved on.
    state_.currentAction = spriteShown ? profile_.noneAction : profile_.ActionOf(StepKind::wait);
    if (!spriteShown) state_.actionTime = hiddenWalkingStartWait;
}

void ProgramRunner::LoadNextProgramStep() {
    int budget = LoadBudget();
    Load(budget);
}

// The budget is taken by reference so that one allowance can cover several loads in the same
// physics step.
void ProgramRunner::Load(int& budget) {
    while (!destroyed_) {
        if (budget <= 0) {
            // Without this mark a flying actor would not know to go on loading at the next physics
            // step.
            if (profile_.flying) state_.finishedPreviousStep = true;
            return;
        }
        --budget;
        // State() lets others write the counter, so it is brought into range before it is used as
        // an index.
        state_.currentStep = StepOrStart(state_.currentStep);
        const ProgramStep step = ProgramStep::Read(StepText(state_.currentStep), profile_);
        state_.currentAction = step.Action(profile_);
        const StepKind kind = step.Kind();
        switch (kind) {
        case StepKind::move:
        case StepKind::jump:
        case StepKind::jumpRight: {
            const std::vector<float> numbers = ProgramText::ReadDecimals(step.argument);
            state_.stepDestination = {numbers[0], numbers[1]};
            state_.stepDestinationAcceptableRadius = numbers[2];
            // A jump starts untried and with a time limit of its own; a move leaves actionTime as
            // it was.
            if (kind != StepKind::move) {
                state_.attemptedJump = false;
                state_.actionTime = jumpStepTime;
            }
            break;
        }
        case StepKind::fire:
            state_.fireAngle = ProgramText::ReadDecimal(step.argument);
            host_.FireStepLoaded();
            break;
        case StepKind::wait:
            state_.actionTime = ProgramText::ReadDecimal(step.argument);
            break;
        case StepKind::unrecognised:
            state_.actionTime = unrecognisedStepTime;
            break;
        case StepKind::speed:
            state_.speed = ProgramText::ReadDecimal(step.argument);
            break;
        case StepKind::readyToFire:
        case StepKind::destruct:
            break;
        case StepKind::gotoStep:
            // The target is loaded at once, without advancing past it.
            state_.currentStep = StepOrStart(ProgramText::ReadWhole(step.argument));
            continue;
        }
        // While a step runs, the counter thus already names the next one: with step 1 of three
        // running it is 2, with step 2 running it is 0.
        StepCounterForward();
        if (kind == StepKind::destruct) DestructByProgram();
        // Speed goes on to the next step in this same call, and a destruct ends the loop through
        // destroyed_.
        if (kind != StepKind::speed && kind != StepKind::destruct) return;
    }
}

int ProgramRunner::LoadBudget() const {
    // Three steps allow 20 reads. The added 8 leaves room for very short programs.
    return 4 * static_cast<int>(state_.moveProgramSteps.size()) + 8;
}

bool ProgramRunner::EvaluateExceptionZones(const ExceptionZones& zones, engine::Vec2 position) {
    if (destroyed_) return false;
    // The counter compared with an item's range is the step to be loaded next, not the one
    // running.
    const std::optional<std::size_t> item = zones.ApplyingItem(position, state_.currentStep);
    if (!item) return false;
    state_.currentStep = StepOrStart(zones.goToExceptionSteps[*item]);
    return true;
}

void ProgramRunner::CountDownFlying() {
    // An action that no verb selects gives an empty kind, which matches neither branch, so
    // finishedPreviousStep stays as it is.
    const std::optional<StepKind> kind = profile_.KindOfAction(state_.currentAction);
    if (kind == StepKind::wait || kind == StepKind::unrecognised) {
        if (CountDown()) state_.finishedPreviousStep = true;
    } else if (kind == StepKind::fire) {
        state_.finishedPreviousStep = true;
    }
}

void ProgramRunner::StepCounterBack() {
    // An out-of-range counter counts as 0 first, so 7 in a three-step program goes back to 2. With
    // no steps the last index is -1, which max turns into 0.
    const int step = StepOrStart(state_.currentStep);
    const int last = static_cast<int>(state_.moveProgramSteps.size()) - 1;
    state_.currentStep = step == 0 ? std::max(last, 0) : step - 1;
}

void ProgramRunner::StepCounterForward() {
    const int next = StepOrStart(state_.currentStep) + 1;
    state_.currentStep = next >= static_cast<int>(state_.moveProgramSteps.size()) ? 0 : next;
}

bool ProgramRunner::CountDown() {
    state_.actionTime -= countdownStep;
    return state_.actionTime <= 0.0f;
}

void ProgramRunner::DestructByProgram() {
    // Set before the call, so that a host calling back into the runner already finds it stopped.
    destroyed_ = true;
    host_.DestructByProgram();
}

int ProgramRunner::StepOrStart(int step) const {
    return step >= 0 && step < static_cast<int>(state_.moveProgramSteps.size()) ? step : 0;
}

std::string_view ProgramRunner::StepText(int step) const {
    // No steps only before the program is cut; that reads as one empty step.
    return state_.moveProgramSteps.empty() ? std::string_view{}
                                           : std::string_view{state_.moveProgramSteps[step]};
}

} // namespace game
