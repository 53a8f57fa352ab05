#pragma once
// The base of everything that shots can hurt. Callers look the component up on what they hit (any
// derived class matches) and call a hit operation through it; the base ignores both.

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace game {

class ShootableItem : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    // The player's bolt hit the object; bulletVelocity points into it and is 25 long.
    virtual void ItemShot(engine::Vec2 bulletVelocity);
    // An enemy's projectile or beam hit the object; bulletVelocity points into it.
    virtual void ItemShotByEnemy(engine::Vec2 bulletVelocity);

    // Activity culling may switch the object off only while this holds; enemies clear it while they
    // must finish something.
    bool canBeDisabledWhenOutOfRange = true;
};

} // namespace game
