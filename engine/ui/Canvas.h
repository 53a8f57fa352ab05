#pragma once
// A screen-space overlay: its rectangle is the whole screen, measured in reference units, referenceWidth
// across (800), so one unit is screen width / referenceWidth pixels; on a screen wider than the
// reference shape (referenceWidth x referenceHeight, 800 x 450) the height rules instead, so that a wide
// window widens the canvas rather than making everything taller than the screen. Shown while its object is
// active and it is enabled; canvases paint in ascending sort order, later ones on top, and every canvas is
// its own overlay, nested ones included.

#include "engine/core/Component.h"
#include "engine/ui/RectFrame.h"

#include <vector>

namespace engine {

class Graphic;

class Canvas final : public Component {
public:
    void OnCreate() override;
    void Fields(FieldVisitor& v) override;

    float ReferenceWidth() const { return referenceWidth_; }
    float ReferenceHeight() const { return referenceHeight_; }
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    // Pixels per reference unit.
    float ScaleFactor() const;
    // The screen as a rectangle around its centre, in reference units.
    RectFrame Frame() const;

    // The shown canvases of the world in painting order.
    static std::vector<Canvas*> Shown(const World& world);
    // This canvas's shown graphics in painting order (parents before children), without nested canvases.
    std::vector<Graphic*> ShownGraphics() const;

private:
    float referenceWidth_ = 800.0f;
    float referenceHeight_ = 450.0f; // 0: the width alone sets the scale
    int sortOrder_ = 0;
};

} // namespace engine
