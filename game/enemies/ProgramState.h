#pragma once
// The program fields of a program-driven actor, under the names the scene data and watches use. Which
// optional fields an actor has follows from its profile: a fire angle only with a fire verb, the jump
// flag only with a jump verb, the step-end mark only on flying actors.

#include "engine/core/Vec2.h"
#include "game/enemies/ProgramProfile.h"

#include <string>
#include <vector>

namespace game {

struct ProgramState {
    explicit ProgramState(ProgramActorKind actorKind)
        : kind(actorKind), moveProgram(ProgramProfile::For(actorKind).defaultMoveProgram),
          currentAction(ProgramProfile::For(actorKind).noneAction),
          speed(ProgramProfile::For(actorKind).defaultSpeed) {}

    const ProgramActorKind kind;
    // Read once when the actor starts; later changes wait for the actor to be recreated.
    std::string moveProgram;
    std::vector<std::string> moveProgramSteps;
    // The index of the step that will be loaded next, not of the step being carried out.
    int currentStep = 0;
    int currentAction;
    engine::Vec2 stepDestination;
    float stepDestinationAcceptableRadius = 0.0f;
    float actionTime = 0.0f;
    float fireAngle = 0.0f;
    float speed;
    bool attemptedJump = false;
    bool finishedPreviousStep = false;

    template <class V> void Fields(V& v) {
        const ProgramProfile& profile = ProgramProfile::For(kind);
        v.Field("moveProgram", moveProgram);
        v.Field("moveProgramSteps", moveProgramSteps);
        v.Field("currentStep", currentStep);
        v.Field("currentAction", currentAction);
        v.Field("stepDestination", stepDestination);
        v.Field("stepDestinationAcceptableRadius", stepDestinationAcceptableRadius);
        v.Field("actionTime", actionTime);
        if (profile.Has(StepKind::fire)) v.Field("fireAngle", fireAngle);
        v.Field("speed", speed);
        if (profile.Has(StepKind::jump)) v.Field("attemptedJump", attemptedJump);
        if (profile.flying) v.Field("finishedPreviousStep", finishedPreviousStep);
    }
};

} // namespace game
