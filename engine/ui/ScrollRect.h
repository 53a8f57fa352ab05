#pragma once
// A horizontal scroll view: its content slides inside the viewport (its own rectangle unless another is
// named). The normalised position is 0 with the content's left edge at the viewport's left and 1 with
// the right edges together; code may set it past either end. A drag that starts on the view, or on a
// button in it and moves more than a few pixels, slides the content and stays within 0..1.

#include "engine/ui/UIControl.h"
#include "engine/ui/UiRect.h"

namespace engine {

class ScrollRect final : public UIControl {
public:
    void Fields(FieldVisitor& v) override;

    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);

    void PointerDown(Vec2 pixel) override { lastPointer_ = pixel; }
    void PointerDrag(Vec2 pixel) override;
    bool KeepsDrag() const override { return true; }

private:
    // Left and right edges in pixels of the content and the viewport, after the content's layout.
    bool Edges(float& contentMin, float& contentMax, float& viewMin, float& viewMax) const;
    void MoveContent(float pixels);

    Ref<UiRect> content_;
    Ref<UiRect> viewport_;
    Vec2 lastPointer_;
};

} // namespace engine
