/*
 * Flies a hovering robot through its move program and lets it fire bolts at the player robot. Each
 * physics step branches on the animation clip: "idle" flies the step in progress and looks for a
 * target, "firePosition" hovers and shoots. The two are joined by the "getReadyToFire" trigger,
 * set on sight or by a program step. The runner's ProgramState is shared throughout: flying marks
 * a step as finished, the loading calls move the program on, and the countdown comes last.
 */
#include "game/enemies/RobotDragonfly.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Layers.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/EnemyTypes.h"
#include "game/enemies/RobotDragonflyActions.h"
#include "game/level/PlayerControl.h"
#include "game/spawning/EnemyProjectile.h"

#include <cmath>

namespace game {

ZARBO_COMPONENT(RobotDragonfly);

namespace {

// The address of this one object also identifies the plain dragonfly: BeforeFirstFrame compares
// kind_ with it to see whether a kind's own values must follow.
const RobotDragonfly::DragonflyKind& Dragonfly() {
    static const RobotDragonfly::DragonflyKind kind{
        static_cast<int>(EnemyTypes::dragonfly),
        {{{5, 2.0f, 1.0f, 45.0f, 75.0f},
          {7, 1.0f, 0.8f, 45.0f, 75.0f},
          {9, 0.75f, 0.6f, 50.0f, 75.0f},
          {10, 0.5f, 0.4f, 50.0f, 75.0f}}},
        {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-3.2f, -3.7f, 0.0f}, {3.2f, -3.7f, 0.0f}, 5.0f, 0.75f, 20.0f},
        135.0f};
    return kind;
}

} // namespace

RobotDragonfly::RobotDragonfly() : RobotDragonfly(Dragonfly()) {}

// The base gets the dragonfly's values even for a bat or wasp; the kind's own are applied in
// BeforeFirstFrame. Only a reference is kept, so the kind must outlive the robot.
RobotDragonfly::RobotDragonfly(const DragonflyKind& kind)
    : FlyingRobot(ProgramActorKind::robotDragonfly, kind.enemyType, Dragonfly().values), kind_(kind) {}

void RobotDragonfly::Fields(engine::FieldVisitor& v) {
    FlyingRobot::Fields(v);
    v.Field("parentForProjectiles", parentForProjectiles);
    v.Field("bulletRotationOffset", bulletRotationOffset);
    v.Field("playerPlatformShootableLayers", playerPlatformShootableLayers);
    v.Field("timeWhenLastHit", timeWhenLastHit);
}

void RobotDragonfly::BeforeFirstFrame() {
    // The dragonfly's start-up, whatever the kind.
    StartFlying(Dragonfly().column);
    runner_.State().speed = Dragonfly().values.speed;
    recoilWhenHit = Dragonfly().values.recoilWhenHit;
    playerPlatformShootableLayers =
        static_cast<int>(engine::Layers::Mask({"Player", "Platforms", "Shootables"}));
    // Then the kind's own column and values.
    if (&kind_ == &Dragonfly()) return;
    // Must come after the start-up above, which would otherwise overwrite the kind's values with
    // the dragonfly's.
    ApplyDifficulty(kind_.column);
    ApplyKindValues(kind_.values);
    bulletRotationOffset = kind_.bulletRotationOffset;
}

// In clips other than the two below, no step is flown or loaded here, but the countdown still
// runs.
void RobotDragonfly::PhysicsStep() {
    if (!_body) return;
    // 1 and 2, and the hit clip of 3.
    const std::string& clip = BeginPhysicsStep();
    // 3. What the animation allows.
    if (clip == "idle")
        Idle();
    else if (clip == "firePosition")
        HoverAndFire();
    // 4. Waits and idle steps count down, fire steps end.
    runner_.CountDownFlying();
}

void RobotDragonfly::Idle() {
    // a. The player robot seen: go to the firing posture.
    CheckGun();
    // b. Fly.
    ProgramState& program = runner_.State();
    if (program.currentAction == RobotDragonflyActions::move) FlyMoveStep();
    // c. The next step.
    if (program.currentAction == RobotDragonflyActions::readytofire) {
        canBeDisabledWhenOutOfRange = false;
        SetTrigger("getReadyToFire");
        // Loaded at once, without waiting for an end mark, so one readytofire step sets the
        // trigger once.
        runner_.LoadNextProgramStep();
    } else {
        LoadWhenEnded();
    }
}

void RobotDragonfly::CheckGun() {
    // The cheaper sight test comes first, so the ray is cast only for a player robot already in
    // the cone.
    if (!PlayerInSights() || !SightClear()) return;
    canBeDisabledWhenOutOfRange = false;
    SetTrigger("getReadyToFire");
}

bool RobotDragonfly::SightClear() const {
    const engine::Vec2 muzzle = Position() + Muzzle();
    // The ray ends at the length of offsetFromPlayer, so a platform farther along the line does
    // not count as cover.
    return !GetWorld().System<engine::Physics2D>().Raycast(muzzle, offsetFromPlayer.Normalized(),
                                                           offsetFromPlayer.Length(),
                                                           static_cast<uint32_t>(platformLayer));
}

