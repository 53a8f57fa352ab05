/*
 * Switches level pieces on and off by what is near them. The pieces are collected once, before the
 * first frame; each physics step then resets the marks, lets the robot, projectiles and enemies
 * mark the pieces they are near, and applies the marks in one last pass. reference_ and near_ run
 * parallel to allColliderObjects, so that list must not change between their sizing and the last
 * pass.
 */
#include "game/spawning/ColliderDeactivator.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PolygonCollider.h"
#include "game/spawning/EnemyDeactivator.h"

#include <algorithm>
#include <cmath>

namespace game {

ZARBO_COMPONENT(ColliderDeactivator);

namespace {
engine::Vec2 Where(const engine::SceneObject& object) {
    return object.GetTransform().Position().xy();
}
} // namespace

void ColliderDeactivator::Fields(engine::FieldVisitor& v) {
    v.Field("playerObject", playerObject);
    v.Field("parentForProjectiles", parentForProjectiles);
    v.Field("parentForEnemies", parentForEnemies);
    v.Field("proximityForPlayer", proximityForPlayer);
    v.Field("proximityForProjectiles", proximityForProjectiles);
    v.Field("proximityForEnemies", proximityForEnemies);
    v.Field("allColliderObjects", allColliderObjects);
    v.Field("allEnemyList", allEnemyList);
}

void ColliderDeactivator::BeforeFirstFrame() {
    culling_ = EnemyDeactivator::CullingOn(GetWorld());
    FindPieces();
}

// Depth first, each object before its children; a piece needs a first child as its reference point.
void ColliderDeactivator::FindPieces() {
    allColliderObjects.clear();
    Owner().ForEachInTree([this](engine::SceneObject& o) {
        if (o.ChildCount() == 0) return;
        // An object with two polygon colliders is listed twice; both entries get the same mark, so
        // they never disagree.
        for (std::size_t i = 0; i < o.FindEach<engine::PolygonCollider>().size(); ++i)
            allColliderObjects.emplace_back(&o);
    });
}

void ColliderDeactivator::PhysicsStep() {
    if (!culling_) return;
    // Comes first because the loops below dereference entries unchecked and share their indices
    // with the marks.
    DropLostPieces();
    // 1. and 2. The reference points, and the robot; a piece without a reference point, or carrying the
    // robot, stays on.
    const engine::SceneObject* robot = playerObject.Get();
    reference_.resize(allColliderObjects.size());
    near_.assign(allColliderObjects.size(), false);
    for (std::size_t i = 0; i < allColliderObjects.size(); ++i) {
        const engine::SceneObject& piece = *allColliderObjects[i];
        if (piece.ChildCount() == 0 || (robot && robot->IsDescendantOf(&piece))) {
            // Marks are only ever set after this, so the stale or zero point left in reference_
            // cannot switch the piece off.
            near_[i] = true;
            continue;
        }
        reference_[i] = Where(*piece.Child(0));
    }
    if (robot) MarkNear(Where(*robot), proximityForPlayer);
    // 3. The projectiles in flight.
    MarkProjectiles();
    // 4. The enemies seen so far that are active.
    MarkEnemies();
    // 5. Every piece on or off.
    for (std::size_t i = 0; i < allColliderObjects.size(); ++i) allColliderObjects[i]->SetActive(near_[i]);
}

void ColliderDeactivator::DropLostPieces() {
    std::erase_if(allColliderObjects, [](const engine::Ref<engine::SceneObject>& piece) { return !piece; });
}

void ColliderDeactivator::MarkNear(engine::Vec2 mover, float proximity) {
    for (std::size_t i = 0; i < reference_.size(); ++i)
        if (std::fabs(reference_[i].x - mover.x) < proximity &&
            std::fabs(reference_[i].y - mover.y) < proximity)
            near_[i] = true;
}

void ColliderDeactivator::MarkProjectiles() {
    if (!parentForProjectiles) return;
    // Direct children count whether active or not, unlike enemies.
    for (const auto& projectile : parentForProjectiles->Children())
        MarkNear(Where(*projectile), proximityForProjectiles);
}

void ColliderDeactivator::MarkEnemies() {
    // Taken before marking, so an enemy added since the last step already counts in this one.
    TakeNewEnemies();
    std::erase_if(allEnemyList, [](const engine::Ref<engine::SceneObject>& enemy) { return !enemy; });
    // Enemies that have left parentForEnemies still count until they are destroyed.
    for (const auto& enemy : allEnemyList)
        if (enemy->ActiveInHierarchy()) MarkNear(Where(*enemy), proximityForEnemies);
}

void ColliderDeactivator::TakeNewEnemies() {
    if (!parentForEnemies) return;
    for (const auto& child : parentForEnemies->Children()) {
        const auto seen =
            std::find_if(allEnemyList.begin(), allEnemyList.end(),
                         [&](const engine::Ref<engine::SceneObject>& e) { return e == child.get(); });
        // Compared by identity, so an enemy that stays under the parent is listed once.
        if (seen == allEnemyList.end()) allEnemyList.emplace_back(child.get());
    }
}

} // namespace game
