/*
 * Flies a bolt until it fades out or strikes something other than a mirror. The setup finds the
 * sprite and body and starts the fade, which destroys the bolt unless End stops it first. Bounces
 * are worked out from previousVelocity, recorded at the first frame, at each bounce and in later
 * frames at full speed, and not from the body's velocity at the contact. Derived bolts share the
 * setup, the damage and the ending.
 */
#include "game/spawning/EnemyProjectile.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Utilities.h"
#include "game/level/Explosion.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShootableItem.h"

namespace game {

ZARBO_COMPONENT(EnemyProjectile);

namespace {
constexpr float kExplosionDepth = -3.0f;
constexpr float kRobotPush = 1000.0f;
constexpr float kShootableHit = 25.0f;
// A bounced bolt is moved this far off the mirror so that it does not touch it again at once.
constexpr float kBounceClearance = 1.0f / 6.0f;
// The flight direction that counts as angle zero when a bounce turns the bolt.
const engine::Vec2 kBoltAxis{-1.0f, 0.0f};
} // namespace

void EnemyProjectile::Fields(engine::FieldVisitor& v) {
    v.Field("thisBulletBody", thisBulletBody);
    v.Field("explosionTemplate", explosionTemplate);
    v.Field("playerBody", playerBody);
    v.Field("laserBoltImpactOnNothingInteresting", laserBoltImpactOnNothingInteresting);
    v.Field("projectileColor", projectileColor);
    v.Field("sprRenderer", sprRenderer);
    v.Field("previousVelocity", previousVelocity);
    v.Field("isReflected", isReflected);
}

void EnemyProjectile::BeforeFirstFrame() {
    TakeSpriteAndBody();
    // The launch velocity must be set by now: FrameStep does not track a bolt that has not
    // bounced, so the first bounce reflects this value.
    if (thisBulletBody) previousVelocity = thisBulletBody->Velocity();
}

void EnemyProjectile::TakeSpriteAndBody() {
    sprRenderer = Find<engine::SpriteRenderer>();
    if (sprRenderer) projectileColor = sprRenderer->GetColor();
    // Started after the colour is read, because the fade takes its step from that colour's alpha.
    fadeSequence = StartSequence(FadeOutProjectile());
    thisBulletBody = Find<engine::Body2D>();
    if (!thisBulletBody)
        engine::Log::Write("QK", std::string(TypeName()) + " on " + Owner().Path() +
                                     " has no Body2D: it cannot fly");
}

engine::Sequence EnemyProjectile::FadeOutProjectile() {
    // From alpha 1 the step is 0.2, giving 0.8, 0.6, 0.4, 0.2 and 0. A fainter bolt takes smaller
    // steps and just as long.
    const float step = projectileColor.a / fadeSteps;
    for (int i = 0; i < fadeSteps; ++i) {
        co_await engine::WaitSeconds{fadeStepSeconds};
        projectileColor.a -= step;
        if (sprRenderer) sprRenderer->SetColor(projectileColor);
    }
    GetWorld().Destroy(&Owner());
}

void EnemyProjectile::FrameStep() {
    if (isReflected && thisBulletBody) HoldSpeedAfterBounce();
}

// Contacts after a bounce may slow or turn the bolt; it flies on at full speed where it now points.
void EnemyProjectile::HoldSpeedAfterBounce() {
    const engine::Vec2 velocity = thisBulletBody->Velocity();
    thisBulletBody->SetRotation(Utilities::VectorToAngle(velocity) - 90.0f);
    const float speed = velocity.Length();
    // A bolt at rest has no direction to speed up in, and the division below needs a speed other
    // than zero.
    if (speed == 0.0f) {
        engine::Log::Write("QK", "On update, velocity magnetude is zero");
        End();
    } else if (speed != bulletSpeed) {
        // Changes the length and keeps the direction: (30, 0) times 50 / 30 gives (50, 0).
        // previousVelocity waits for a frame that finds the speed already right.
        thisBulletBody->SetVelocity(velocity * (bulletSpeed / speed));
    } else {
        previousVelocity = velocity;
    }
}

void EnemyProjectile::OnContactBegin(const engine::Contact& contact) {
    if (contact.otherObject->CompareTag("mirror"))
        BounceOffMirror(contact);
    else
        Strike(contact);
}

void EnemyProjectile::BounceOffMirror(const engine::Contact& contact) {
    // For example (30, -40) against the normal (0, 1) becomes (30, 40), of length 50.
    const engine::Vec2 reflected = engine::MathUtil::Reflect(previousVelocity, contact.normal);
    const float length = reflected.Length();
    if (length == 0.0f || !thisBulletBody) {
        engine::Log::Write("QK", "Velocity magnetude is zero");
        End();
        return;
    }
    const engine::Vec2 velocity = reflected * (bulletSpeed / length);
    thisBulletBody->SetVelocity(velocity);
    previousVelocity = velocity;
    thisBulletBody->SetRotation(engine::MathUtil::SignedAngle(kBoltAxis, velocity));
    // The velocity is bulletSpeed long, so the product is kBounceClearance long: (50, 0) moves the
    // bolt by about 0.167 in x.
    const engine::Vec2 moved = thisBulletBody->Position() + velocity * (kBounceClearance / bulletSpeed);
    thisBulletBody->SetPosition(moved);
    // The transform is moved along with the body, so that both hold the new place at once, with z
    // at 0.
    GetTransform().SetPosition({moved.x, moved.y, 0.0f});
    isReflected = true;
    if (laserBoltImpactOnNothingInteresting) laserBoltImpactOnNothingInteresting->Play();
}

void EnemyProjectile::Strike(const engine::Contact& contact) {
    // The impact exists before the hit is resolved; its flag is filled in from the result further
    // down.
    engine::SceneObject* impact = engine::CreateInstance(Owner().GetScene(), explosionTemplate);
    auto* explosion = impact ? impact->Find<Explosion>() : nullptr;
    const bool hitSomething = HurtRobotOrStrikeShootable(contact, kRobotPush, kShootableHit);
    if (explosion) explosion->hitNothingInteresting = !hitSomething;
    PlaceExplosion(impact);
    End();
}

bool EnemyProjectile::HurtRobotOrStrikeShootable(const engine::Contact& contact, float robotPush,
                                                 float shootableHit) {
    engine::SceneObject& other = *contact.otherObject;
    // The robot comes first, so an object with both components is treated as the robot alone. The
    // push goes to playerBody, given by the shooter, and is left out when that is unset; the
    // damage does not depend on it.
    if (auto* robot = other.Find<PlayerControl>()) {
        if (robot->sceneControl) robot->sceneControl->ReduceZarboHealth(robotDamage);
        if (playerBody) playerBody->AddForce(contact.normal * -robotPush);
        return true;
    }
    if (auto* target = other.Find<ShootableItem>()) {
        target->ItemShotByEnemy(contact.normal * -shootableHit);
        return true;
    }
    return false;
}

void EnemyProjectile::PlaceExplosion(engine::SceneObject* explosion) const {
    if (!explosion) return;
    const engine::Vec3 bolt = GetTransform().Position();
    explosion->GetTransform().SetPosition({bolt.x, bolt.y, kExplosionDepth});
}

void EnemyProjectile::End() {
    // Stopped first so that the fade does not reach its own Destroy for the same object.
    StopSequence(fadeSequence);
    GetWorld().Destroy(&Owner());
}

} // namespace game
