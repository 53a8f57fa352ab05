#pragma once
// Where particle effects ask what their particles touch. The host connects it to the 2D physics (an
// overlap of a circle with the colliders on the mask's layers); with nothing connected, particles touch
// nothing.

#include "engine/core/Vec2.h"
#include "engine/core/World.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class ParticleCollisions final : public WorldSystem {
  public:
    // The objects whose colliders overlap the circle, on the layers of `mask`.
    using Query = std::function<std::vector<SceneObject*>(Vec2 point, float radius, uint32_t mask)>;

    explicit ParticleCollisions(World&) {}

    void SetQuery(Query query) { query_ = std::move(query); }
    std::vector<SceneObject*> Touching(Vec2 point, float radius, uint32_t mask) const {
        return query_ ? query_(point, radius, mask) : std::vector<SceneObject*>{};
    }

  private:
    Query query_;
};

} // namespace engine
