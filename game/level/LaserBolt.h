#pragma once
// The robot's laser bolt: flies straight at 50 units a second, bounces off anything tagged "mirror" and
// ends on anything else in an impact effect. Every bolt ends once: a hit on a shootable (not counted),
// a miss on a surface (counted unless it is a contact switch), absorbed by a switch (not counted) or a
// fade-out after 3 s (counted).

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/data/Template.h"

namespace engine {
class SoundSource;
class Body2D;
class SpriteRenderer;
} // namespace engine

namespace game {

class SceneController;
class ShootableItem;

class LaserBolt final : public engine::Component {
public:
    static constexpr float bulletSpeed = 50.0f;
    static constexpr int projectileLifetime = 5;
    // Length of the vector a shootable's ItemShot receives.
    static constexpr float hitImpulse = 25.0f;

    void OnCreate() override;
    void BeforeFirstFrame() override;
    void FrameStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;

    // Ends the bolt where it is, with no impact and neither a hit nor a miss counted: a switch took it.
    void Absorb() { End(); }

    // The velocity a bounce reflects. Set by the firing code too: a bolt fired inside a physics step can
    // touch a mirror in that step, before its first frame.
    engine::Vec2 previousVelocity;
    engine::Ref<engine::Body2D> thisBulletBody;
    engine::AssetRef<engine::Template> blastImpactTemplate;
    // Set by the firing code: played on bounces, moved to where a miss lands.
    engine::Ref<engine::SoundSource> laserBoltImpactOnNothingInteresting;
    engine::Color projectileColor;
    engine::Ref<engine::SpriteRenderer> sprRenderer;
    bool isReflected = false;
    engine::SequenceHandle fadeSequence;
    // Set by the firing code. The run's statistics record lives in the controller; reaching it through
    // a reference that reads empty once the controller is gone keeps a late bolt harmless.
    engine::Ref<SceneController> sceneControl;

private:
    engine::Sequence FadeOutProjectile();
    void FollowVelocity();
    bool BounceOffMirror(const engine::Contact& contact);
    void HitShootable(ShootableItem& target, const engine::Contact& contact);
    void HitSurface(const engine::SceneObject& surface);
    engine::SceneObject* CreateImpact();
    void CountMiss();
    void End();
};

} // namespace game
