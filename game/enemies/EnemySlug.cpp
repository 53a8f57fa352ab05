/*
 * Layers the curl-up defence and the touch damage on top of the scorpion. Start-up runs the
 * scorpion's own first and then replaces part of its values. A shot is sorted by state: a dead
 * slug ignores it, a curled-up one bounces it off, and an open one takes the damage. Contact
 * begin, contact end and disabling all go through touches_, which decides whether a contact opens
 * a new touch.
 */
#include "game/enemies/EnemySlug.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/spawning/HostDifficulty.h"

#include <array>

namespace game {

ZARBO_COMPONENT(EnemySlug);

namespace {
// youngChild, easy, medium, hard; the slug keeps the scorpion's firing interval.
constexpr std::array<int, 4> kHealth{3, 4, 5, 6};
} // namespace

void EnemySlug::Fields(engine::FieldVisitor& v) {
    EnemyScorpion::Fields(v);
    v.Field("hitWhenBlocking", hitWhenBlocking);
}

void EnemySlug::BeforeFirstFrame() {
    EnemyScorpion::BeforeFirstFrame();
    // Has to follow the base call, so that the slug's health and the values below are the ones
    // left standing.
    enemyRobotHealth = HostDifficulty::Pick(kHealth, DifficultyLevel());
    groundProxity = 1.5f;
    scaleWhenNotFlipped = {0.75f, 0.75f, 0.75f};
    scaleWhenFlipped = {-0.75f, 0.75f, 0.75f};
    enemyScale = {0.75f, 0.75f, 1.0f};
    recoilWhenHit = 15.0f;
    gunSensorRange = 0.0f;
    magneticForce = 200.0f;
    stunDuration = 3.0f;
    Program().speed = 6.0f;
}

void EnemySlug::OnDisabled() {
    // Its contacts may end while it hears nothing.
    touches_.Clear();
}

void EnemySlug::OnContactBegin(const engine::Contact& contact) {
    // Runs before the search for the player robot, so touches with other objects are recorded too
    // and their ends find a match.
    if (!touches_.Begin(contact)) return;
    PlayerControl* robot = contact.otherObject->Find<PlayerControl>();
    if (!robot) return;
    if (auto* body = contact.otherObject->Find<engine::Body2D>()) {
        const engine::Vec2 away = (robot->GetTransform().Position() - GetTransform().Position()).xy();
        // Normalized, so the push is equally strong however far apart the two centres are.
        body->AddForce(away.Normalized() * robotPush);
    }
    if (robot->sceneControl) robot->sceneControl->ReduceZarboHealth(robotDamage);
}

void EnemySlug::OnContactEnd(const engine::Contact& contact) {
    touches_.End(contact);
}

void EnemySlug::ItemShot(engine::Vec2 bulletVelocity) {
    if (Dead()) return;
    // The new time replaces the old one instead of adding to it: bounces at 10 s and 11 s give
    // 12.5 and then 13.5, not 15.
    if (Blocking()) {
        // The shot bounces off and keeps it curled up longer.
        if (animation) animation->SetFloat("unblockTime", Now() + blockExtension);
        PlayHitWhenBlocking();
        return;
    }
    // Any result other than hurt brings no stun.
    if (LoseHealthPoint() == HitResult::hurt) Stun(bulletVelocity);
}

void EnemySlug::ItemShotByEnemy(engine::Vec2 bulletVelocity) {
    if (Dead()) return;
    // Shots from other enemies cost no health and, unlike the player robot's, leave unblockTime
    // alone.
    if (Blocking())
        PlayHitWhenBlocking();
    else
        Stun(bulletVelocity);
}

bool EnemySlug::Blocking() const {
    // The flag covers the time between a hit and the start of the block clip.
    return PlaysClip("block") || Flagged("respondToHit");
}

void EnemySlug::PlayHitWhenBlocking() {
    if (hitWhenBlocking) hitWhenBlocking->Play();
}

} // namespace game
