#pragma once
// What headless runs need of an SVG drawing, read from its root element alone: the view box, and the
// size it has in the world. The drawing itself is only rasterised by the desktop program.
//
//   <svg xmlns="http://www.w3.org/2000/svg" viewBox="-120 -80 240 160" width="2.4" height="1.6">
//
// The view box's origin is the sprite's pivot. width and height give its size in world units (plain
// numbers, or "px"); without them one view-box unit is one world unit. SVG's y runs down the page, the
// world's up, so the box is turned over on the way in.

#include "engine/core/Vec2.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SvgViewBox {
    // The drawing's box in world units, relative to the pivot, y up.
    Vec2 rectMin;
    Vec2 rectMax;

    // The box from the file's text; nothing, with `error` saying what is wrong, when the text is not an
    // SVG document with a usable view box.
    static std::optional<SvgViewBox> Parse(std::string_view text, std::string& error);
    // The same from a file; `error` names the file.
    static std::optional<SvgViewBox> Read(const std::string& path, std::string& error);
};

} // namespace engine
