#pragma once
// What a program step does to the actor physically: the step machinery calls back into the actor.

namespace game {

class ProgramHost {
public:
    virtual ~ProgramHost() = default;

    // A "destruct" step, or the oscillation guard: health to 0 and the actor's own self-destruction,
    // without a kill. Called at most once; the program runs no further steps afterwards. Actors without
    // a destruct verb or guard never get this call.
    virtual void DestructByProgram() {}
    // A "fire" step was loaded and fireAngle set (the scorpion family marks its next shot programmed).
    virtual void FireStepLoaded() {}
};

} // namespace game
