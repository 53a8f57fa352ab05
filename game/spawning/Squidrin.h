#pragma once
// The squidrin: it does not move on its own, takes three hits from the robot's bolts and then breaks into
// debris (one kill), shrugs off enemy shots, and hurts and throws back the robot when they touch (once
// per touch, however many colliders touch).

#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/physics/ObjectTouches.h"
#include "game/level/ShootableItem.h"

namespace game {

class PlayerControl;

class Squidrin final : public ShootableItem {
public:
    static constexpr float robotPush = 2000.0f;
    static constexpr int robotDamage = 5;

    void OnDisabled() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactEnd(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;

    void ItemShot(engine::Vec2 bulletVelocity) override;
    void ItemShotByEnemy(engine::Vec2) override {}

    int thisEnemyType = 9;
    int hitPoints = 3;
    engine::AssetRef<engine::Template> shotSquidrinTemplate;
    engine::AssetRef<engine::Template> explosionTemplate;
    engine::Ref<PlayerControl> _player;

private:
    engine::ObjectTouches touches_;
    // Hit again before its destruction takes effect, it breaks only once.
    bool broken_ = false;
};

} // namespace game
