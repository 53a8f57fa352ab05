/*
 * Turns the barrel to each shot's angle and later eases it back. SetRotation sets the angle and
 * pushes moveAfter ahead, and FrameStep leaves the barrel alone until that time has passed, so
 * each new shot restarts the wait.
 */
#include "game/level/ZarboBarrel.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace game {

ZARBO_COMPONENT(ZarboBarrel);

namespace {
constexpr float kRestAfterStart = 0.1f;
} // namespace

void ZarboBarrel::Fields(engine::FieldVisitor& v) {
    v.Field("barrelRotation", barrelRotation);
    v.Field("moveAfter", moveAfter);
}

void ZarboBarrel::BeforeFirstFrame() {
    moveAfter = GetTime().Now() + kRestAfterStart;
}

void ZarboBarrel::SetRotation(float angle) {
    const engine::Transform* robot = GetTransform().Parent();
    const float robotRotation = robot ? robot->Angles().z : 0.0f;
    // Brings the angle to the short way round: 350 with an unturned robot gives 530, then 170,
    // then -10.
    barrelRotation = engine::MathUtil::FmodKeepSign(angle + 180.0f - robotRotation, 360.0f) - 180.0f;
    ApplyRotation();
    moveAfter = GetTime().Now() + aimedFor;
}

void ZarboBarrel::FrameStep() {
    if (GetTime().Now() <= moveAfter) return;
    barrelRotation = engine::MathUtil::MoveTowardsAngle(barrelRotation, 0.0f, swingPerFrame);
    ApplyRotation();
}

void ZarboBarrel::ApplyRotation() {
    GetTransform().SetLocalAngles({0.0f, 0.0f, barrelRotation});
}

} // namespace game
