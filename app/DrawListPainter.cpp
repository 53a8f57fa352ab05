/*
 * Converts a frame's draw list to SDL's form and draws it in one pass. Paint first converts the
 * vertices of the whole list, then measures the scale of each run that shows a drawing so that the
 * texture cache can make new pictures together, and only then draws, command by command. Command i
 * and scales_[i] belong together throughout.
 */
#include "app/DrawListPainter.h"

#include "app/BlendSwitch.h"

#include <algorithm>
#include <cmath>

namespace app {

SDL_Color DrawListPainter::ToSdl(engine::Color c) {
    // The list's colours are saturated to 0..1, so adding a half rounds without a library call.
    auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void DrawListPainter::Convert(const engine::DrawList& list, int height, std::vector<SDL_Vertex>& out) {
    const float h = static_cast<float>(height);
    const auto& in = list.Vertices();
    // One output vertex per input, in the same order, so a command's first index holds for both
    // arrays.
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = {{in[i].position.x, h - in[i].position.y}, ToSdl(in[i].color), {in[i].uv.x, in[i].uv.y}};
}

// Solves each triangle's mapping from uv to screen and keeps the largest scale, so no part of the
// run gets too coarse a picture. With screen edges (100,0) and (0,50), uv edges (1,0) and (0,1)
// and a sprite of 2 x 1 units, du is 100 pixels long and dv 50, which gives 50 pixels per unit
// both ways. An empty run gives 0.
float DrawListPainter::PixelsPerUnit(const engine::DrawList& list, const engine::DrawCommand& run) {
    const engine::Vec2 size = run.art->RectMax() - run.art->RectMin();
    const auto& v = list.Vertices();
    float most = 0.0f;
    for (size_t i = run.first; i + 2 < run.first + run.count; i += 3) {
        // The screen's change per unit of u and of v: [e1 e2] = J [t1 t2], solved for J's columns.
        const engine::Vec2 e1 = v[i + 1].position - v[i].position;
        const engine::Vec2 e2 = v[i + 2].position - v[i].position;
        const engine::Vec2 t1 = v[i + 1].uv - v[i].uv;
        const engine::Vec2 t2 = v[i + 2].uv - v[i].uv;
        const float det = t1.x * t2.y - t2.x * t1.y;
        // A triangle without area in uv has no inverse; dividing by its determinant would give
        // huge or infinite scales.
        if (std::abs(det) < 1e-9f) continue;
        const engine::Vec2 du = (e1 * t2.y - e2 * t1.y) * (1.0f / det);
        const engine::Vec2 dv = (e2 * t1.x - e1 * t2.x) * (1.0f / det);
        if (size.x > 0.0f) most = std::max(most, du.Length() / size.x);
        if (size.y > 0.0f) most = std::max(most, dv.Length() / size.y);
    }
    return most;
}

void DrawListPainter::Paint(const engine::DrawList& list) {
    const SDL_Color clear = ToSdl(list.ClearColor());
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);

    const int height = list.ScreenHeight();
    Convert(list, height, vertices_);
    const auto& commands = list.Commands();
    // Resets every entry, so a command without a drawing keeps 0 instead of last frame's scale.
    scales_.assign(commands.size(), 0.0f);
    if (art_) {
        requests_.clear();
        for (size_t i = 0; i < commands.size(); ++i) {
            if (!commands[i].art) continue;
            scales_[i] = PixelsPerUnit(list, commands[i]);
            requests_.push_back({commands[i].art, SpriteTextureCache::StepOf(scales_[i])});
        }
        art_->Prepare(art_->Unseen(requests_));
    }
    BlendSwitch blend(renderer_);
    for (size_t i = 0; i < commands.size(); ++i) {
        const engine::DrawCommand& command = commands[i];
        if (command.kind == engine::DrawCommand::Kind::Triangles) {
            blend.Use(command.blending);
            SDL_Texture* texture = nullptr;
            if (command.art) {
                texture = art_ ? art_->TextureFor(*command.art, scales_[i]) : nullptr;
                // A null texture would make SDL fill the triangles with their plain colours, so a
                // drawing without a picture is skipped.
                if (!texture) continue;
            }
            SDL_RenderGeometry(renderer_, texture, vertices_.data() + command.first,
                               static_cast<int>(command.count), nullptr, 0);
            continue;
        }
        const engine::DrawText& t = list.Texts()[command.first];
        // SDL wants the box's top edge: on a screen 720 tall, a box 20 high whose bottom is at 100
        // starts at 720 - 100 - 20 = 600.
        const SDL_FRect box{t.boxMin.x, static_cast<float>(height) - t.boxMin.y - t.boxSize.y, t.boxSize.x,
                            t.boxSize.y};
        text_.Draw(t.text, box, t.pixelSize, t.alignX, ToSdl(t.color));
    }
}

} // namespace app
