#pragma once
// The tracker's beam: lives at most 2.5 s and, every time it touches something, pushes and hurts the
// robot or hits a shootable thing, with an impact at what it touched: once per touch of an object, however
// many of its colliders the beam meets. Contacts do not end it.

#include "engine/core/Component.h"
#include "engine/data/Template.h"
#include "engine/physics/ObjectTouches.h"

namespace game {

class EnemyLaser final : public engine::Component {
public:
    static constexpr float projectileLifetime = 2.5f;
    static constexpr int robotDamage = 5;
    static constexpr float robotPush = 2000.0f;
    static constexpr float shootableHit = 200.0f;

    void BeforeFirstFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactEnd(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;

    engine::AssetRef<engine::Template> explosionTemplate;

private:
    engine::ObjectTouches touches_;
};

} // namespace game
