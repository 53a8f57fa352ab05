#pragma once
// A UI text: a string wrapped at spaces to the element's width, set in lines of a fixed-advance metric
// (every character kAdvance font sizes wide, every line kLineHeight font sizes tall), aligned in the
// rectangle. The metric makes layout the same everywhere, headless included; the desktop program draws
// each line with its real font in the line's box.

#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
public:
    static constexpr float kAdvance = 0.6f;
    static constexpr float kLineHeight = 1.2f;

    struct Line {
        std::string text;
        Vec2 min; // bottom-left of the line's box, local units around the pivot
        float width = 0.0f;
    };

    void Fields(FieldVisitor& v) override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    // The text as laid out in the current rectangle.
    std::vector<Line> Layout() const;
    // The y of the bottom edge of the last laid-out line, local units around the pivot; the top of the
    // text block when there is no text.
    float LastLineBottom() const;

    void Draw(DrawList& out) const override;

private:
    std::vector<std::string> WrappedLines(float width) const;
    float BlockTop(const RectFrame& frame, size_t lines) const;

    std::string text_;
    float fontSize_ = 14.0f;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

} // namespace engine
