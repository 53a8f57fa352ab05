#pragma once
// Stateless vector helpers shared by the robot, the enemies and the mechanisms. Single precision on
// purpose: recorded runs rely on the exact float results.

#include "engine/core/Vec2.h"

namespace game {

class Utilities {
public:
    // Turns inVect counterclockwise by angle degrees.
    static engine::Vec2 RotVector(engine::Vec2 inVect, float angle);
    // The angle in (0, 360] that turns straight up onto v: up 360, left 90, down 180, right 270.
    static float VectorToAngle(engine::Vec2 v);
    static double AbsoluteValueOf(double number) { return number < 0 ? -number : number; }
};

} // namespace game
