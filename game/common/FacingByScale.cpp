/*
 * Reads facing from the sign of the world scale's x, and sets it by dividing the wanted world
 * scale by the parent's. A world x of exactly 0 faces neither way.
 */
#include "game/common/FacingByScale.h"

#include "engine/core/Transform.h"

namespace game {

namespace {
float Ratio(float wanted, float world) {
    return world != 0.0f ? wanted / world : 1.0f;
}
} // namespace

bool FacingByScale::FacesLeft(const engine::Transform& transform) {
    return transform.LossyScale().x > 0.0f;
}

bool FacingByScale::FacesRight(const engine::Transform& transform) {
    return transform.LossyScale().x < 0.0f;
}

void FacingByScale::Face(engine::Transform& transform, engine::Vec3 wanted) {
    transform.SetLocalScale(LocalScaleFor(transform, wanted));
}

// At a local scale of (1, 1, 1) the world scale is the parents'.
engine::Vec3 FacingByScale::LocalScaleFor(const engine::Transform& transform, engine::Vec3 wanted) {
    const engine::Transform* parent = transform.Parent();
    const engine::Vec3 world = parent ? parent->LossyScale() : engine::Vec3{1.0f, 1.0f, 1.0f};
    // Under a parent with x scale -2, a wanted x of 1 gives a local x of -0.5.
    return {Ratio(wanted.x, world.x), Ratio(wanted.y, world.y), 1.0f};
}

} // namespace game
