#pragma once
// Game-pad stick and trigger values as the game reads them. Sticks rest a little off centre, so a
// radial dead zone cuts the rest noise and the range beyond it is stretched back to 0..1: steering
// thresholds such as 0.1 then mean the same on every pad.

#include "engine/core/Vec2.h"

namespace app {

class GamepadAxes {
public:
    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTriggerDeadZone = 0.05f;

    // Raw stick deflection in -1..1 per axis (y down, as the pad reports it).
    static engine::Vec2 Stick(engine::Vec2 raw);
    // Raw trigger pull in 0..1.
    static float Trigger(float raw);
};

} // namespace app
