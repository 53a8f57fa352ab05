#pragma once
// On a fire particle effect: fire that touches the player robot hurts it and pushes it, and fire that
// touches a shootable thing pushes it. What the fire does depends on the effect's name: a flame thrower
// ("Flamethrower...") pushes the robot across the flame, a ring of fire ("RingOfFire...") throws it
// straight up, any other fire pushes it away from the effect.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {
class Body2D;
class ParticleEffect;
} // namespace engine

namespace game {

class PlayerControl;

class CollideWithFire final : public engine::Component {
public:
    static constexpr float flamePush = 1000.0f;
    static constexpr float ringPush = 2500.0f;
    static constexpr float firePush = 3000.0f;

    void BeforeFirstFrame() override;
    void OnParticleContact(engine::SceneObject& other) override;
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::ParticleEffect> part;

private:
    void Burn(PlayerControl& robot, engine::Body2D& body, engine::Vec2 offset);
    engine::Vec2 AcrossTheFlame(engine::Vec2 offset) const;
};

} // namespace game
