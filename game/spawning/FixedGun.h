#pragma once
// A turret on a mount. While the robot is inside its zone, range and aiming cone it turns toward the
// robot and lobs shells at random intervals, plain or aimed. Five hits from the robot's bolts destroy it,
// which leaves its mount behind empty. Enemies' shots do nothing to it.

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"
#include "game/level/ShootableItem.h"

#include <array>

namespace engine {
class SoundSource;
class Body2D;
} // namespace engine

namespace game {

class FixedGun final : public ShootableItem {
public:
    static constexpr float gScale = 9.81f;
    static constexpr float aimedShellSpeed = 30.0f;
    static constexpr float plainShellSpeed = 20.0f;
    static constexpr float plainSpread = 7.5f;
    // The barrel turns this share of the way from straight up toward the robot.
    static constexpr float aimShare = 0.85f;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    void ItemShot(engine::Vec2 bulletVelocity) override;
    engine::Vec3 CalculateAccurateFiringAngle(engine::Vec3 startPosition) const;

    int thisEnemyType = 6;
    int gunHealth = 5;
    // (min x, min y, max x, max y)
    std::array<float, 4> activeZone = {-999.0f, -999.0f, 999.0f, 999.0f};
    float gunSensorRange = 0.0f;
    engine::Vec2 aimFocus;
    float aimWidth = 0.0f;
    float firingInterval = 0.0f;
    bool accurateFiring = false;
    engine::Vec2 muzzleOffset{0.0f, 0.5f};
    float timeOfNextShot = 0.0f;
    engine::Vec2 playerPosition;
    engine::Ref<engine::SceneObject> _player;
    engine::Ref<engine::Body2D> _playerBody;
    engine::Ref<engine::SceneObject> parentForProjectiles;
    engine::AssetRef<engine::Template> fixedGunProjectileTemplate;
    engine::AssetRef<engine::Template> explosionTemplate;
    engine::AssetRef<engine::Template> shotGunBarrelTemplate;
    engine::Ref<engine::SoundSource> fixedGunFires;

private:
    bool InZone(engine::Vec2 p) const;
    bool InRangeAndCone(engine::Vec2 toRobot) const;
    void ScheduleNextShot();
    void Fire(float angle);
    engine::Vec2 ShellVelocity(float angle, engine::Vec3 muzzle);
    void Explode(engine::Vec2 bulletVelocity);
    void CountKill();
};

} // namespace game
