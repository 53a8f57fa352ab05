#include "engine/render/ParticleCollisions.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"

namespace engine {

ParticleCollisions::ParticleCollisions(World& world)
    : query_([&world](Vec2 point, float radius, uint32_t mask) {
          std::vector<SceneObject*> touched;
          if (Collider* c = world.System<Physics2D>().OverlapCircle(point, radius, mask))
              touched.push_back(&c->Owner());
          return touched;
      }),
      blockQuery_([&world](Vec2 from, Vec2 to, uint32_t mask) {
          // A point swept along the way; one already inside a collider hits it at once.
          const Vec2 way = to - from;
          return static_cast<bool>(world.System<Physics2D>().CircleCast(from, 0.0f, way, way.Length(), mask));
      }) {}

} // namespace engine
