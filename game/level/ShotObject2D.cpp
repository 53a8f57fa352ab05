/*
 * Starts a piece of debris flying with a random spin and removes it after a fixed time. The
 * lifetime runs as a sequence begun before the first frame, so no per-frame check is needed.
 */
#include "game/level/ShotObject2D.h"

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Body3D.h"

namespace game {

ZARBO_COMPONENT(ShotObject2D);

namespace {
constexpr float kMaxSpin = 10.0f; // radians a second, counterclockwise only
} // namespace

void ShotObject2D::BeforeFirstFrame() {
    StartSequence(DestroyWhenOld());
}

engine::Sequence ShotObject2D::DestroyWhenOld() {
    co_await engine::WaitSeconds{lifetime};
    GetWorld().Destroy(&Owner());
}

void ShotObject2D::SetVelocityAndPosition(engine::Vec3 velocity, engine::Vec3 position) {
    auto* body = Find<engine::Body3D>();
    if (!body) {
        engine::Log::Write("QK", "ShotObject2D on " + Owner().Path() + " has no Body3D: it cannot fly");
        return;
    }
    body->SetPosition(position);
    // The range starts at zero, so the spin lies between 0 and about 573 degrees a second.
    body->SetAngularVelocity(
        {0.0f, 0.0f, GetWorld().Rng().Range(0.0f, kMaxSpin) * engine::kDegreesPerRadian});
    body->SetVelocity(velocity);
}

} // namespace game
