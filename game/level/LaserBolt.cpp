#include "game/level/LaserBolt.h"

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
#include "game/level/SceneController.h"
#include "game/level/ShootableItem.h"
#include "game/mechanisms/ContactSwitch.h"

namespace game {

ZARBO_COMPONENT(LaserBolt);

namespace {
constexpr float kFadeStepSeconds = 0.6f;
// A bounced bolt is moved this far off the mirror so that it does not touch it again at once.
constexpr float kBounceClearance = 1.0f / 6.0f;
const engine::Vec2 kBoltAxis{-1.0f, 0.0f};
} // namespace

void LaserBolt::Fields(engine::FieldVisitor& v) {
    v.Field("previousVelocity", previousVelocity);
    v.Field("thisBulletBody", thisBulletBody);
    v.Field("blastImpactTemplate", blastImpactTemplate);
    v.Field("laserBoltImpactOnNothingInteresting", laserBoltImpactOnNothingInteresting);
    v.Field("projectileColor", projectileColor);
    v.Field("sprRenderer", sprRenderer);
    v.Field("isReflected", isReflected);
    v.Field("sceneControl", sceneControl);
}

// The body is known from the start, for a contact in the physics step the bolt is fired in.
void LaserBolt::OnCreate() {
    thisBulletBody = Find<engine::Body2D>();
}

void LaserBolt::BeforeFirstFrame() {
    sprRenderer = Find<engine::SpriteRenderer>();
    if (sprRenderer) projectileColor = sprRenderer->GetColor();
    fadeSequence = StartSequence(FadeOutProjectile());
    if (thisBulletBody)
        previousVelocity = thisBulletBody->Velocity();
    else
        engine::Log::Write("QK", "LaserBolt on " + Owner().Path() + " has no Body2D: it cannot fly");
}

engine::Sequence LaserBolt::FadeOutProjectile() {
    const float step = projectileColor.a / projectileLifetime;
    for (int i = 0; i < projectileLifetime; ++i) {
        co_await engine::WaitSeconds{kFadeStepSeconds};
        projectileColor.a -= step;
        if (sprRenderer) sprRenderer->SetColor(projectileColor);
    }
    CountMiss();
    GetWorld().Destroy(&Owner());
}

void LaserBolt::FrameStep() {
    if (isReflected && thisBulletBody) FollowVelocity();
}

// A bounced bolt keeps its speed and points where it flies, whatever the contacts did to it.
void LaserBolt::FollowVelocity() {
    const engine::Vec2 velocity = thisBulletBody->Velocity();
    thisBulletBody->SetRotation(Utilities::VectorToAngle(velocity) - 90.0f);
    const float speed = velocity.Length();
    if (speed == 0.0f) {
        End();
        return;
    }
    if (speed != bulletSpeed)
        thisBulletBody->SetVelocity(velocity.Normalized() * bulletSpeed);
    else
        previousVelocity = velocity;
}

void LaserBolt::OnContactBegin(const engine::Contact& contact) {
    engine::SceneObject& other = *contact.otherObject;
    if (other.CompareTag("mirror") && BounceOffMirror(contact)) return;
    if (auto* target = other.Find<ShootableItem>())
        HitShootable(*target, contact);
    else
        HitSurface(other);
    End();
}

// False when the reflection is the zero vector: the bolt then ends as on any surface.
bool LaserBolt::BounceOffMirror(const engine::Contact& contact) {
    const engine::Vec2 reflected = engine::MathUtil::Reflect(previousVelocity, contact.normal);
    if (reflected == engine::Vec2{} || !thisBulletBody) return false;
    const engine::Vec2 velocity = reflected.Normalized() * bulletSpeed;
    thisBulletBody->SetVelocity(velocity);
    previousVelocity = velocity;
    thisBulletBody->SetRotation(engine::MathUtil::SignedAngle(kBoltAxis, velocity));
    const engine::Vec2 moved = thisBulletBody->Position() + velocity.Normalized() * kBounceClearance;
    thisBulletBody->SetPosition(moved);
    GetTransform().SetPosition({moved.x, moved.y, 0.0f});
    isReflected = true;
    if (laserBoltImpactOnNothingInteresting) laserBoltImpactOnNothingInteresting->Play();
    return true;
}

void LaserBolt::HitShootable(ShootableItem& target, const engine::Contact& contact) {
    CreateImpact();
    target.ItemShot(contact.normal * -hitImpulse);
}

void LaserBolt::HitSurface(const engine::SceneObject& surface) {
    if (engine::SceneObject* impact = CreateImpact()) {
        if (auto* explosion = impact->Find<Explosion>()) explosion->hitNothingInteresting = true;
    }
    if (laserBoltImpactOnNothingInteresting)
        laserBoltImpactOnNothingInteresting->GetTransform().SetPosition(GetTransform().Position());
    if (!surface.Find<ContactSwitch>()) CountMiss();
}

engine::SceneObject* LaserBolt::CreateImpact() {
    if (!blastImpactTemplate) return nullptr;
    return engine::CreateInstance(Owner().GetScene(), blastImpactTemplate, nullptr, GetTransform().Position(),
                                  engine::Quat::Identity());
}

void LaserBolt::CountMiss() {
    if (sceneControl) sceneControl->levelStats.shotsMissedByPlayer += 1;
}

// The fade would otherwise count a second ending if it ran out in the frame the bolt hit something.
void LaserBolt::End() {
    StopSequence(fadeSequence);
    GetWorld().Destroy(&Owner());
}

} // namespace game
