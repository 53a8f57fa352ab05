#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

Color DrawList::Saturate(Color c) {
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
}

void DrawList::AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc, Blending blending) {
    const Color sa = Saturate(ca);
    const Color sb = Saturate(cb);
    const Color sc = Saturate(cc);
    if (sa.a <= 0.0f && sb.a <= 0.0f && sc.a <= 0.0f) return;
    if (commands_.empty() || commands_.back().kind != DrawCommand::Kind::Triangles ||
        commands_.back().blending != blending)
        commands_.push_back({DrawCommand::Kind::Triangles, blending, vertices_.size(), 0});
    vertices_.push_back({a, sa});
    vertices_.push_back({b, sb});
    vertices_.push_back({c, sc});
    commands_.back().count += 3;
}

void DrawList::AddText(DrawText text) {
    if (text.text.empty()) return;
    text.color = Saturate(text.color);
    if (text.color.a <= 0.0f) return;
    commands_.push_back({DrawCommand::Kind::Text, Blending::Normal, texts_.size(), 1});
    texts_.push_back(std::move(text));
}

} // namespace engine
