#pragma once
// A fixed gun's shell: explodes on its first contact with anything, hurting and pushing away the robot if
// it is within the blast, and shoving a shootable it hit without reporting a hit. Gone after 5 s.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

namespace engine {
class Body2D;
}

namespace game {

class FixedGunProjectile final : public engine::Component {
public:
    static constexpr float blastRadius = 5.0f;
    static constexpr float projectileLifetime = 5.0f;
    static constexpr int blastDamage = 5;
    static constexpr float robotPush = 1500.0f;
    static constexpr float shootablePush = 300.0f;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;

    // Both set by the gun.
    engine::AssetRef<engine::Template> explosionTemplate;
    engine::Ref<engine::Body2D> playerBody;
    float expiryTime = 0.0f;

private:
    void BlastRobot();
    static void ShoveShootable(const engine::Contact& contact);
};

} // namespace game
