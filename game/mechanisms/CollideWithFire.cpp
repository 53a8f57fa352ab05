#include "game/mechanisms/CollideWithFire.h"

#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/render/ParticleEffect.h"
#include "game/common/Utilities.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShootableItem.h"

namespace game {

ZARBO_COMPONENT(CollideWithFire);

void CollideWithFire::Fields(engine::FieldVisitor& v) {
    v.Field("part", part);
}

void CollideWithFire::BeforeFirstFrame() {
    part = Find<engine::ParticleEffect>();
}

void CollideWithFire::OnParticleContact(engine::SceneObject& other) {
    // A flame carried by an enemy does not push its carrier.
    if (Owner().IsDescendantOf(&other)) return;
    auto* body = other.Find<engine::Body2D>();
    const engine::Vec2 from = GetTransform().Position().xy();
    if (auto* robot = other.Find<PlayerControl>()) {
        if (body) Burn(*robot, *body, body->Position() - from);
        return;
    }
    // A shootable is pushed away from the fire, unharmed; one without a body, or right at the fire's
    // centre, has no way to go.
    if (!other.Find<ShootableItem>() || !body) return;
    const engine::Vec2 away = (body->Position() - from).Normalized();
    if (away != engine::Vec2{}) body->AddForce(away * firePush);
}

void CollideWithFire::Burn(PlayerControl& robot, engine::Body2D& body, engine::Vec2 offset) {
    SceneController* controller = robot.sceneControl.Get();
    const std::string& name = Owner().Name();
    if (name.starts_with("Flamethrower")) {
        if (controller) controller->ReduceZarboHealth(1);
        body.AddForce(AcrossTheFlame(offset) * flamePush);
    } else if (name.starts_with("RingOfFire")) {
        if (controller) controller->ReduceZarboHealthMinimalStun(2);
        body.AddForce(engine::Vec2{0.0f, 1.0f} * ringPush);
    } else {
        if (controller) controller->ReduceZarboHealth(2);
        body.AddForce(offset.Normalized() * firePush);
    }
}

// Of the two directions across the flame, the one nearer the robot's side.
engine::Vec2 CollideWithFire::AcrossTheFlame(engine::Vec2 offset) const {
    const float z = GetTransform().Angles().z;
    const engine::Vec2 a = Utilities::RotVector({0.0f, 1.0f}, z - 90.0f);
    const engine::Vec2 b = Utilities::RotVector({0.0f, 1.0f}, z + 90.0f);
    return engine::MathUtil::Angle(a, offset) < engine::MathUtil::Angle(b, offset) ? a : b;
}

} // namespace game
