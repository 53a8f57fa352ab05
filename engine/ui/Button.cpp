/*
 * Funnels a pointer release over the button and the scene-callable Click operation into one
 * method, which hands both kinds of receiver to Notify.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ZARBO_COMPONENT(Button);

void Button::Fields(FieldVisitor& v) {
    UIControl::Fields(v);
    v.Field("onClick", onClick_);
}

void Button::Operations(OperationVisitor& ops) {
    ops.Op("Click", [this] { Click(); });
}

void Button::Click() {
    Notify("onClick", onClick_, listeners_, {});
}

void Button::PointerUp(Vec2, bool over) {
    if (over) Click();
}

} // namespace engine
