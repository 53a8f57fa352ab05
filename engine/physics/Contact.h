#pragma once
// One contact as its receiver sees it. `collider` is the receiver's own collider; everything named
// "other" belongs to the object it touched. The normal is the unit normal at the first contact point,
// pointing from the other object toward the receiver; the same contact seen from the other side has the
// negated normal. relativeVelocity is the other body's velocity at the point minus the receiver's: as
// they met for a begin, after the step for a stay. An end event has contactCount 0 and repeats the point,
// normal and velocity last reported.

#include "engine/core/Vec2.h"

namespace engine {

class Body2D;
class Collider;
class SceneObject;

struct Contact {
    SceneObject* otherObject = nullptr;
    Collider* collider = nullptr;
    Collider* otherCollider = nullptr;
    // Null when the other collider has no body (it is then static).
    Body2D* otherBody = nullptr;
    Vec2 point;
    Vec2 normal;
    Vec2 relativeVelocity;
    int contactCount = 0;
};

} // namespace engine
