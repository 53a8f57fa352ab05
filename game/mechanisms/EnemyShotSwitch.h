#pragma once
// A target switch that only the enemies can work: an enemy's projectile or beam striking it, or a
// breeder bumping into it, switches its targets on (or toggles them), and then it ignores hits for
// 2 seconds. The robot's own bolts glance off it. The robot gets through the way it guards by standing
// where an enemy's shot meets the target, or by knocking a breeder into it.

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/level/ShootableItem.h"

#include <vector>

namespace engine {
class SoundSource;
class SpriteRenderer;
} // namespace engine

namespace game {

class SwitchableObject;

class EnemyShotSwitch final : public ShootableItem {
public:
    static constexpr float switchDelay = 2.0f;

    void BeforeFirstFrame() override;
    void Fields(engine::FieldVisitor& v) override;

    void ItemShot(engine::Vec2 bulletVelocity) override;
    void ItemShotByEnemy(engine::Vec2 bulletVelocity) override;

    std::vector<engine::Ref<SwitchableObject>> objectsToBeSwitched;
    // False: each activation switches every target on; true: it inverts every target.
    bool toggleSwitchNotOnOnly = false;
    // Shown from the first activation on, when set: the way it guards has been opened.
    engine::AssetRef<engine::Sprite> switchedSprite;
    // Played at each activation, and when a bolt of the robot glances off, when set.
    engine::Ref<engine::SoundSource> switchSound;
    engine::Ref<engine::SoundSource> glanceSound;
    float timeWhenSwitchNextActive = 0.0f;

private:
    float Now() const;

    engine::Ref<engine::SpriteRenderer> renderer_;
};

} // namespace game
