/*
 * Places the owner's active UiRect children side by side in the owner's local units. Layout first
 * measures them, then resizes the owner if asked, and only then reads the owner's frame, so the
 * walk from its left edge starts from the final rectangle.
 */
#include "engine/ui/RowLayout.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

#include <cmath>
#include <vector>

namespace engine {

ZARBO_COMPONENT(RowLayout);

void RowLayout::Fields(FieldVisitor& v) {
    v.Field("paddingLeft", paddingLeft_);
    v.Field("paddingRight", paddingRight_);
    v.Field("spacing", spacing_);
    v.Field("fitContentWidth", fitContentWidth_);
}

void RowLayout::Layout() {
    UiRect& self = UiRect::Require(Owner());
    std::vector<UiRect*> row;
    for (const auto& child : Owner().Children())
        if (auto* rect = child->Find<UiRect>(); rect && child->ActiveSelf()) row.push_back(rect);

    // Widths as drawn: the child's rectangle times its own scale.
    auto widthOf = [](const UiRect& r) { return std::fabs(r.RectWidth() * r.GetTransform().LocalScale().x); };
    if (fitContentWidth_) {
        float total = static_cast<float>(paddingLeft_ + paddingRight_);
        for (size_t i = 0; i < row.size(); ++i) total += widthOf(*row[i]) + (i > 0 ? spacing_ : 0.0f);
        self.SetWidth(total);
    }

    const RectFrame frame = self.Frame();
    const float middle = (frame.rectMin.y + frame.rectMax.y) * 0.5f;
    float x = frame.rectMin.x + static_cast<float>(paddingLeft_);
    for (UiRect* child : row) {
        const float width = widthOf(*child);
        const float height = std::fabs(child->RectHeight() * child->GetTransform().LocalScale().y);
        // The position set is that of the child's pivot, not its corner: from x = 10, a child 100
        // wide with pivot.x 0.5 goes to 60. With pivot.y 0 and height 40 it goes 20 below the
        // middle.
        child->SetLocalPosition({x + child->Pivot().x * width, middle + (child->Pivot().y - 0.5f) * height});
        x += width + spacing_;
    }
}

} // namespace engine
