#pragma once
// A robot of the player robot's build that drives itself by a move program, for scenes in which the robot
// moves on its own: it rolls to points, waits, jumps (and jumps to the right, steering right from the
// step's start), clings to metal with magnetic boots, plays the robot's rolling, jumping and landing
// animation and sounds, and keeps itself off walls and ceilings in flight. It has no weapon, takes no
// hits, has no exception zones and keeps no statistics. A jump that misses its destination is logged and
// tried again from the step before it.
//
// Its motion is the enemy robot's under the player robot's gravity scale 9.81, with speedy boots and no
// oscillation guard; standing still on the ground it coasts instead of stopping.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "game/enemies/WalkingEnemyMotion.h"
#include "game/enemies/WalkingProgramHost.h"
#include "game/enemies/WalkingProgramRunner.h"

namespace engine {
class AnimationController;
class Body2D;
class SoundSource;
class SpriteRenderer;
} // namespace engine

namespace game {

class ZarboAutoRobot final : public engine::Component, public WalkingProgramHost {
public:
    static constexpr float gScale = 9.81f;
    static constexpr float magneticForce = 1000.0f;
    static constexpr float orientationLookAhead = WalkingEnemyMotion::orientationLookAhead;
    static constexpr float speedyBootsFactor = 1.5f;

    ZarboAutoRobot();

    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void tryJump() override;
    void pressingLeft() override;
    void pressingRight() override;

    const ProgramState& Program() const { return runner_.State(); }
    ProgramState& Program() { return runner_.State(); }
    const WalkingEnemyMotion& Motion() const { return motion_; }

    // Scene data.
    bool gotMagneticBoots = false;
    bool gotSpeedyBoots = false;
    engine::Vec2 com;
    engine::Ref<engine::SoundSource> landOnMetal;
    engine::Ref<engine::SoundSource> zarboMoving;
    engine::Ref<engine::SoundSource> zarboJumps;

    // Set by the code.
    float robotStunnedUntil = 0.0f;
    engine::Ref<engine::Body2D> _body;
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::AnimationController> zarboAnimation;

private:
    // The walking runner's view of the robot.
    engine::Vec2 BodyPosition() const override;
    float BodyRotation() const override;
    bool OnGround() const override { return motion_.onGround; }

    float Now() const;
    bool Stunned() const { return Now() < robotStunnedUntil; }

    void UpdatePosition();
    void ProbeGround();
    void ReadSteering();
    void ShowRolling();
    void KeepClear();
    void PrepareLanding(const WalkingEnemyMotion::Build& build);
    WalkingEnemyMotion::Build Build() const;

    void Play(const engine::Ref<engine::SoundSource>& sound) const;
    void Stop(const engine::Ref<engine::SoundSource>& sound) const;

    WalkingProgramRunner runner_;
    WalkingEnemyMotion motion_;
};

} // namespace game
