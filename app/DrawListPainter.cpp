#include "app/DrawListPainter.h"

#include "app/BlendSwitch.h"

namespace app {

SDL_Color DrawListPainter::ToSdl(engine::Color c) {
    // The list's colours are saturated to 0..1, so adding a half rounds without a library call.
    auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void DrawListPainter::Convert(const engine::DrawList& list, int height, std::vector<SDL_Vertex>& out) {
    const float h = static_cast<float>(height);
    const auto& in = list.Vertices();
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = {{in[i].position.x, h - in[i].position.y}, ToSdl(in[i].color), {0.0f, 0.0f}};
}

void DrawListPainter::Paint(const engine::DrawList& list) {
    const SDL_Color clear = ToSdl(list.ClearColor());
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);

    const int height = list.ScreenHeight();
    Convert(list, height, vertices_);
    BlendSwitch blend(renderer_);
    for (const engine::DrawCommand& command : list.Commands()) {
        if (command.kind == engine::DrawCommand::Kind::Triangles) {
            blend.Use(command.blending);
            SDL_RenderGeometry(renderer_, nullptr, vertices_.data() + command.first,
                               static_cast<int>(command.count), nullptr, 0);
            continue;
        }
        const engine::DrawText& t = list.Texts()[command.first];
        const SDL_FRect box{t.boxMin.x, static_cast<float>(height) - t.boxMin.y - t.boxSize.y, t.boxSize.x,
                            t.boxSize.y};
        text_.Draw(t.text, box, t.pixelSize, t.alignX, ToSdl(t.color));
    }
}

} // namespace app
