#pragma once
// Where particle effects ask what their particles touch: by default the 2D physics (the object of a
// collider on the mask's layers that the particle's circle reaches into), and whether a particle's
// centre met a collider on the mask's layers on its way since the last look (a wall it dies on). Tests
// may replace the queries.

#include "engine/core/Vec2.h"
#include "engine/core/World.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class ParticleCollisions final : public WorldSystem {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Particles;
    // The objects whose colliders overlap the circle, on the layers of `mask`.
    using Query = std::function<std::vector<SceneObject*>(Vec2 point, float radius, uint32_t mask)>;

    // True when the way from `from` to `to`, or `to` itself, is in a collider on the layers of `mask`.
    using BlockQuery = std::function<bool(Vec2 from, Vec2 to, uint32_t mask)>;

    explicit ParticleCollisions(World& world);

    void SetQuery(Query query) { query_ = std::move(query); }
    void SetBlockQuery(BlockQuery query) { blockQuery_ = std::move(query); }
    std::vector<SceneObject*> Touching(Vec2 point, float radius, uint32_t mask) const {
        return query_ ? query_(point, radius, mask) : std::vector<SceneObject*>{};
    }
    bool Blocked(Vec2 from, Vec2 to, uint32_t mask) const {
        return blockQuery_ && blockQuery_(from, to, mask);
    }

private:
    Query query_;
    BlockQuery blockQuery_;
};

} // namespace engine
