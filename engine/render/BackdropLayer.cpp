/*
 * Draws one layer of a scene look as flat triangles placed by the object's transform. The name and
 * index are the stored choice; Resolve turns them into the shared look that Draw reads, on
 * creation and after each Use. A null look means nothing is drawn.
 */
#include "engine/render/BackdropLayer.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <array>

namespace engine {

ZARBO_COMPONENT(BackdropLayer);

void BackdropLayer::Fields(FieldVisitor& v) {
    v.Field("look", lookName_);
    v.Field("layer", layer_);
    v.Field("halfSize", halfSize_);
    Renderer::Fields(v);
}

void BackdropLayer::OnCreate() {
    Resolve();
}

void BackdropLayer::Use(std::string look, int layer) {
    lookName_ = std::move(look);
    layer_ = layer;
    Resolve();
}

// Drops the old look first, so an empty name or a world without assets leaves none. With three
// layers, 0 to 2 pass; -1 or 3 is logged and cleared, so Draw can index unchecked.
void BackdropLayer::Resolve() {
    look_.reset();
    if (lookName_.empty() || !GetWorld().HasAssets()) return;
    look_ = SceneLook::Load(GetWorld().Assets(), lookName_);
    if (layer_ >= 0 && static_cast<size_t>(layer_) < look_->Layers().size()) return;
    Log::Error("Look", Owner().Path() + ": BackdropLayer.layer: the look \"" + lookName_ +
                           "\" has no layer " + std::to_string(layer_) + "; nothing drawn");
    look_.reset();
}

AxisBox BackdropLayer::Bounds() const {
    const Transform::Axes& place = GetTransform().WorldAxes();
    const float h = halfSize_;
    const std::array<Vec3, 4> corners{place({-h, -h, 0}), place({h, -h, 0}), place({h, h, 0}),
                                      place({-h, h, 0})};
    return BoxAround(corners.data(), corners.size(), place.origin);
}

void BackdropLayer::Draw(const CameraProjection& camera, DrawList& out) const {
    if (!look_) return;
    const Transform::Axes& place = GetTransform().WorldAxes();
    const float h = halfSize_;
    // Layer points count in half sizes: at halfSize 10, (0.5, -1) is local (5, -10, 0).
    auto at = [&](Vec2 p) { return place({p.x * h, p.y * h, 0.0f}); };
    for (const ShadedTriangle& t : look_->LayerTriangles(static_cast<size_t>(layer_)))
        DrawWorldTriangle(camera, {at(t.a), t.ca}, {at(t.b), t.cb}, {at(t.c), t.cc}, Blending::Normal, out);
}

} // namespace engine
