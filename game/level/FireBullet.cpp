/*
 * Fires one bolt for the robot if the conditions allow it. FireBullet checks readiness, books the
 * shot in the controller, works out the direction from the muzzle to the aiming point, then
 * creates the bolt, launches it and turns the barrel to match. The helpers share no state of their
 * own: the time of the last shot, the ammunition and the statistics all live in the
 * SceneController passed in.
 */
#include "game/level/FireBullet.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Body2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LaserBolt.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ZarboBarrel.h"

namespace game {

namespace {
// Bolts leave from this far below the robot's centre.
constexpr float kMuzzleDrop = 0.25f;
// The way a bolt points at rotation zero; bolt and barrel angles are both measured from it.
const engine::Vec2 kBoltAxis{-1.0f, 0.0f};

bool ReadyToFire(const SceneController& c) {
    if (!c.playerSprite || !c.playerSprite->Enabled()) return false; // hidden during the arrival
    const float now = c.GetTime().Now();
    // The interval must be exceeded, not just reached, and at least one whole round must be left.
    return now > c.timeWhenLastBulletFired + SceneController::intervalBetweenBullets && c.playerAmmo >= 1;
}

void CountShot(SceneController& c) {
    c.timeWhenLastBulletFired = c.GetTime().Now();
    c.playerAmmo -= 1;
    c.levelStats.shotsFiredByPlayer += 1;
}

engine::SceneObject* CreateBolt(SceneController& c, const engine::AssetRef<engine::Template>& tmpl) {
    engine::SceneObject* bolt = engine::Instantiate(c.Owner().GetScene(), tmpl, c.parentForProjectiles.Get());
    if (!bolt) return nullptr;
    if (auto* laser = bolt->GetComponent<LaserBolt>()) {
        // The bolt reports its misses through this reference, so it is handed over before the bolt
        // flies.
        laser->sceneControl = &c;
        laser->laserBoltImpactOnNothingInteresting = c.laserBoltImpactOnNothingInteresting;
    }
    return bolt;
}

void Launch(engine::SceneObject& bolt, engine::Vec3 from, engine::Vec2 velocity) {
    bolt.GetTransform().SetPosition(from);
    auto* body = bolt.GetComponent<engine::Body2D>();
    if (!body) {
        engine::Log::Write("QK", "bolt " + bolt.Path() + " has no Body2D: it cannot fly");
        return;
    }
    body->SetVelocity(velocity);
    body->SetRotation(engine::MathUtil::SignedAngle(kBoltAxis, velocity));
}
} // namespace

void FireBullet(SceneController& c, const engine::AssetRef<engine::Template>& playerBulletTemplate,
                engine::Vec3 aimingPoint) {
    if (!c.player || !ReadyToFire(c)) return;
    CountShot(c);
    const auto* robotBody = c.player->GetComponent<engine::Body2D>();
    if (!robotBody) {
        engine::Log::Write("QK", "robot " + c.player->Path() + " has no Body2D: it cannot fire");
        return;
    }
    const engine::Vec2 robot = robotBody->Position();
    // The drop is added because the line starts at the muzzle, below the centre. With the robot at
    // (0, 0) and the aim at (3, 3.75) the direction is (3, 4), which at 50 units a second becomes
    // a velocity of (30, 40).
    const engine::Vec2 direction{aimingPoint.x - robot.x, aimingPoint.y - robot.y + kMuzzleDrop};
    // Aiming exactly at the muzzle gives no direction to fly in.
    if (direction == engine::Vec2{}) return;
    engine::SceneObject* bolt = CreateBolt(c, playerBulletTemplate);
    if (!bolt) return;
    const engine::Vec2 velocity = direction.Normalized() * LaserBolt::bulletSpeed;
    Launch(*bolt, c.player->GetTransform().Position() - engine::Vec3{0.0f, kMuzzleDrop, 0.0f}, velocity);
    // The barrel's zero is a quarter turn away from the bolt's: a shot straight left has bolt
    // angle 0 and barrel angle -90.
    if (auto* barrel = c.player->GetComponentInChildren<ZarboBarrel>(true))
        barrel->SetRotation(engine::MathUtil::SignedAngle(kBoltAxis, velocity) - 90.0f);
    if (c.playerCtrl && c.playerCtrl->zarboFiring) c.playerCtrl->zarboFiring->Play();
}

} // namespace game
