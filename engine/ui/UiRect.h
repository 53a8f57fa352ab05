#pragma once
// Placement of a UI element inside its parent's rectangle (or the canvas): anchors give the part of the
// parent it is tied to, the pivot the point of its own rectangle that the anchored position places, and
// the size delta what it adds to the anchors' span. Units are the canvas's reference units; on screen
// they are scaled by the canvas and by the object's local scale (its Transform's, x and y), so a child
// of the canvas with scale s has corners at position + corner * canvas scale * s.
//
// UI elements are placed here; the Transform contributes only its local scale.

#include "engine/core/Component.h"
#include "engine/ui/RectFrame.h"

#include <array>

namespace engine {

class UiRect final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    // The object's rectangle, added when it has none.
    static UiRect& Require(SceneObject& object);

    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }

    RectFrame Frame() const;
    float RectWidth() const { return Frame().Size().x; }
    float RectHeight() const { return Frame().Size().y; }
    // Resize along one axis, the other untouched, keeping the pivot where it is.
    void SetWidth(float width);
    void SetHeight(float height);

    // Bottom-left, top-left, top-right, bottom-right: around the pivot in local units (z = 0), or on
    // screen in pixels.
    std::array<Vec3, 4> LocalCorners() const;
    std::array<Vec3, 4> WorldCorners() const;

    // The pivot on screen in pixels (z = 0); setting it moves the element there, off screen included.
    Vec3 Position() const;
    void SetPosition(Vec3 pixel);
    // The pivot in the parent's local units, measured from the parent's pivot.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 local);

private:
    RectFrame ParentFrame() const;
    Vec2 AnchorReference(const RectFrame& parent) const;
    void SetSize(const RectFrame& parent, int axis, float size);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100.0f, 100.0f};
};

} // namespace engine
