/*
 * Runs a walking actor's program for one physics step: the step in progress is carried out, and
 * for as long as steps end, the next is loaded and carried out in the same physics step.
 * RunCurrentStep picks the work from state_.currentAction, and its return value drives the loop:
 * false keeps the step for the next physics step, true has it replaced. The actor is reached only
 * through walker_, for its position, its ground contact and its steering.
 */
#include "game/enemies/WalkingProgramRunner.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace game {

WalkingProgramRunner::WalkingProgramRunner(ProgramActorKind kind, WalkingProgramHost& host)
    : ProgramRunner(kind, host), walker_(host) {}

// The budget bounds how many loads one physics step may make, so a cycle of steps that end at once
// cannot hold up the game.
void WalkingProgramRunner::RunSteps(const std::function<bool()>& runStep) {
    int budget = LoadBudget();
    while (!HasDestroyedItself() && runStep()) {
        Load(budget);
        // Out of budget: the step just loaded is carried out from the next physics step on.
        if (budget <= 0) return;
    }
}

void WalkingProgramRunner::RunSteps() {
    RunSteps([this] { return RunCurrentStep(); });
}

bool WalkingProgramRunner::RunCurrentStep() {
    // Tested here as well as in the loop, because an actor may call this directly from its own
    // runStep.
    if (HasDestroyedItself()) return false;
    const std::optional<StepKind> kind = profile_.KindOfAction(state_.currentAction);
    // Actions that no verb selects (the robot's pickup and putdown) do nothing.
    if (!kind) return false;
    switch (*kind) {
    case StepKind::move:
        return RunMove();
    case StepKind::jump:
        return RunJump(false);
    case StepKind::jumpRight:
        return RunJump(true);
    case StepKind::fire:
        walker_.FireStep();
        return true;
    case StepKind::wait:
    case StepKind::unrecognised:
        return CountDown();
    case StepKind::readyToFire:
    case StepKind::gotoStep:
    case StepKind::speed:
    case StepKind::destruct:
        // Standing only where a cycle of such steps ran out of budget: loading carries on.
        return true;
    }
    return false;
}

bool WalkingProgramRunner::SteersLeft(float rotation, engine::Vec2 offset) {
    float z = std::fmod(rotation, 360.0f);
    // fmod keeps the sign of its input, so -90 becomes 270 here.
    if (z < 0.0f) z += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which has to count as 0.
    if (z >= 360.0f) z -= 360.0f;
    // Each quarter turn has its own left: -x on a floor, -y near 90 degrees, +x on a ceiling, +y
    // near 270. The borders 45 and 315 count as floor, 135 as the quarter around 90, and 225 as
    // ceiling.
    if (z <= 45.0f || z >= 315.0f) return offset.x < 0.0f;
    if (z <= 135.0f) return offset.y < 0.0f;
    if (z <= 225.0f) return offset.x > 0.0f;
    return offset.y > 0.0f;
}

bool WalkingProgramRunner::RunMove() {
    if (walker_.HoldMoveStep()) return false;
    const engine::Vec2 offset = state_.stepDestination - walker_.BodyPosition();
    // The distance is a straight line, not the way along the surface. On arrival nothing is
    // pressed, so the next step decides the steering.
    if (offset.Length() < state_.stepDestinationAcceptableRadius) return true;
    if (SteersLeft(walker_.BodyRotation(), offset))
        walker_.pressingLeft();
    else
        walker_.pressingRight();
    if (walker_.OscillationTripped()) DestructByProgram();
    return false;
}

bool WalkingProgramRunner::RunJump(bool steersRight) {
    if (steersRight) walker_.pressingRight();
    if (!state_.attemptedJump) {
        // Nothing here counts the time down before the attempt, so actionTime keeps its starting
        // value and a jump step begun in the air waits for the ground.
        if (state_.actionTime == jumpStepTime && walker_.OnGround()) {
            walker_.tryJump();
            // Set even when the actor declines the jump; the step then runs out its time and is
            // retried.
            state_.attemptedJump = true;
        }
        return false;
    }
    // Counted before the landing test, and a landing is tested before the timeout, so arriving in
    // the very last physics step still succeeds.
    const bool timedOut = CountDown();
    const float distance = (state_.stepDestination - walker_.BodyPosition()).Length();
    const bool onGround = walker_.OnGround();
    if (state_.actionTime <= jumpLandingTime && onGround && distance < state_.stepDestinationAcceptableRadius)
        return true;
    if (!timedOut) return false;
    if (profile_.logsFailedJumps) {
        engine::Log::Write("QK", "Jump didn't reach destination");
        engine::Log::Write("QK", "offsetFromStepDestination.magnitude " + engine::Log::Num(distance));
        engine::Log::Write("QK", "stepDestinationAcceptableRadius " +
                                     engine::Log::Num(state_.stepDestinationAcceptableRadius));
        engine::Log::Write("QK", "onGround?  " + engine::Log::Bool(onGround));
    }
    // Back to the step before the jump, normally the move that brought the actor to its take-off point.
    state_.attemptedJump = false;
    // Returning true makes RunSteps load from this moved index at once. A jump near the start of
    // the program would give -1 for an index of 1, so it is held at 0.
    state_.currentStep = std::max(0, state_.currentStep - 2);
    return true;
}

} // namespace game
