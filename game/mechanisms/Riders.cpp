/*
 * Attaches the robot and scorpions to a carrier by parenting, and detaches them at their own size
 * and facing. No list of riders is kept: Carries compares the parent, and SetDownAll picks the
 * riders out of the carrier's children.
 */
#include "game/mechanisms/Riders.h"

#include "engine/core/SceneObject.h"
#include "game/common/FacingByScale.h"
#include "game/enemies/EnemyScorpion.h"
#include "game/level/PlayerControl.h"

#include <cmath>

namespace game {

bool Riders::IsRider(const engine::SceneObject& object) {
    return object.Find<PlayerControl>() || object.Find<EnemyScorpion>();
}

bool Riders::Carries(const engine::SceneObject& carrier, const engine::SceneObject& rider) {
    return rider.Parent() == &carrier;
}

// Facing goes by the sign of the world scale in x.
engine::Vec3 Riders::Size(const engine::SceneObject& rider) {
    const auto* scorpion = rider.Find<EnemyScorpion>();
    if (!scorpion) return {1.0f, 1.0f, 1.0f};
    const engine::Vec3 size = scorpion->enemyScale;
    // A right-facing scorpion has a negative x: an enemyScale.x of 2 gives -2, and fabs below
    // ignores whatever sign the field holds.
    const float facing = FacingByScale::FacesRight(rider.GetTransform()) ? -1.0f : 1.0f;
    return {facing * std::fabs(size.x), size.y, size.z};
}

void Riders::Carry(engine::SceneObject& carrier, engine::SceneObject& rider) {
    rider.SetParent(&carrier);
    engine::Transform& t = rider.GetTransform();
    const engine::Vec3 scale = FacingByScale::LocalScaleFor(t, Size(rider));
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
}

bool Riders::SetDown(const engine::SceneObject& carrier, engine::SceneObject& rider) {
    if (!Carries(carrier, rider)) return false;
    // One that would only go with its carrier is set down (and still goes if it was to go anyway).
    if (rider.IsDestroying() && !carrier.IsDestroying()) return true;
    // Read before the parent is cleared, as facing comes from the world scale the rider has on the
    // carrier.
    const engine::Vec3 size = Size(rider);
    rider.SetParent(nullptr);
    rider.GetTransform().SetLocalScale(size);
    return true;
}

void Riders::SetDownAll(engine::SceneObject& carrier) {
    // Backwards, because SetDown can take a child out of the list and shift the ones after it.
    for (size_t i = carrier.ChildCount(); i-- > 0;) {
        engine::SceneObject& child = *carrier.Child(i);
        if (IsRider(child)) SetDown(carrier, child);
    }
}

} // namespace game
