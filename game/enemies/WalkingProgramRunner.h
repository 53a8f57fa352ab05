#pragma once
// Carries out the steps of a walking actor (the enemy robot, the scorpion family, the demonstration
// robot): moves steer toward their destination, waits and idle steps count down, fire steps fire and end,
// jump steps take off and land or fail. Within one physics step, every step that ends is followed at once
// by the next.

#include "engine/core/Vec2.h"
#include "game/enemies/ProgramRunner.h"
#include "game/enemies/WalkingProgramHost.h"

#include <functional>

namespace game {

class WalkingProgramRunner : public ProgramRunner {
public:
    // A jump step ends on landing only once its time is down to this.
    static constexpr float jumpLandingTime = 1.0f;

    WalkingProgramRunner(ProgramActorKind kind, WalkingProgramHost& host);

    // One physics step of the program: runStep carries out the step in progress (the actor's checks
    // around RunCurrentStep) and tells whether it ended; each ended step is followed by the next.
    void RunSteps(const std::function<bool()>& runStep);
    void RunSteps();
    // Carries out the step in progress for one physics step; true when it ended.
    bool RunCurrentStep();

    // Whether a move steers left toward a destination at offset, for a body rotated by rotation degrees
    // (any value; reduced to [0, 360) first). Steering left follows the surface the robot stands on.
    static bool SteersLeft(float rotation, engine::Vec2 offset);

private:
    bool RunMove();
    bool RunJump(bool steersRight);

    WalkingProgramHost& walker_;
};

} // namespace game
