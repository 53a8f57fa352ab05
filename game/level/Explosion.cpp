/*
 * Plays one impact effect from its first frame to its end: it moves the object in front of the
 * game plane, sounds one of two sources and schedules its own removal.
 */
#include "game/level/Explosion.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

ZARBO_COMPONENT(Explosion);

namespace {
// In front of the game plane, toward the camera.
constexpr float kFrontOfPlane = -0.5f;
} // namespace

void Explosion::Fields(engine::FieldVisitor& v) {
    v.Field("laserBoltImpact", laserBoltImpact);
    v.Field("laserBoltImpactOnNothingInteresting", laserBoltImpactOnNothingInteresting);
    v.Field("hitNothingInteresting", hitNothingInteresting);
}

void Explosion::BeforeFirstFrame() {
    const engine::Vec3 at = GetTransform().Position();
    GetTransform().SetPosition({at.x, at.y, kFrontOfPlane});
    // Read only once, so the flag must be set between creation and the first frame.
    const auto& sound = hitNothingInteresting ? laserBoltImpactOnNothingInteresting : laserBoltImpact;
    if (sound) sound->Play();
    GetWorld().Destroy(&Owner(), lifetime);
}

} // namespace game
