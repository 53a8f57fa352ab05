/*
 * Maps raw readings to game values, a stick by the length of its vector and a trigger by its pull,
 * through one shared rescaling.
 */
#include "app/core/GamepadAxes.h"

#include <algorithm>

namespace app {

namespace {
float Rescale(float magnitude, float deadZone) {
    return std::clamp((magnitude - deadZone) / (1.0f - deadZone), 0.0f, 1.0f);
}
} // namespace

engine::Vec2 GamepadAxes::Stick(engine::Vec2 raw) {
    const float m = raw.Length();
    if (m <= kStickDeadZone) return {};
    // Scaling the whole vector keeps its direction: (0.575, 0) becomes (0.5, 0).
    const engine::Vec2 out = raw * (Rescale(m, kStickDeadZone) / m);
    return {std::clamp(out.x, -1.0f, 1.0f), std::clamp(out.y, -1.0f, 1.0f)};
}

float GamepadAxes::Trigger(float raw) {
    return raw <= kTriggerDeadZone ? 0.0f : Rescale(raw, kTriggerDeadZone);
}

} // namespace app
