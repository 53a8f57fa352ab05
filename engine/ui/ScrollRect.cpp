/*
 * Slides the content sideways by comparing its pixel edges with the viewport's. Reading, setting
 * and dragging all fetch fresh edges through Edges and work with the width that does not fit in
 * the view; setting and dragging then hand a pixel distance to MoveContent. Without content
 * nothing moves and the position reads 0.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RowLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

ZARBO_COMPONENT(ScrollRect);

void ScrollRect::Fields(FieldVisitor& v) {
    UIControl::Fields(v);
    v.Field("content", content_);
    v.Field("viewport", viewport_);
}

bool ScrollRect::Edges(float& contentMin, float& contentMax, float& viewMin, float& viewMax) const {
    UiRect* content = content_.Get();
    if (!content) return false;
    // Children created this frame must count, as they will once the frame's layout has run.
    if (auto* group = content->Find<RowLayout>()) group->Layout();
    const UiRect* viewport = viewport_.Get();
    const RectFrame c = content->Frame();
    const RectFrame v = (viewport ? *viewport : UiRect::Require(Owner())).Frame();
    contentMin = c.ScreenMin().x;
    contentMax = c.ScreenMax().x;
    viewMin = v.ScreenMin().x;
    viewMax = v.ScreenMax().x;
    return true;
}

float ScrollRect::HorizontalNormalizedPosition() const {
    float cMin, cMax, vMin, vMax;
    if (!Edges(cMin, cMax, vMin, vMax)) return 0.0f;
    const float hidden = (cMax - cMin) - (vMax - vMin);
    // Content from -100 to 500 in a view from 0 to 400 hides 200 pixels and stands at 100 / 200 =
    // 0.5. Nearly equal widths give 0, avoiding a division by zero.
    return std::fabs(hidden) < 1e-4f ? 0.0f : (vMin - cMin) / hidden;
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    float cMin, cMax, vMin, vMax;
    if (!Edges(cMin, cMax, vMin, vMax)) return;
    const float hidden = (cMax - cMin) - (vMax - vMin);
    MoveContent(vMin - position * hidden - cMin);
}

void ScrollRect::PointerDrag(Vec2 pixel) {
    const float dx = pixel.x - lastPointer_.x;
    // Stored before the early returns, so a drag that moved nothing leaves no distance over for
    // the next one.
    lastPointer_ = pixel;
    float cMin, cMax, vMin, vMax;
    if (!Edges(cMin, cMax, vMin, vMax)) return;
    const float hidden = (cMax - cMin) - (vMax - vMin);
    if (hidden <= 0.0f) return;
    // Dragging keeps the content covering the view.
    const float left = std::clamp(cMin + dx, vMin - hidden, vMin);
    MoveContent(left - cMin);
}

void ScrollRect::MoveContent(float pixels) {
    // Both callers come here only after Edges has found the content.
    UiRect* content = content_.Get();
    const Vec3 at = content->Position();
    content->SetPosition({at.x + pixels, at.y, at.z});
}

} // namespace engine
