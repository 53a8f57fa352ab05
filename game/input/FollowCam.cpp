/*
 * Copies the target's x and y in the late step, keeping its own z; without a target the object
 * stays put.
 */
#include "game/input/FollowCam.h"

#include "engine/core/TypeRegistry.h"

namespace game {

ZARBO_COMPONENT(FollowCam);

void FollowCam::Fields(engine::FieldVisitor& v) {
    v.Field("target", target);
}

void FollowCam::LateFrameStep() {
    if (!target) return;
    const engine::Vec3 over = target->GetTransform().Position();
    engine::Transform& own = GetTransform();
    own.SetPosition({over.x, over.y, own.Position().z});
}

} // namespace game
