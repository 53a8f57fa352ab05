#include "engine/render/SceneRenderer.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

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
    for (Camera* c : world_.FindObjectsOfType<Camera>())
        if (c->Enabled() && c->Renders()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    if (!cameras.empty()) out.SetClearColor(cameras.front()->BackgroundColor());
    for (const Camera* c : cameras) DrawCamera(*c, out);
    DrawCanvases(out);
}

void SceneRenderer::DrawCamera(const Camera& camera, DrawList& out) const {
    const CameraProjection view = camera.Projection();
    struct Item {
        const Renderer* renderer;
        float depth;
        size_t sequence;
    };
    std::vector<Item> items;
    for (const Renderer* r : world_.FindObjectsOfType<Renderer>()) {
        if (!r->Enabled()) continue;
        const AxisBox box = r->Bounds();
        if (!view.MayBeVisible(box)) continue;
        items.push_back({r, view.Depth(box.center), items.size()});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.renderer->SortingOrder() != b.renderer->SortingOrder())
            return a.renderer->SortingOrder() < b.renderer->SortingOrder();
        return a.sequence < b.sequence;
    });
    for (const Item& item : items) item.renderer->Draw(view, out);
}

void SceneRenderer::DrawCanvases(DrawList& out) const {
    std::vector<const Dropdown*> open;
    for (const Canvas* canvas : Canvas::Shown(world_)) {
        for (const Graphic* g : canvas->ShownGraphics()) {
            g->Draw(out);
            if (const auto* d = g->GetComponent<Dropdown>();
                d && d->IsExpanded() && d->IsActiveAndEnabled() &&
                std::find(open.begin(), open.end(), d) == open.end())
                open.push_back(d);
        }
    }
    for (const Dropdown* d : open) d->DrawOptions(out);
}

} // namespace engine
