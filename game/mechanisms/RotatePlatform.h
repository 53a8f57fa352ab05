#pragma once
// A platform that slides at a constant speed along the four world directions, turns at a constant rate,
// and can run as a spinning wheel that speeds up while the robot rides it and flings the robot off at
// full speed, by a program typed on it ("up5,down5" slides up 10 units over 5 s and back). While the
// wheel spins with the robot aboard, the camera follows the wheel.

#include "game/mechanisms/ProgrammedPlatform.h"

namespace game {

class RotatePlatform final : public ProgrammedPlatform {
public:
    static const PlatformVerbs& Verbs();

    RotatePlatform() : ProgrammedPlatform(Verbs()) {}

    void PhysicsStep() override;
    void Fields(engine::FieldVisitor& v) override;

    // Turning rate of the turning steps, degrees per second.
    float rotationSpeed = 10.0f;
    // Sliding speed, world units per second.
    float moveSpeed = 2.0f;

private:
    void LoadNextProgramStep();
    void Slide(engine::Vec2 direction);
    void Turn(float degrees);
    void Fling(bool clockwise) override;
    void RobotAboard(PlayerControl& robot) override;
    void RobotLeft(PlayerControl& robot) override;

    // pingOff sounds once a fling, though the fling repeats until the robot has left.
    bool flung_ = false;
};

} // namespace game
