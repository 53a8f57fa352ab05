#include "game/mechanisms/DoorController.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/TextCheckRegistry.h"
#include "game/mechanisms/SwitchableObject.h"

#include <cmath>

namespace game {

ZARBO_COMPONENT(DoorController);

[[maybe_unused]] const bool kChecked = engine::TextCheckRegistry::Instance().Add<DoorController>(
    [](DoorController& door, const engine::TextCheckRegistry::Report& report) {
        for (const std::string& message : SwitchableObject::EmptyEntries(door.switchables))
            report("switchables", message);
    });

void DoorController::Fields(engine::FieldVisitor& v) {
    v.Field("clockwiseNotAnticlockwise", clockwiseNotAnticlockwise);
    v.Field("switchables", switchables);
    v.Field("moving", moving);
    v.Field("startAngle", startAngle);
    v.Field("finishAngle", finishAngle);
    v.Field("rotationalVelocity", rotationalVelocity);
}

void DoorController::BeforeFirstFrame() {
    startAngle = GetTransform().LocalAngles().z;
    finishAngle = clockwiseNotAnticlockwise ? startAngle - 90.0f : startAngle + 90.0f;
}

void DoorController::PhysicsStep() {
    const float target = AllSwitchesOn() ? finishAngle : startAngle;
    const float z = GetTransform().LocalAngles().z;
    // Compared the short way round: the reported angle is 0..360 while the targets may be negative, so a
    // plain difference would never come near and the door would creep on with its sound running.
    const float off = std::abs(engine::MathUtil::DeltaAngle(z, target));
    if (off == 0.0f) {
        StopMoving();
    } else if (off < 0.5f) {
        StopMoving();
        SnapTo(target);
    } else {
        SwingToward(z, target);
    }
}

// Every flag on; an empty entry is skipped, and a door with none opens.
bool DoorController::AllSwitchesOn() const {
    for (const auto& flag : switchables)
        if (flag && !flag->switchedOn) return false;
    return true;
}

void DoorController::SnapTo(float angle) {
    rotationalVelocity = 0.0f;
    GetTransform().SetLocalAngles({0.0f, 0.0f, angle});
}

void DoorController::SwingToward(float current, float target) {
    const float next = engine::MathUtil::SpringTowardsAngle(current, target, rotationalVelocity,
                                                            doorOpeningTime, GetTime().deltaTime);
    GetTransform().SetLocalAngles({0.0f, 0.0f, next});
    if (GetTransform().LocalAngles().z != current)
        PlayMoving();
    else
        StopMoving();
}

void DoorController::PlayMoving() {
    if (moving && !moving->IsPlaying()) moving->Play();
}

void DoorController::StopMoving() {
    if (moving) moving->Stop();
}

} // namespace game
