/*
 * Turns trigger events of the robot's colliders into calls that have Riders carry it on this piece
 * or set it down.
 */
#include "game/mechanisms/CirclePlatformElement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/level/PlayerControl.h"
#include "game/mechanisms/Riders.h"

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

// Asked for at every stay event, not just on entry, so that a robot set down by a neighbouring
// piece is taken up here.
void CirclePlatformElement::OnTriggerStay(engine::Collider& other) {
    if (engine::SceneObject* robot = Robot(other)) Riders::Carry(Owner(), *robot);
}

void CirclePlatformElement::OnTriggerEnd(engine::Collider& other) {
    if (engine::SceneObject* robot = Robot(other)) Riders::SetDown(Owner(), *robot);
}

} // namespace game
