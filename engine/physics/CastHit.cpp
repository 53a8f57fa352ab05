/*
 * Answers tag queries on a cast result, giving false without an object.
 */
#include "engine/physics/CastHit.h"

#include "engine/core/SceneObject.h"

namespace engine {

bool CastHit::HasTag(std::string_view tag) const {
    return object && object->CompareTag(tag);
}

} // namespace engine
