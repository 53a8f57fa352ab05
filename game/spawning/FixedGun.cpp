/*
 * Runs a turret through aiming, firing and destruction. Once per frame the robot's position passes
 * a zone test, then a range and cone test; a robot that passes both turns the barrel, and a shell
 * leaves if the random delay has run out. The shell receives its explosion template and the
 * robot's body from the gun, because the gun does not follow it after launch. Hits arrive
 * separately through ItemShot, which counts health down and on the last point sets off the
 * explosion, the thrown barrel, the kill count and the removal of the gun.
 */
#include "game/spawning/FixedGun.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Ballistics.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Body2D.h"
#include "game/common/EnemyTypes.h"
#include "game/common/Utilities.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShotObject.h"
#include "game/spawning/FixedGunProjectile.h"

#include <cmath>

namespace game {

ZARBO_COMPONENT(FixedGun);

namespace {
// Replaces the gun's own z for the explosion, while x and y still come from the gun.
constexpr float kExplosionDepth = -1.0f;
const engine::Vec2 kUp{0.0f, 1.0f};
// The barrel lies along the gun's own -x axis.
const engine::Vec2 kBarrelAxis{-1.0f, 0.0f};

// A template cannot name the scene's robot or its projectile holder, so only scenes are held to them;
// the replenisher sets the robot on the guns it rebuilds.
[[maybe_unused]] const bool kReferencesChecked = engine::TextCheckRegistry::Instance().AddSceneCheck(
    [](const engine::Scene& scene, const std::string&, const engine::TextCheckRegistry::SceneReport& report) {
        scene.ForEachObject([&](engine::SceneObject& object) {
            // A gun the scene leaves disabled is on show, never in play.
            const auto* gun = object.Find<FixedGun>();
            if (!gun || !gun->Enabled()) return;
            if (!gun->_player)
                report(object.Path() + ": FixedGun._player", "not set: the gun never aims or fires");
            if (!gun->parentForProjectiles)
                report(object.Path() + ": FixedGun.parentForProjectiles",
                       "not set: its projectiles are made at the top level of the scene");
        });
    });
} // namespace

// Values loaded for _playerBody and timeOfNextShot do not last, since BeforeFirstFrame sets both
// again; playerPosition is overwritten whenever FrameStep finds a robot body.
void FixedGun::Fields(engine::FieldVisitor& v) {
    ShootableItem::Fields(v);
    v.EnumField<EnemyTypes>("thisEnemyType", thisEnemyType);
    v.Field("gunHealth", gunHealth);
    v.Field("activeZone", activeZone);
    v.Field("gunSensorRange", gunSensorRange);
    v.Field("aimFocus", aimFocus);
    v.Field("aimWidth", aimWidth);
    v.Field("firingInterval", firingInterval);
    v.Field("accurateFiring", accurateFiring);
    v.Field("muzzleOffset", muzzleOffset);
    v.Field("timeOfNextShot", timeOfNextShot);
    v.Field("playerPosition", playerPosition);
    v.Field("_player", _player);
    v.Field("_playerBody", _playerBody);
    v.Field("parentForProjectiles", parentForProjectiles);
    v.Field("fixedGunProjectileTemplate", fixedGunProjectileTemplate);
    v.Field("explosionTemplate", explosionTemplate);
    v.Field("shotGunBarrelTemplate", shotGunBarrelTemplate);
    v.Field("fixedGunFires", fixedGunFires);
}

// The robot's body is looked up once here, so _player must be set before the gun's first frame.
// Setting it later leaves _playerBody null and FrameStep returning at its first line.
void FixedGun::BeforeFirstFrame() {
    _playerBody = _player ? _player->Find<engine::Body2D>() : nullptr;
    if (!_playerBody)
        engine::Log::Write("QK",
                           "FixedGun " + Owner().Path() + ": _player has no Body2D, so the gun stays idle");
    if (!fixedGunProjectileTemplate)
        engine::Log::Write("QK", "FixedGun " + Owner().Path() +
                                     ": no fixedGunProjectileTemplate, so it fires nothing");
    // Without this first delay timeOfNextShot would keep its default of 0, and a robot already in
    // view would be shot at almost at once.
    ScheduleNextShot();
}

void FixedGun::FrameStep() {
    if (!_playerBody) return;
    playerPosition = _playerBody->Position();
    // Outside the zone the gun keeps its last rotation, and the shot time is left alone. If that
    // time passes meanwhile, the gun fires on the first frame the robot qualifies again.
    if (!InZone(playerPosition)) return;
    const engine::Vec3 robot = _player->GetTransform().Position();
    const engine::Vec3 gun = GetTransform().Position();
    const engine::Vec2 toRobot{robot.x - gun.x, robot.y - gun.y};
    if (!InRangeAndCone(toRobot)) return;
    const float angle = aimShare * engine::MathUtil::SignedAngle(kUp, toRobot);
    // The barrel lies along -x, so a quarter turn separates the aim angle from the rotation. With
    // the robot straight above, angle is 0 and the rotation of -90 points the barrel up; at 90
    // degrees to the left, angle is 0.85 * 90 = 76.5 and the rotation is -13.5.
    GetTransform().SetRotation(engine::Quat::Euler(0.0f, 0.0f, angle - 90.0f));
    if (GetTime().Now() <= timeOfNextShot) return;
    ScheduleNextShot();
    Fire(angle);
}

bool FixedGun::InZone(engine::Vec2 p) const {
    return p.x >= activeZone[0] && p.x <= activeZone[2] && p.y >= activeZone[1] && p.y <= activeZone[3];
}

// aimWidth is measured to either side of aimFocus, so 30 accepts a cone 60 degrees across. Both
// comparisons are strict, so a range or width left at 0 keeps the gun idle.
bool FixedGun::InRangeAndCone(engine::Vec2 toRobot) const {
    return toRobot.Length() < gunSensorRange && engine::MathUtil::Angle(toRobot, aimFocus) < aimWidth;
}

void FixedGun::ScheduleNextShot() {
    // The delay averages firingInterval: an interval of 2 gives between 1 and 3 seconds, drawn
    // afresh for each shot.
    timeOfNextShot = GetTime().Now() + GetWorld().Rng().Range(0.5f * firingInterval, 1.5f * firingInterval);
}

void FixedGun::Fire(float angle) {
    if (!fixedGunProjectileTemplate) return;
    engine::SceneObject* shell =
        engine::CreateInstance(Owner().GetScene(), fixedGunProjectileTemplate, parentForProjectiles.Get());
    if (!shell) return;
    const engine::Vec3 gun = GetTransform().Position();
    // muzzleOffset is given for a gun pointing straight up, so it turns by the aim angle itself
    // and not by the rotation, which is 90 less.
    const engine::Vec2 offset = Utilities::RotVector(muzzleOffset, angle);
    const engine::Vec3 muzzle{gun.x + offset.x, gun.y + offset.y, gun.z};
    shell->GetTransform().SetPosition(muzzle);
    auto* body = shell->Find<engine::Body2D>();
    // The body gets the muzzle position as well as the transform, so that physics starts the shell
    // from the same point.
    if (body) body->SetPosition({muzzle.x, muzzle.y});
    if (auto* projectile = shell->Find<FixedGunProjectile>()) {
        projectile->explosionTemplate = explosionTemplate;
        projectile->playerBody = _playerBody;
    }
    if (fixedGunFires) fixedGunFires->Play();
    const engine::Vec2 velocity = ShellVelocity(angle, muzzle);
    if (body) body->SetVelocity(velocity);
}

engine::Vec2 FixedGun::ShellVelocity(float angle, engine::Vec3 muzzle) {
    if (accurateFiring) {
        const engine::Vec3 aimed = CalculateAccurateFiringAngle(muzzle);
        return {aimed.x, aimed.y};
    }
    // The spread is drawn in degrees before the conversion. Zero degrees gives (0, 20), straight
    // up, and 90 gives (-20, 0), matching the aim angle's direction.
    const float a = (angle + GetWorld().Rng().Range(-plainSpread, plainSpread)) * engine::kRadiansPerDegree;
    return {-plainShellSpeed * std::sin(a), plainShellSpeed * std::cos(a)};
}

// Out of reach at this speed, the shell goes straight along the barrel.
engine::Vec3 FixedGun::CalculateAccurateFiringAngle(engine::Vec3 startPosition) const {
    const engine::Vec2 v = _playerBody ? _playerBody->Velocity() : engine::Vec2{};
    const engine::Vec3 target = _player ? _player->GetTransform().Position() : startPosition;
    engine::Vec3 first, second;
    engine::Ballistics::SolveBallisticArc(startPosition, aimedShellSpeed, target, {v.x, v.y, 0.0f}, gScale,
                                          first, second);
    // A NaN or all-zero first solution counts as no solution; the second one is not used.
    if (!std::isnan(first.x) && !std::isnan(first.y) && first != engine::Vec3{}) return first;
    const engine::Vec2 alongBarrel =
        Utilities::RotVector(kBarrelAxis * aimedShellSpeed, GetTransform().Angles().z);
    return {alongBarrel.x, alongBarrel.y, 0.0f};
}

void FixedGun::ItemShot(engine::Vec2 bulletVelocity) {
    const int before = gunHealth;
    gunHealth -= 1;
    // Acts only on the step from 1 to 0. Starting from 5, the fifth hit finds 1 here; a further
    // hit would find 0 or less, so the explosion and the kill are not repeated.
    if (before != 1) return;
    Explode(bulletVelocity);
    CountKill();
    GetWorld().Destroy(&Owner());
}

void FixedGun::Explode(engine::Vec2 bulletVelocity) {
    const engine::Vec3 gun = GetTransform().Position();
    engine::CreateInstance(Owner().GetScene(), explosionTemplate, nullptr, {gun.x, gun.y, kExplosionDepth},
                           engine::Quat::Identity());
    ShotObject::Throw(Owner().GetScene(), shotGunBarrelTemplate,
                      ShotObject::ThrowVelocity(GetWorld().Rng(), bulletVelocity), gun);
}

void FixedGun::CountKill() {
    // A gun without a robot or scene controller still explodes and disappears, but its kill goes
    // uncounted.
    auto* robot = _player ? _player->Find<PlayerControl>() : nullptr;
    if (robot && robot->sceneControl) robot->sceneControl->levelStats.CountKill(thisEnemyType);
}

} // namespace game
