#include "app/DebugOverlay.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

#include <array>

namespace app {

int DebugOverlay::DrawColliders(engine::World& world, int screenHeight) {
    const engine::Camera* top = nullptr;
    for (const engine::Camera* c : world.FindObjectsOfType<engine::Camera>())
        if (c->Enabled() && c->Renders() && (!top || c->Depth() >= top->Depth())) top = c;
    if (!top) return 0;
    const engine::CameraProjection view = top->Projection();
    int outlined = 0;
    for (const engine::Collider2D* collider : world.FindObjectsOfType<engine::Collider2D>()) {
        if (!collider->Enabled()) continue;
        const engine::AxisBox box = collider->Bounds();
        const engine::Vec3 lo = box.Min(), hi = box.Max();
        const std::array<engine::Vec3, 4> corners = {engine::Vec3{lo.x, lo.y, box.center.z},
                                                     {hi.x, lo.y, box.center.z},
                                                     {hi.x, hi.y, box.center.z},
                                                     {lo.x, hi.y, box.center.z}};
        std::array<SDL_FPoint, 5> line{};
        bool shown = true;
        for (size_t i = 0; i < corners.size() && shown; ++i) {
            engine::Vec2 p;
            shown = view.Project(corners[i], p);
            line[i] = {p.x, static_cast<float>(screenHeight) - p.y};
        }
        if (!shown) continue;
        line[4] = line[0];
        if (collider->IsTrigger())
            SDL_SetRenderDrawColor(renderer_, 255, 220, 0, 255);
        else
            SDL_SetRenderDrawColor(renderer_, 0, 255, 100, 255);
        SDL_RenderDrawLinesF(renderer_, line.data(), static_cast<int>(line.size()));
        ++outlined;
    }
    return outlined;
}

void DebugOverlay::Draw(engine::World& world, const FrameTimes& times) {
    const engine::Input& input = engine::InputOf(world);
    const int colliders = DrawColliders(world, input.ScreenHeight());

    constexpr float kSize = 16.0f;
    const std::string line = times.Summary() + "  colliders " + std::to_string(colliders);
    const SDL_Point extent = text_.Measure(line, kSize);
    const SDL_FRect back{4, 4, static_cast<float>(extent.x) + 12, static_cast<float>(extent.y) + 8};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 160);
    SDL_RenderFillRectF(renderer_, &back);
    text_.Draw(line, {back.x + 6, back.y, back.w - 12, back.h}, kSize, 0.0f, {255, 255, 255, 255});
}

} // namespace app
