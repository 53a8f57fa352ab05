#pragma once
// Keeps the level pieces with polygon colliders under its object switched on only while something that
// could touch them is near: the robot, a flying projectile or an active enemy, each inside a square of its
// own half-width around the piece's reference point (the position of its first child). Every physics step
// decides every piece afresh.
//
// A piece gone from the level leaves the list; a piece whose children are all gone has no reference point
// and stays on; a piece that carries the robot (a platform it rides) stays on, or the robot would go off
// with it. With the setting "Culling" at 0 nothing is switched.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

#include <vector>

namespace game {

class ColliderDeactivator final : public engine::Component {
public:
    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void Fields(engine::FieldVisitor& v) override;

    // Scene data; the proximities have no defaults.
    engine::Ref<engine::SceneObject> playerObject;
    engine::Ref<engine::SceneObject> parentForProjectiles;
    engine::Ref<engine::SceneObject> parentForEnemies;
    float proximityForPlayer = 0.0f;
    float proximityForProjectiles = 0.0f;
    float proximityForEnemies = 0.0f;

    // Found before the first frame: one entry per polygon collider on an object with a child.
    std::vector<engine::Ref<engine::SceneObject>> allColliderObjects;
    // Every enemy seen under parentForEnemies, until it is destroyed.
    std::vector<engine::Ref<engine::SceneObject>> allEnemyList;

private:
    void FindPieces();
    void DropLostPieces();
    void MarkNear(engine::Vec2 mover, float proximity);
    void MarkProjectiles();
    void MarkEnemies();
    void TakeNewEnemies();

    bool culling_ = true;
    // Per piece, this step: its reference point, and whether something is near it.
    std::vector<engine::Vec2> reference_;
    std::vector<bool> near_;
};

} // namespace game
