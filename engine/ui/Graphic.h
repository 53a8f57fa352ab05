#pragma once
// Base of the UI elements that paint (images and texts): a colour, and whether the element catches
// pointer presses (a raycast target blocks what lies below it even without a control).

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Graphic : public Component {
public:
    void OnCreate() override;
    void Fields(FieldVisitor& v) override;

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    UiRect& Rect() const { return UiRect::Require(Owner()); }
    virtual void Draw(DrawList& out) const = 0;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

} // namespace engine
