#pragma once
// One frame's picture as the desktop program draws it: triangles in screen pixels (origin bottom-left, as
// everywhere in the engine; the program flips y for its window), coloured at their corners (the colour
// blends across, so gradients and soft glows cost nothing extra) or mapped onto a drawing's picture, and
// text lines, in painting order. Consecutive triangles of one kind (flat, or the same drawing) and one
// blending share one command, so a frame is a handful of geometry calls.

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Sprite;

struct DrawVertex {
    Vec2 position;
    Color color; // saturated to 0..1; a drawing's picture is tinted by it
    Vec2 uv;     // where on a drawing's picture, (0, 0) its top-left and (1, 1) its bottom-right
};

// One laid-out line of text. The box comes from the engine's fixed-advance metric; the program renders
// the line with its real font inside it, placed by alignX (0 left, 0.5 centre, 1 right).
struct DrawText {
    std::string text;
    Vec2 boxMin; // bottom-left of the line's box, pixels
    Vec2 boxSize;
    float pixelSize = 0.0f;
    float alignX = 0.0f;
    Color color;
};

// How a triangle's colour meets what is under it: mixed by its alpha, or added (light: fire, sparks and
// glows brighten what they cover and never darken it).
enum class Blending { Normal, Additive };

struct DrawCommand {
    enum class Kind { Triangles, Text };
    Kind kind = Kind::Triangles;
    size_t first = 0;            // first vertex, or the text's index
    size_t count = 0;            // vertices (three per triangle), or 1 for a text
    const Sprite* art = nullptr; // the drawing the triangles show, or none for flat colour
    Blending blending = Blending::Normal;
};

class DrawList {
public:
    explicit DrawList(int screenWidth = 0, int screenHeight = 0)
        : width_(screenWidth), height_(screenHeight) {}

    // Empties the list for a new frame, keeping its memory so that frames do not reallocate.
    void Reset(int screenWidth, int screenHeight) {
        width_ = screenWidth;
        height_ = screenHeight;
        clearColor_ = Color::Black();
        vertices_.clear();
        texts_.clear();
        commands_.clear();
    }

    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    Color ClearColor() const { return clearColor_; }
    void SetClearColor(Color c) { clearColor_ = Saturate(c); }

    // Fully transparent triangles are dropped.
    void AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) { AddTriangle(a, b, c, color, color, color); }
    // Coloured at each corner.
    void AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc,
                     Blending blending = Blending::Normal);
    // A triangle of a drawing's picture, tinted by `color`.
    void AddArtTriangle(const Sprite& art, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                        Color color);
    void AddText(DrawText text);

    const std::vector<DrawVertex>& Vertices() const { return vertices_; }
    const std::vector<DrawText>& Texts() const { return texts_; }
    const std::vector<DrawCommand>& Commands() const { return commands_; }
    size_t TriangleCount() const { return vertices_.size() / 3; }

    // Colour values above 1 (tints such as 248/1) draw as 1.
    static Color Saturate(Color c);
    static Color Tint(Color base, Color tint) {
        return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
    }

private:
    void Append(const Sprite* art, Blending blending, const DrawVertex& a, const DrawVertex& b,
                const DrawVertex& c);

    int width_;
    int height_;
    Color clearColor_ = Color::Black();
    std::vector<DrawVertex> vertices_;
    std::vector<DrawText> texts_;
    std::vector<DrawCommand> commands_;
};

} // namespace engine
