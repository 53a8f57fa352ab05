#pragma once
// What a Box2D body and its object's transform last agreed on. The transform side is compared exactly
// to tell a move by game code from our own write-back; the body side tells a move by the simulation.

#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"

namespace engine {

struct PoseCache {
    Vec2 position;
    Quat rotation;
    Vec2 bodyPosition{0, 0};
    float bodyAngle = 0.0f;
};

} // namespace engine
