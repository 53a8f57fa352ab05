/*
 * Turns a list of piece templates into flying debris on the first frame. BeforeFirstFrame gives
 * every template one slice of the upward fan and a random speed around the set one, then hands it
 * to ShotObject::Throw at this object's position.
 */
#include "game/level/DebrisBurst.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/level/ShotObject.h"

#include <cmath>
#include <numbers>

namespace game {

ZARBO_COMPONENT(DebrisBurst);

void DebrisBurst::Fields(engine::FieldVisitor& v) {
    v.Field("pieces", pieces);
    v.Field("speed", speed);
    v.Field("fanAngle", fanAngle);
    v.Field("towardViewer", towardViewer);
}

void DebrisBurst::BeforeFirstFrame() {
    engine::Random& random = GetWorld().Rng();
    const engine::Vec3 at = GetTransform().Position();
    const float n = static_cast<float>(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Each piece has its own slice of the fan, so they never leave as one clump.
        const float slice = fanAngle / n;
        // With three pieces and a fan of 150 degrees a slice is 50 degrees, so the first piece
        // leaves somewhere between 25 and 55 degrees, where 90 is straight up.
        const float degrees =
            90.0f - fanAngle * 0.5f + slice * (static_cast<float>(i) + random.Range(0.2f, 0.8f));
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const float s = speed * random.Range(0.67f, 1.33f);
        const engine::Vec3 velocity{std::cos(radians) * s, std::sin(radians) * s,
                                    -towardViewer * random.Range(0.5f, 1.5f)};
        ShotObject::Throw(Owner().GetScene(), pieces[i], velocity, at);
    }
}

} // namespace game
