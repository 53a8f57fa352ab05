/*
 * Fills one draw list per frame in painting order: the cameras' views of the world first, then the
 * canvases, then open drop-down lists. Each camera gathers the renderers it may see, sorts them
 * and lets them draw themselves. Between physics steps the objects are not moved; BlendedViews
 * hands out a shifted view for them instead, so the world keeps its real poses while it is drawn.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace engine {

DrawList SceneRenderer::Render() const {
    DrawList out;
    Render(out);
    return out;
}

void SceneRenderer::Render(DrawList& out) const {
    const Input& input = InputOf(world_);
    out.Reset(input.ScreenWidth(), input.ScreenHeight());
    std::vector<Camera*> cameras;
    world_.ForEachRegistered<Camera>([&cameras](Camera& c) {
        if (c.IsActiveAndEnabled() && c.Renders()) cameras.push_back(&c);
    });
    // Stable, so cameras of equal depth keep the order in which the world lists them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    // The camera painted first supplies the background. Without a camera no colour is set here,
    // yet the canvases are still drawn.
    if (!cameras.empty()) out.SetClearColor(cameras.front()->BackgroundColor());
    for (const Camera* c : cameras) DrawCamera(*c, out);
    DrawCanvases(out);
}

namespace {

// The views that draw objects moved by the last physics step between its two poses, one for each such
// object and shared by its descendants; empty without a step.
class BlendedViews {
public:
    BlendedViews(const World& world, const CameraProjection& view) : view_(view) {
        if (const auto* physics = world.FindSystem<Physics2D>()) {
            poses_ = &physics->LastStepPoses();
            alpha_ = world.StepAlpha();
        }
    }

    // Climbs from the renderer's object to the nearest one with a recorded motion, so a child
    // moved by the step itself uses its own motion and not its parent's. The returned reference
    // stays valid while more views are added, because an unordered_map does not move its elements.
    const CameraProjection& For(const Renderer& renderer) {
        if (!poses_ || !renderer.DrawnInItsObjectFrame()) return view_;
        for (const SceneObject* o = &renderer.Owner(); o; o = o->Parent()) {
            auto known = views_.find(o);
            if (known != views_.end()) return known->second ? *known->second : view_;
            const StepPoses::Motion* motion = poses_->Find(*o);
            if (!motion) continue;
            // The entry is made before the poses are compared. Left empty, it records that this
            // object is drawn at its real pose, and its descendants find that answer without
            // asking again.
            std::optional<CameraProjection>& made = views_[o];
            const StepPoses::Pose now = StepPoses::PoseOf(*o);
            if (now == motion->to) {
                const StepPoses::Pose drawn = StepPoses::Between(*motion, alpha_);
                // Shifts the view so that the object, still at its real place, appears at the
                // blended one. Moved from x = 0 to x = 10 with alpha 0.25, it stands at 10 but is
                // seen at 2.5.
                made = view_.Relocated(now.position, now.rotation, drawn.position, drawn.rotation);
            }
            return made ? *made : view_;
        }
        return view_;
    }

private:
    const CameraProjection& view_;
    const StepPoses* poses_ = nullptr;
    float alpha_ = 0.0f;
    std::unordered_map<const SceneObject*, std::optional<CameraProjection>> views_;
};

} // namespace

void SceneRenderer::DrawCamera(const Camera& camera, DrawList& out) const {
    const CameraProjection view = camera.Projection();
    struct Item {
        const Renderer* renderer;
        const CameraProjection* view;
        float depth;
        size_t sequence;
    };
    // Has to live until the last Draw below, as the items keep pointers to views stored inside it.
    std::optional<BlendedViews> blended;
    if (interpolate_) blended.emplace(world_, view);
    std::vector<Item> items;
    world_.ForEachRegistered<Renderer>([&](const Renderer& r) {
        if (!r.IsActiveAndEnabled()) return;
        const CameraProjection& seen = blended ? blended->For(r) : view;
        const AxisBox box = r.Bounds();
        if (!seen.MayBeVisible(box)) return;
        items.push_back({&r, &seen, seen.Depth(box.center), items.size()});
    });
    // The sequence settles every tie, so the order is the same each frame although std::sort is
    // not stable.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.renderer->SortingOrder() != b.renderer->SortingOrder())
            return a.renderer->SortingOrder() < b.renderer->SortingOrder();
        return a.sequence < b.sequence;
    });
    for (const Item& item : items) item.renderer->Draw(*item.view, out);
}

void SceneRenderer::DrawCanvases(DrawList& out) const {
    std::vector<const Dropdown*> open;
    for (const Canvas* canvas : Canvas::Shown(world_)) {
        for (const Graphic* g : canvas->ShownGraphics()) {
            g->Draw(out);
            // Several graphics may lead to the same drop-down; the search keeps its options from
            // being drawn twice.
            if (const auto* d = g->Find<Dropdown>(); d && d->IsExpanded() && d->IsActiveAndEnabled() &&
                                                     std::find(open.begin(), open.end(), d) == open.end())
                open.push_back(d);
        }
    }
    for (const Dropdown* d : open) d->DrawOptions(out);
}

} // namespace engine
