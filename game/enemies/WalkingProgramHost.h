#pragma once
// The callbacks of a walking actor, whose steps the walking runner carries out: it steers, jumps and
// fires the actor.

#include "engine/core/Vec2.h"
#include "game/enemies/ProgramHost.h"

namespace game {

class WalkingProgramHost : public ProgramHost {
public:
    virtual engine::Vec2 BodyPosition() const = 0;
    // Degrees, as the body reports it; the runner reduces it to [0, 360).
    virtual float BodyRotation() const = 0;
    virtual bool OnGround() const = 0;
    virtual void pressingLeft() = 0;
    virtual void pressingRight() = 0;
    virtual void tryJump() = 0;
    // A "fire" step being carried out; it ends at once whatever the actor does.
    virtual void FireStep() {}
    // The scorpion family holds a move step, neither steering nor ending, while a shot is pending.
    virtual bool HoldMoveStep() const { return false; }
    // Asked after every steering call of a move step.
    virtual bool OscillationTripped() const { return false; }
};

} // namespace game
