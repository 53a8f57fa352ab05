/*
 * Makes a rider the carrier's child at a given size and detaches it again; the rider's parent is
 * the sole record of who carries it.
 */
#include "game/mechanisms/Rider.h"

#include "engine/core/SceneObject.h"
#include "game/common/FacingByScale.h"

namespace game {

void Rider::Board(engine::SceneObject& rider, engine::SceneObject& carrier, engine::Vec3 size) {
    if (!Rides(rider, carrier)) rider.SetParent(&carrier);
    engine::Transform& t = rider.GetTransform();
    // Worked out after the parenting, since a local scale is relative to the parent.
    const engine::Vec3 scale = FacingByScale::LocalScaleFor(t, size);
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
}

bool Rider::SetDown(engine::SceneObject& rider, const engine::SceneObject& carrier, engine::Vec3 size) {
    if (!Rides(rider, carrier)) return false;
    rider.SetParent(nullptr);
    rider.GetTransform().SetLocalScale(size);
    return true;
}

bool Rider::Rides(const engine::SceneObject& rider, const engine::SceneObject& carrier) {
    return rider.Parent() == &carrier;
}

} // namespace game
