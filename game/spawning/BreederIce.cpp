/*
 * Lists the ice breeder's fields through KindFields, so breederTemplate is left out.
 */
#include "game/spawning/BreederIce.h"

#include "engine/core/TypeRegistry.h"

namespace game {

ZARBO_COMPONENT(BreederIce);

void BreederIce::Fields(engine::FieldVisitor& v) {
    KindFields(v);
    v.Field("iceBreederTemplate", iceBreederTemplate);
}

} // namespace game
