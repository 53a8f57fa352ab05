#pragma once
// The closest hit of a ray or circle cast. distance is how far along the direction the ray (or the
// circle's centre) travelled before the hit, fraction that distance over the cast's length. No hit reads
// false and holds no collider.

#include "engine/core/Vec2.h"

#include <string_view>

namespace engine {

class Collider;
class SceneObject;

struct CastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
    // Whether the hit object carries the tag; false for no hit.
    bool HasTag(std::string_view tag) const;
};

} // namespace engine
