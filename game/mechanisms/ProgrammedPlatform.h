#pragma once
// What the rotate and smooth-move platforms share: a program that runs only while the SwitchableObject
// on their own object is on, the spinning wheel that speeds up while the robot rides it and flings it
// off at full speed, and the riders they carry.
//
// Riders (see Riders) are the robot and the scorpion family while they overlap the platform's trigger
// area. A rider is set down when it leaves the area, and every rider is set down when the platform is
// switched off as an object (deactivated) or destroyed, so that nothing is hidden or destroyed with it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "game/mechanisms/PlatformProgram.h"

namespace engine {
class Body2D;
class SoundSource;
} // namespace engine

namespace game {

class PlayerControl;
class SwitchableObject;

class ProgrammedPlatform : public engine::Component {
public:
    // The wheel's constants: they do not follow the physics step's duration.
    static constexpr float wheelStep = 0.02f;
    static constexpr float maxAngularVelocity = 1000.0f;
    // Without the robot the wheel slows this many times faster than it speeds up with it.
    static constexpr float slowDownFactor = 20.0f;
    // The circumference of a circle 3.75 from the axis: the release speed is that of a point on it.
    static constexpr float releaseCircumference = 23.565f;

    void BeforeFirstFrame() override;
    // Each physics step in which a rider overlaps the area, the first included.
    void OnTriggerBegin(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerEnd(engine::Collider& other) override;
    void OnDisabled() override;
    void Fields(engine::FieldVisitor& v) override;

    // What a rider leaving a wheel that spins at angularVelocity gets added to its velocity: the speed of
    // a point 3.75 from the axis, along the rider's own horizontal (riderRotation, degrees).
    static engine::Vec2 ReleaseVelocity(float angularVelocity, bool clockwise, float riderRotation);

    const PlatformProgram& Program() const { return program_; }
    PlatformProgram& Program() { return program_; }

    // Scene data: the motion sound, the sound of each full turn while spinning up, the fling's sound.
    engine::Ref<engine::SoundSource> moving;
    engine::Ref<engine::SoundSource> accelerating;
    engine::Ref<engine::SoundSource> pingOff;
    // Accumulated turn of the turning and spinning steps, degrees.
    float angle = 0.0f;
    // The platform's own angle about the depth axis before the first frame.
    float startRotation = 0.0f;
    bool playerInContact = false;
    float angularVelocity = 0.0f;
    float angularAcceleration = 50.0f;

protected:
    explicit ProgrammedPlatform(const PlatformVerbs& verbs) : program_(verbs) {}

    // Whether the flag on the platform's own object is on; a platform without one never runs.
    bool SwitchedOn() const;
    // A switchoff step: the flag goes off and the program starts over at step 0 when it comes on again.
    void SwitchOffByProgram();
    float StepDuration() const;
    void PlayMoving();
    void StopMoving();
    // One physics step of a spinning step; Fling is called when the wheel reaches full speed with the
    // robot aboard.
    void SpinWheel(bool clockwise);
    virtual void Fling(bool clockwise) = 0;
    // Whether the step in progress spins the wheel, and which way.
    bool Spinning() const;
    bool SpinsClockwise() const;
    virtual bool CarriesRiders() const { return true; }
    // The robot came aboard (or is still aboard) and left, for the rotate platform's camera.
    virtual void RobotAboard(PlayerControl& /*robot*/) {}
    virtual void RobotLeft(PlayerControl& /*robot*/) {}
    // The robot that rides the platform now, if any.
    PlayerControl* Robot() const { return robot_.Get(); }
    // Detaches every rider, each keeping its own size; no release velocity.
    void SetDownRiders();

    PlatformProgram program_;

private:
    void CarryRobot(PlayerControl& robot);
    // A rider leaving (the robot also when the platform goes): off the platform, and off a spinning
    // wheel with its speed.
    void RobotLeaves(PlayerControl& robot);
    void ScorpionLeaves(engine::SceneObject& scorpion);
    void LeaveSpinningWheel(engine::Body2D& body, bool carried, float rotation);

    engine::Ref<SwitchableObject> switchable_;
    engine::Ref<PlayerControl> robot_;
};

} // namespace game
