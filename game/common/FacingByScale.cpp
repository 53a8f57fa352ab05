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
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    const engine::Vec3 world = transform.LossyScale();
    transform.SetLocalScale({Ratio(wanted.x, world.x), Ratio(wanted.y, world.y), 1.0f});
}

} // namespace game
