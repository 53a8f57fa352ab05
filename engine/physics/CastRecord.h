#pragma once
// A ray or circle cast as physics answered it, kept for the debug overlay. A ray has radius 0; `end`
// is where the cast stopped: at the hit, or at its full length.

#include "engine/core/Vec2.h"

namespace engine {

struct CastRecord {
    Vec2 origin;
    Vec2 end;
    float radius = 0.0f;
    bool hit = false;
    Vec2 point;
};

} // namespace engine
