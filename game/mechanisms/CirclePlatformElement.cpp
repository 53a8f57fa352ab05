#include "game/mechanisms/CirclePlatformElement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/level/PlayerControl.h"
#include "game/mechanisms/Rider.h"

namespace game {

ZARBO_COMPONENT(CirclePlatformElement);

namespace {
engine::SceneObject* Robot(engine::Collider& other) {
    engine::SceneObject& object = other.Owner();
    return object.Find<PlayerControl>() ? &object : nullptr;
}
} // namespace

void CirclePlatformElement::OnTriggerBegin(engine::Collider& other) {
    OnTriggerStay(other);
}

void CirclePlatformElement::OnTriggerStay(engine::Collider& other) {
    if (engine::SceneObject* robot = Robot(other)) Rider::Board(*robot, Owner());
}

void CirclePlatformElement::OnTriggerEnd(engine::Collider& other) {
    if (engine::SceneObject* robot = Robot(other)) Rider::SetDown(*robot, Owner());
}

} // namespace game
