/*
 * Throws debris from a broken object and clears it away again. ThrowVelocity picks a random
 * velocity, Throw creates the piece and hands that velocity to SetVelocityAndPosition, and from
 * then on the physics body carries the piece. FrameStep measures its age from the time noted
 * before the first frame.
 */
#include "game/level/ShotObject.h"

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/physics/Body3D.h"

#include <cmath>

namespace game {

ZARBO_COMPONENT(ShotObject);

namespace {
constexpr float kMaxSpin = 10.0f; // radians a second
constexpr float kThrowSpread = 2.0f;
constexpr float kThrowNearest = -30.0f;
constexpr float kThrowFarthest = -10.0f;

// The engine's bodies spin in degrees a second.
float Spin(engine::Random& random) {
    // Either direction is equally likely; 10 radians a second is about 573 degrees a second.
    return random.Range(-kMaxSpin, kMaxSpin) * engine::kDegreesPerRadian;
}
} // namespace

void ShotObject::Fields(engine::FieldVisitor& v) {
    v.Field("shape2d", shape2d);
    v.Field("creationTime", creationTime);
}

void ShotObject::SetVelocityAndPosition(engine::Vec3 velocity, engine::Vec3 position) {
    auto* body = Find<engine::Body3D>();
    if (!body) {
        engine::Log::Write("QK", "ShotObject on " + Owner().Path() + " has no Body3D: it cannot fly");
        return;
    }
    engine::Random& random = GetWorld().Rng();
    engine::Vec3 spin;
    if (shape2d) {
        spin.z = Spin(random);
    } else {
        spin.x = Spin(random);
        spin.y = Spin(random);
        spin.z = Spin(random);
    }
    // Object and body are both moved, so neither is left at the place the template gave it.
    GetTransform().SetPosition(position);
    body->SetPosition(position);
    body->SetAngularVelocity(spin);
    body->SetVelocity(velocity);
}

engine::Vec3 ShotObject::ThrowVelocity(engine::Random& random, engine::Vec2 bulletVelocity) {
    // A bolt flying right at (25, 0) gives x between 3 and 7 and y between -2 and 2; one flying up
    // at (0, 25) adds only 1.25 to y.
    const float x = random.Range(-kThrowSpread, kThrowSpread) + bulletVelocity.x / 5.0f;
    const float y = random.Range(-kThrowSpread, kThrowSpread) + bulletVelocity.y / 20.0f;
    return {x, y, random.Range(kThrowNearest, kThrowFarthest)};
}

engine::SceneObject* ShotObject::Throw(engine::Scene& scene, const engine::AssetRef<engine::Template>& piece,
                                       engine::Vec3 velocity, engine::Vec3 position) {
    engine::SceneObject* thrown = engine::CreateInstance(scene, piece);
    if (!thrown) return nullptr;
    // A piece without this component is still returned, but it stays where its creation put it.
    if (auto* debris = thrown->Find<ShotObject>()) debris->SetVelocityAndPosition(velocity, position);
    return thrown;
}

void ShotObject::BeforeFirstFrame() {
    creationTime = GetTime().Now();
}

void ShotObject::FrameStep() {
    const bool offPlane = std::fabs(GetTransform().Position().z) > farFromPlane;
    if (offPlane || GetTime().Now() > creationTime + lifetime) GetWorld().Destroy(&Owner());
}

} // namespace game
