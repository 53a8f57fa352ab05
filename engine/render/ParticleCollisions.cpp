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
      }) {}

} // namespace engine
