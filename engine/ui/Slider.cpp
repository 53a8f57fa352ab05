/*
 * Keeps a value within its limits and shows it through the anchors of two optional rectangles.
 * Pointer positions become values in SetValueAt and join code and bound operations in SetValue,
 * which stores, updates the visuals and notifies, in that order. Start-up goes through
 * BeforeFirstFrame instead, which notifies nobody.
 */
#include "engine/ui/Slider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/data/ParseNumber.h"

#include <algorithm>
#include <cmath>

namespace engine {

ZARBO_COMPONENT(Slider);

void Slider::Fields(FieldVisitor& v) {
    UIControl::Fields(v);
    v.Field("minValue", minValue_);
    v.Field("maxValue", maxValue_);
    v.Field("value", value_);
    v.Field("wholeNumbers", wholeNumbers_);
    v.Field("onValueChanged", onValueChanged_);
    v.Field("fillRect", fillRect_);
    v.Field("handleRect", handleRect_);
}

void Slider::Operations(OperationVisitor& ops) {
    ops.OpFloat("SetValue", [this](float value) { SetValue(value); });
}

void Slider::BeforeFirstFrame() {
    // The authored value is brought into range quietly, as loading is not a change.
    value_ = Constrained(value_);
    UpdateVisuals();
}

float Slider::Constrained(float value) const {
    // The limits may come in either order, but clamp needs the lower one first.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    value = std::clamp(value, lo, hi);
    // nearbyint rounds halves to even, as the game's rounding does elsewhere.
    return wholeNumbers_ ? std::nearbyint(value) : value;
}

float Slider::NormalizedValue() const {
    const float span = maxValue_ - minValue_;
    return span == 0.0f ? 0.0f : (value_ - minValue_) / span;
}

void Slider::SetValue(float value) {
    const float next = Constrained(value);
    // This also ends the recursion when a handler sets the same value again.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    Notify("onValueChanged", onValueChanged_, listeners_, {NumberText(value_)}, value_);
}

void Slider::SetValueAt(Vec2 pixel) {
    const RectFrame f = UiRect::Require(Owner()).Frame();
    const Vec2 lo = f.ScreenMin();
    const Vec2 hi = f.ScreenMax();
    // With limits 0 and 10 over pixels 100 to 300, a pointer at 250 gives t = 0.75 and 7.5, which
    // whole numbers turn into 8. A rectangle without width gives minValue.
    const float t = hi.x > lo.x ? std::clamp((pixel.x - lo.x) / (hi.x - lo.x), 0.0f, 1.0f) : 0.0f;
    SetValue(minValue_ + t * (maxValue_ - minValue_));
}

void Slider::UpdateVisuals() {
    const float t = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    if (UiRect* fill = fillRect_.Get()) {
        fill->SetAnchorMin({0.0f, fill->AnchorMin().y});
        fill->SetAnchorMax({t, fill->AnchorMax().y});
    }
    if (UiRect* handle = handleRect_.Get()) {
        // Both x anchors sit at t, so the handle moves with the value, while the fill stretches
        // from 0 to t.
        handle->SetAnchorMin({t, handle->AnchorMin().y});
        handle->SetAnchorMax({t, handle->AnchorMax().y});
    }
}

} // namespace engine
