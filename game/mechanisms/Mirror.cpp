#include "game/mechanisms/Mirror.h"

#include "engine/core/TypeRegistry.h"
#include "game/mechanisms/SwitchableObject.h"

namespace game {

ZARBO_COMPONENT(Mirror);

void Mirror::Fields(engine::FieldVisitor& v) {
    v.Field("turnClockwise", turnClockwise);
    v.Field("turnAnticlockwise", turnAnticlockwise);
    v.Field("rotationStep", rotationStep);
    v.Field("mirrorStartAngle", mirrorStartAngle);
}

void Mirror::BeforeFirstFrame() {
    mirrorStartAngle = GetTransform().LocalAngles().z;
    stepsTurned = 0;
}

void Mirror::PhysicsStep() {
    // Clockwise first: with both flags on, only it is served this step.
    if (!Served(turnClockwise.Get(), -1)) Served(turnAnticlockwise.Get(), +1);
}

// Turns one step in `direction` (+1 anticlockwise) if the flag is on and the limit allows; false when
// the flag was off or empty.
bool Mirror::Served(SwitchableObject* flag, int direction) {
    if (!flag || !flag->switchedOn) return false;
    flag->SwitchOff();
    // The turn so far is counted in steps rather than read back from the reported angle, which wraps
    // at 360 and gathers rounding with every step.
    const float towardLimit = static_cast<float>(direction * stepsTurned) * rotationStep;
    if (towardLimit >= maxMirrorDefection - 0.001f) return true;
    stepsTurned += direction;
    GetTransform().SetLocalAngles(
        {0.0f, 0.0f, mirrorStartAngle + static_cast<float>(stepsTurned) * rotationStep});
    return true;
}

} // namespace game
