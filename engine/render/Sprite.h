#pragma once
// A picture in sprite units (one world unit at scale 1) around a pivot, the point that sits at the
// object's position. Either a drawing, assets/art/NAME.svg, which the desktop program rasterises and of
// which headless runs know only the box (SvgViewBox), or a shape sprite, assets/sprites/NAME.json, for
// what is simpler as filled polygons, discs and strokes painted in file order. A name with both is the
// drawing.
//
//   { "pivot": [0, 0],
//     "shapes": [ { "polygon": [[x, y], ...], "color": "#rrggbb" },
//                 { "circle": [x, y], "radius": r, "color": "#rrggbbaa" },
//                 { "stroke": [[x, y], ...], "width": w, "closed": false, "color": "#rrggbb" } ] }
//
// A bad shape is reported with the file and its index and left out; the rest of the sprite stays.

#include "engine/data/AssetDatabase.h"
#include "engine/render/Tessellator.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Sprite {
public:
    static constexpr std::string_view kAssetKind = "sprite";

    // Cached per name; nullptr (reported) when the file is missing or not a sprite.
    static std::shared_ptr<const Sprite> Load(AssetDatabase& assets, const std::string& name);
    // Builds a sprite from its JSON; `where` names the source in messages.
    static std::shared_ptr<const Sprite> FromJson(const Json& json, const std::string& where);
    // A drawing from its SVG file; nullptr (reported, naming the file) when it has no usable view box.
    static std::shared_ptr<const Sprite> FromSvg(const std::string& path);

    // The drawing's file, or empty for a shape sprite.
    const std::string& ArtPath() const { return artPath_; }
    bool IsArt() const { return !artPath_.empty(); }
    // A shape sprite's triangles in painting order, relative to the pivot.
    const std::vector<FlatTriangle>& Triangles() const { return triangles_; }
    // The box around every shape, relative to the pivot.
    Vec2 RectMin() const { return rectMin_; }
    Vec2 RectMax() const { return rectMax_; }

private:
    std::string artPath_;
    std::vector<FlatTriangle> triangles_;
    Vec2 rectMin_;
    Vec2 rectMax_;
};

} // namespace engine
