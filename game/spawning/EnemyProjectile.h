#pragma once
// An enemy's bolt: fades out over 3 s, bounces off mirrors at speed 50, and on anything else ends in an
// impact that hurts and pushes the robot or hits a shootable thing.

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

class EnemyProjectile : public engine::Component {
public:
    static constexpr float bulletSpeed = 50.0f;
    static constexpr int fadeSteps = 5;
    static constexpr float fadeStepSeconds = 0.6f;
    static constexpr int robotDamage = 5;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;

    engine::AssetRef<engine::Template> explosionTemplate;
    // Set by the shooter right after creating the bolt.
    engine::Ref<engine::Body2D> playerBody;
    engine::Ref<engine::SoundSource> laserBoltImpactOnNothingInteresting;
    engine::Vec2 previousVelocity;
    bool isReflected = false;
    engine::SequenceHandle fadeSequence;

protected:
    // Sprite, colour and body, and the fade under way.
    void TakeSpriteAndBody();
    void PlaceExplosion(engine::SceneObject* explosion) const;
    // The robot is hurt and pushed, or a shootable thing struck, along the contact; false for anything else.
    bool HurtRobotOrStrikeShootable(const engine::Contact& contact, float robotPush, float shootableHit);
    void End();

    engine::Ref<engine::Body2D> thisBulletBody;
    engine::Color projectileColor;
    engine::Ref<engine::SpriteRenderer> sprRenderer;

private:
    engine::Sequence FadeOutProjectile();
    void HoldSpeedAfterBounce();
    void BounceOffMirror(const engine::Contact& contact);
    void Strike(const engine::Contact& contact);
};

} // namespace game
