/*
 * Calls for the owner's UiRect at creation and registers the shared fields.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::OnCreate() {
    UiRect::Require(Owner());
}

void Graphic::Fields(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget_);
}

} // namespace engine
