/*
 * Collects a frame's triangles and text as flat arrays plus commands that index into them. Colours
 * are clamped before the alpha tests and before storage. Both triangle entry points end in Append,
 * which decides whether a new command starts, while each visible text gets its own command and so
 * ends the current run.
 */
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
    // One visible corner keeps the triangle: alphas 0, 0 and 0.5 still blend across it.
    if (sa.a <= 0.0f && sb.a <= 0.0f && sc.a <= 0.0f) return;
    Append(nullptr, blending, {a, sa, {}}, {b, sb, {}}, {c, sc, {}});
}

void DrawList::AddArtTriangle(const Sprite& art, const DrawVertex& a, const DrawVertex& b,
                              const DrawVertex& c, Color color) {
    const Color shown = Saturate(color);
    if (shown.a <= 0.0f) return;
    Append(&art, Blending::Normal, {a.position, shown, a.uv}, {b.position, shown, b.uv},
           {c.position, shown, c.uv});
}

void DrawList::Append(const Sprite* art, Blending blending, const DrawVertex& a, const DrawVertex& b,
                      const DrawVertex& c) {
    // Two matching triangles give one command with first 0, count 6; a text between them forces a
    // second with first 3.
    if (commands_.empty() || commands_.back().kind != DrawCommand::Kind::Triangles ||
        commands_.back().art != art || commands_.back().blending != blending)
        commands_.push_back({DrawCommand::Kind::Triangles, vertices_.size(), 0, art, blending});
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    commands_.back().count += 3;
}

void DrawList::AddText(DrawText text) {
    if (text.text.empty()) return;
    text.color = Saturate(text.color);
    if (text.color.a <= 0.0f) return;
    // Taken before the push, so the size is the new text's index.
    commands_.push_back({DrawCommand::Kind::Text, texts_.size(), 1});
    texts_.push_back(std::move(text));
}

} // namespace engine
