#pragma once
// A platform that glides to given world points and orientations with smooth starts and stops, by a
// program typed on it ("move10:4:3,rotate90:2"), and has the spinning wheel's steps too: at full speed
// it throws the robot off with the wheel's speed and sets its riders down.

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "game/mechanisms/ProgrammedPlatform.h"

namespace game {

class SmoothMovePlatform final : public ProgrammedPlatform {
public:
    static const PlatformVerbs& Verbs();
    // Of the time left of a move or rotate step, the smoothing time.
    static constexpr float smoothTimeShare = 0.6f;

    SmoothMovePlatform() : ProgrammedPlatform(Verbs()) {}

    void PhysicsStep() override;
    void Fields(engine::FieldVisitor& v) override;

    // The platform carries no riders.
    bool dontMoveWithPlatform = false;
    engine::Vec2 stepDestination;
    // Degrees about x, y and the depth axis.
    engine::Vec3 targetOrientation;
    // The smoothing's velocity, shared by moves and turns and kept from step to step.
    engine::Vec3 currentVelocity;

private:
    void LoadNextProgramStep();
    void Move();
    void Rotate();
    void Fling(bool clockwise) override;
    bool CarriesRiders() const override { return !dontMoveWithPlatform; }
    float SmoothTime() const;

    // A rotate step's angles as last set: read back only when the step is loaded, since the angles a
    // turned platform reports may stand a whole turn away about x or y.
    engine::Vec3 rotateAngles_;
};

} // namespace game
