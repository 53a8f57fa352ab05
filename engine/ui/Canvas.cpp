/*
 * Works out the canvas's scale and rectangle, and which canvases and graphics are shown in what
 * order. Frame builds on ScaleFactor, and both read the screen size at each call, so nothing here
 * has to be refreshed after a resize.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace engine {

ZARBO_COMPONENT(Canvas);

namespace {
void CollectGraphics(const SceneObject& object, const Canvas& canvas, std::vector<Graphic*>& out) {
    if (!object.ActiveSelf()) return;
    // Another canvas ends the walk for its whole subtree, whose graphics are collected through
    // that canvas instead.
    if (const auto* inner = object.Find<Canvas>(); inner && inner != &canvas) return;
    for (const auto& c : object.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled()) out.push_back(g);
    for (const auto& child : object.Children()) CollectGraphics(*child, canvas, out);
}
} // namespace

void Canvas::OnCreate() {
    GetWorld().System<UISystem>();
} // the canvas's input needs the event system

void Canvas::Fields(FieldVisitor& v) {
    v.Field("referenceWidth", referenceWidth_);
    v.Field("referenceHeight", referenceHeight_);
    v.Field("sortOrder", sortOrder_);
}

float Canvas::ScaleFactor() const {
    const Input& input = InputOf(GetWorld());
    const float width = static_cast<float>(input.ScreenWidth());
    const float height = static_cast<float>(input.ScreenHeight());
    if (referenceWidth_ <= 0.0f) return 1.0f;
    const float byWidth = width / referenceWidth_;
    // The smaller factor wins so that the reference area fits both ways: 800 x 450 on a 1600 x 600
    // screen gives min(2, 1.33).
    return referenceHeight_ > 0.0f ? std::min(byWidth, height / referenceHeight_) : byWidth;
}

RectFrame Canvas::Frame() const {
    const Input& input = InputOf(GetWorld());
    const Vec2 pixels{static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
    const float f = ScaleFactor();
    // A screen of size zero makes the factor 0, which must not be divided by. At 1600 x 600 the
    // half size is 600 x 225 units.
    const Vec2 half = f > 0.0f ? pixels * (0.5f / f) : pixels * 0.5f;
    return {pixels * 0.5f, {f, f}, -half, half};
}

std::vector<Canvas*> Canvas::Shown(const World& world) {
    std::vector<Canvas*> shown;
    world.ForEachRegistered<Canvas>([&shown](Canvas& c) {
        if (c.IsActiveAndEnabled()) shown.push_back(&c);
    });
    // Stable, so canvases with equal sort orders keep the order in which the world lists them.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder_ < b->sortOrder_; });
    return shown;
}

std::vector<Graphic*> Canvas::ShownGraphics() const {
    std::vector<Graphic*> out;
    CollectGraphics(Owner(), *this, out);
    return out;
}

} // namespace engine
