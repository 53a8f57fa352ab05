/*
 * Projects physics outlines and casts through one camera, strokes them with SDL, then prints times
 * and counts on a dark box. Draw picks the camera and hands its projection down; without a camera
 * both counts stay 0 and the text is still drawn. Circles become ring points and go through
 * DrawLine like the other outlines. The two point buffers are members, refilled on each use, and
 * Show switches the recording of the casts that Draw later reads.
 */
#include "app/DebugOverlay.h"

#include "app/OverlayPlacement.h"

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace app {

namespace {

constexpr int kCircleSegments = 24;

// The camera with the greatest depth wins; at equal depth the >= lets the one visited later
// replace the earlier. With no enabled, rendering camera the result is empty.
std::optional<engine::CameraProjection> TopView(const engine::World& world) {
    const engine::Camera* top = nullptr;
    world.ForEachRegistered<engine::Camera>([&top](const engine::Camera& c) {
        if (c.IsActiveAndEnabled() && c.Renders() && (!top || c.Depth() >= top->Depth())) top = &c;
    });
    if (!top) return std::nullopt;
    return top->Projection();
}

} // namespace

void DebugOverlay::Show(engine::World& world, bool shown) {
    world.System<engine::Physics2D>().SetRecordCasts(shown);
}

void DebugOverlay::DrawLine(const engine::CameraProjection& view, const std::vector<engine::Vec2>& points,
                            float z, bool closed) {
    line_.clear();
    for (const engine::Vec2 p : points) {
        engine::Vec2 pixel;
        // One point that fails to project drops the whole line, since joining its neighbours would
        // draw a false edge.
        if (!view.Project({p.x, p.y, z}, pixel)) return;
        // Projection counts y up from the bottom and SDL down from the top: on a view 600 pixels
        // high, y 100 becomes 500.
        line_.push_back({pixel.x, static_cast<float>(view.ScreenHeight()) - pixel.y});
    }
    if (line_.empty()) return;
    if (closed) line_.push_back(line_.front());
    SDL_RenderDrawLinesF(renderer_, line_.data(), static_cast<int>(line_.size()));
}

void DebugOverlay::DrawCircle(const engine::CameraProjection& view, engine::Vec2 center, float radius,
                              float z) {
    ring_.clear();
    for (int i = 0; i < kCircleSegments; ++i) {
        // Steps of 15 degrees: i = 6 gives 90 degrees, the point straight above the centre. The
        // loop stops at 345, and DrawLine closes the ring by repeating the first point.
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
        ring_.push_back(center + engine::Vec2{std::cos(a), std::sin(a)} * radius);
    }
    DrawLine(view, ring_, z, true);
}

int DebugOverlay::DrawShapes(engine::World& world, const engine::CameraProjection& view) {
    int drawn = 0;
    world.System<engine::Physics2D>().ForEachShape([&](const engine::WorldShape& shape) {
        // Shapes lie in their object's depth plane.
        const float z = shape.collider->GetTransform().Position().z;
        if (shape.isTrigger)
            SDL_SetRenderDrawColor(renderer_, 255, 220, 0, 255);
        else
            SDL_SetRenderDrawColor(renderer_, 0, 255, 100, 255);
        if (shape.points.empty())
            DrawCircle(view, shape.center, shape.radius, z);
        else
            DrawLine(view, shape.points, z, shape.closed);
        ++drawn;
    });
    return drawn;
}

int DebugOverlay::DrawCasts(engine::World& world, const engine::CameraProjection& view) {
    const auto& casts = world.System<engine::Physics2D>().LastStepCasts();
    // Casts have no depth: they are drawn in the plane z = 0, where the levels play.
    for (const engine::CastRecord& cast : casts) {
        SDL_SetRenderDrawColor(renderer_, 0, 220, 255, 255);
        DrawLine(view, {cast.origin, cast.end}, 0.0f, false);
        // A ray has radius 0 and stays a bare line; a circle cast also shows the circle at both
        // ends of its path.
        if (cast.radius > 0.0f) {
            DrawCircle(view, cast.origin, cast.radius, 0.0f);
            DrawCircle(view, cast.end, cast.radius, 0.0f);
        }
        if (cast.hit) {
            SDL_SetRenderDrawColor(renderer_, 255, 40, 40, 255);
            // The mark's 0.1 is in world units, so its size on screen follows the camera's view.
            DrawCircle(view, cast.point, 0.1f, 0.0f);
        }
    }
    return static_cast<int>(casts.size());
}

void DebugOverlay::Draw(engine::World& world, const FrameTimes& times) {
    int shapes = 0;
    int casts = 0;
    if (const auto view = TopView(world)) {
        shapes = DrawShapes(world, *view);
        casts = DrawCasts(world, *view);
    }

    constexpr float kSize = 16.0f;
    const std::string line =
        times.Summary() + "  shapes " + std::to_string(shapes) + "  casts " + std::to_string(casts);
    const SDL_Point extent = text_.Measure(line, kSize);
    // The game's screen: the window's pixels, or a replay's logical size.
    const engine::Input& input = engine::InputOf(world);
    const SDL_Point screen{input.ScreenWidth(), input.ScreenHeight()};
    // The box is 12 wider and 8 taller than the text; the 6 added to x below leaves 6 free on each
    // side.
    const SDL_FRect back = OverlayPlacement::Find(world, screen, static_cast<float>(extent.x) + 12,
                                                  static_cast<float>(extent.y) + 8);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 160);
    SDL_RenderFillRectF(renderer_, &back);
    text_.Draw(line, {back.x + 6, back.y, back.w - 12, back.h}, kSize, 0.0f, {255, 255, 255, 255});
}

} // namespace app
