/*
 * Picks growing, shrinking or removal by the time since the mark's own first frame, while
 * AppearancePulse changes the scale by each frame's share of time.
 */
#include "game/spawning/EnemyAppears.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

ZARBO_COMPONENT(EnemyAppears);

namespace {
constexpr float kGrowUntil = 1.0f;
constexpr float kGoneAt = 2.0f;
} // namespace

void EnemyAppears::Fields(engine::FieldVisitor& v) {
    v.Field("startTime", startTime);
    v.Field("scalingFactor", scalingFactor);
}

void EnemyAppears::BeforeFirstFrame() {
    // Replaces any startTime that came in through Fields, so the age counts from here.
    startTime = GetTime().Now();
    AppearancePulse::Begin(GetTransform(), scalingFactor);
}

void EnemyAppears::FrameStep() {
    const float t = GetTime().Now() - startTime;
    if (t < kGrowUntil)
        AppearancePulse::Grow(GetTransform(), scalingFactor, GetTime().deltaTime);
    else if (t < kGoneAt)
        AppearancePulse::Shrink(GetTransform(), scalingFactor, GetTime().deltaTime);
    else
        GetWorld().Destroy(&Owner());
}

} // namespace game