void RobotDragonfly::FlyMoveStep() {
    ProgramState& program = runner_.State();
    const float distance = toDestination_.Length();
    // The circle is swept over the whole remaining way, so a platform anywhere along it ends the
    // step now, not when the robot gets there.
    const bool blocked = static_cast<bool>(GetWorld().System<engine::Physics2D>().CircleCast(
        Position(), pathRadius, toDestination_.Normalized(), distance, static_cast<uint32_t>(platformLayer)));
    // A step can end during a stun, but the robot is not steered until the stun is over. The
    // comparison is strict: with a radius of 0.5, a distance of 0.4 ends the step and 0.5 does
    // not.
    if (blocked || distance < program.stepDestinationAcceptableRadius)
        program.finishedPreviousStep = true;
    else if (Now() > robotStunnedUntil)
        EaseVelocityTowardDestination();
    TurnWhileFlying();
}

void RobotDragonfly::TurnWhileFlying() {
    const float sinceHit = Now() - timeWhenLastHit;
    // A hit at time 10 makes the robot face the player robot from 11.5 to 16; before and after
    // that its facing follows its velocity.
    if (sinceHit < faceAfterHitFrom || sinceHit > faceAfterHitUntil) return TurnByVelocity();
    const float dx = PlayerDx();
    if (dx > faceAfterHitBeyond)
        FaceRight();
    else if (dx < -faceAfterHitBeyond)
        FaceLeft();
}

void RobotDragonfly::HoverAndFire() {
    // a. Hover toward the destination, stunned or not; a move does not end here.
    if (toDestination_.Length() < hoverStop)
        _body->SetVelocity({});
    else
        EaseVelocityTowardDestination();
    // b. Face the player robot.
    const float dx = PlayerDx();
    // Within 4 units to either side the facing is kept, so the robot does not flip back and forth
    // above the player robot.
    if (dx > faceWhileFiringBeyond)
        FaceRight();
    else if (dx < -faceWhileFiringBeyond)
        FaceLeft();
    // c. A fire step fires at its angle; otherwise the gun fires at the player robot when ready.
    if (runner_.State().currentAction == RobotDragonflyActions::fire || PlayerInSights()) Fire();
    // d. The next step.
    LoadWhenEnded();
}

void RobotDragonfly::Fire() {
    ProgramState& program = runner_.State();
    // Counted from now, not from the previous due time, so a long pause does not lead to a burst
    // of shots. It is set even when no bolt can be created.
    timeOfNextShot = Now() + firingInterval;
    // Outside a fire step the aimed angle overwrites the program's fireAngle, which the velocity
    // and rotation below both read.
    if (program.currentAction != RobotDragonflyActions::fire)
        program.fireAngle = engine::MathUtil::SignedAngle({0.0f, 1.0f}, offsetFromPlayer);
    const engine::Vec2 at = Position() + Muzzle();
    // The bolt takes the robot's own depth, since the muzzle is a 2D point.
    const engine::Vec3 position{at.x, at.y, GetTransform().Position().z};
    engine::SceneObject* bolt = engine::CreateInstance(
        Owner().GetScene(), bulletTemplate, parentForProjectiles.Get(), position, engine::Quat::Identity());
    if (!bolt) return;
    const float a = program.fireAngle * engine::kRadiansPerDegree;
    if (auto* body = bolt->Find<engine::Body2D>()) {
        body->SetPosition(at);
        // Angle 0 points straight up and positive angles turn left: 90 gives (-40, 0) and 180
        // gives (0, -40).
        body->SetVelocity(engine::Vec2{-std::sin(a), std::cos(a)} * boltSpeed);
    }
    if (auto* projectile = bolt->Find<EnemyProjectile>())
        projectile->playerBody = _player ? _player->Find<engine::Body2D>() : nullptr;
    if (firing) firing->Play();
    // The offset is the angle at which the unturned image already fits. With 135, a shot at 135,
    // down to the left, turns by 0; facing right, the mirrored image fits a shot at -135, which
    // also turns by 0.
    if (FacesLeft()) {
        bolt->GetTransform().RotateAround(program.fireAngle - bulletRotationOffset);
    } else {
        if (auto* sprite = bolt->Find<engine::SpriteRenderer>()) sprite->SetFlipX(true);
        bolt->GetTransform().RotateAround(bulletRotationOffset + program.fireAngle);
    }
}

void RobotDragonfly::OnContactBegin(const engine::Contact& contact) {
    const engine::SceneObject& other = *contact.otherObject;
    // An obstacle only makes the robot back off; touching the player robot starts the same facing
    // window as a wound.
    if (IsObstacle(other))
        BackOff(contact.normal);
    else if (other.Find<PlayerControl>())
        timeWhenLastHit = Now();
}

void RobotDragonfly::Wounded() {
    timeWhenLastHit = Now();
}

} // namespace game
