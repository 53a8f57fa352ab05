#pragma once
// A crate: the first bolt of the robot breaks it into debris. It counts no kill, and enemy shots leave it
// whole.

#include "engine/data/Template.h"
#include "game/level/ShootableItem.h"

namespace game {

class ShootableCrate final : public ShootableItem {
public:
    void Fields(engine::FieldVisitor& v) override;
    void ItemShot(engine::Vec2 bulletVelocity) override;

    engine::AssetRef<engine::Template> shotCrateTemplate;

private:
    // Hit again before its destruction takes effect, it breaks only once.
    bool broken_ = false;
};

} // namespace game
