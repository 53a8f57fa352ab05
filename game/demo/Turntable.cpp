#include "game/demo/Turntable.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace game {

ZARBO_COMPONENT(Turntable);

void Turntable::Fields(engine::FieldVisitor& v) {
    v.Field("degreesPerSecond", degreesPerSecond);
}

// The scaled frame time is 0 while paused, which stops the turn without asking anyone.
void Turntable::FrameStep() {
    GetTransform().RotateAround(degreesPerSecond * GetTime().deltaTime);
}

} // namespace game
