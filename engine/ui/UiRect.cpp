/*
 * Works out a UI element's rectangle on demand from its anchors, pivot, anchored position and size
 * delta. Nothing is cached: Frame() asks ParentFrame(), which calls Frame() on the nearest
 * enclosing UiRect, and so on up until a canvas or the screen ends the chain. Corners, sizes and
 * positions are read from the resulting frame. The setters go the other way and solve for the
 * stored offset or size delta, so what they store fits the parent's frame at the time of the call.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"

namespace engine {

ZARBO_COMPONENT(UiRect);

namespace {
float& Along(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
std::array<Vec3, 4> CornersOf(const RectFrame& f) {
    return {Vec3{f.rectMin.x, f.rectMin.y}, Vec3{f.rectMin.x, f.rectMax.y}, Vec3{f.rectMax.x, f.rectMax.y},
            Vec3{f.rectMax.x, f.rectMin.y}};
}
} // namespace

void UiRect::Fields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("anchoredPosition", anchoredPosition_);
    v.Field("sizeDelta", sizeDelta_);
}

UiRect& UiRect::Require(SceneObject& object) {
    if (auto* rect = object.Find<UiRect>()) return *rect;
    return *object.AddComponent<UiRect>();
}

RectFrame UiRect::ParentFrame() const {
    // An ancestor with neither component is passed over, and its local scale does not enter the
    // result.
    for (const SceneObject* p = Owner().Parent(); p; p = p->Parent()) {
        if (const auto* rect = p->Find<UiRect>()) return rect->Frame();
        if (const auto* canvas = p->Find<Canvas>()) return canvas->Frame();
    }
    // Outside any canvas: screen pixels.
    const Input& input = InputOf(GetWorld());
    return {
        {}, {1, 1}, {}, {static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())}};
}

Vec2 UiRect::AnchorReference(const RectFrame& parent) const {
    // With anchors 0 and 1 and a pivot of 0.25 the reference lies a quarter of the way across the
    // parent; with equal anchors the pivot drops out.
    const Vec2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parent.rectMin + Mul(anchor, parent.Size());
}

RectFrame UiRect::Frame() const {
    if (const auto* canvas = Owner().Find<Canvas>()) return canvas->Frame();
    const RectFrame parent = ParentFrame();
    // Anchors 0 and 1 in a parent 800 wide with a size delta of -20 give a width of 780.
    const Vec2 size = Mul(anchorMax_ - anchorMin_, parent.Size()) + sizeDelta_;
    const Vec3 scale = GetTransform().LocalScale();
    RectFrame f;
    f.pivot = parent.ToScreen(AnchorReference(parent) + anchoredPosition_);
    f.unitScale = Mul(parent.unitScale, {scale.x, scale.y});
    f.rectMin = Mul(-pivot_, size);
    f.rectMax = Mul(Vec2{1, 1} - pivot_, size);
    return f;
}

void UiRect::SetSize(const RectFrame& parent, int axis, float size) {
    Vec2 span = Mul(anchorMax_ - anchorMin_, parent.Size());
    // Solves size = span + delta: a span of 400 and a wanted size of 300 store -100.
    Along(sizeDelta_, axis) = size - Along(span, axis);
}

void UiRect::SetWidth(float width) {
    SetSize(ParentFrame(), 0, width);
}

void UiRect::SetHeight(float height) {
    SetSize(ParentFrame(), 1, height);
}

std::array<Vec3, 4> UiRect::LocalCorners() const {
    return CornersOf(Frame());
}

std::array<Vec3, 4> UiRect::WorldCorners() const {
    const RectFrame f = Frame();
    std::array<Vec3, 4> corners = CornersOf(f);
    for (Vec3& c : corners) c = Vec3(f.ToScreen(c.xy()));
    return corners;
}

Vec3 UiRect::Position() const {
    return Vec3(Frame().pivot);
}

void UiRect::SetPosition(Vec3 pixel) {
    SetLocalPosition(ParentFrame().ToLocal(pixel.xy()));
}

Vec2 UiRect::LocalPosition() const {
    return AnchorReference(ParentFrame()) + anchoredPosition_;
}

void UiRect::SetLocalPosition(Vec2 local) {
    anchoredPosition_ = local - AnchorReference(ParentFrame());
}

} // namespace engine
