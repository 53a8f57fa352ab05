#include "game/mechanisms/BridgeSegment.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Contact.h"
#include "game/level/PlayerControl.h"
#include "game/mechanisms/Riders.h"

namespace game {

ZARBO_COMPONENT(BridgeSegment);

namespace {
engine::SceneObject* Robot(const engine::Contact& contact) {
    engine::SceneObject* other = contact.otherObject;
    return other && other->Find<PlayerControl>() ? other : nullptr;
}
} // namespace

void BridgeSegment::OnContactBegin(const engine::Contact& contact) {
    engine::SceneObject* robot = Robot(contact);
    if (robot && touches_.Begin(contact)) Riders::Carry(Owner(), *robot);
}

// A robot set down by the piece it left, while it still touches this one, comes aboard here.
void BridgeSegment::OnContactStay(const engine::Contact& contact) {
    engine::SceneObject* robot = Robot(contact);
    if (robot && !robot->Parent()) Riders::Carry(Owner(), *robot);
}

void BridgeSegment::OnContactEnd(const engine::Contact& contact) {
    engine::SceneObject* robot = Robot(contact);
    if (robot && touches_.End(contact)) Riders::SetDown(Owner(), *robot);
}

} // namespace game
