#pragma once
// How a scene's solid pieces and its backdrop look, loaded from assets/looks/NAME.json. Level designers
// and artists change colours and layer shapes there, not in code.
//
//   { "surfaces": [ { "tag": "metal", "top": "#9aa6b6", "bottom": "#4c5563", "edge": "#2b3038",
//                     "topEdge": "#d8e2ee", "edgeWidth": 0.35 }, ... ],
//     "plain":    { ... the same, for every other tag ... },
//     "layers":   [ { "depth": 90, "top": "#0b1630", "bottom": "#27385e", "repeat": 3,
//                     "shapes": [ { "polygon": [[0, -1], [0.5, 0.2], [1, -1]], "top": "#..", "bottom": "#.."
//                     } ] },
//                   ... ] }
//
// A surface fills a piece with a gradient from `top` to `bottom` over its height and draws a rim of
// `edgeWidth` inside its outline, `topEdge` where the outline faces up and `edge` elsewhere.
// A layer is a square behind the scene at z = `depth` (farther layers drift more slowly as the camera
// moves): `top`/`bottom` fill the whole square (leave both clear for none), and its shapes, in tile
// units (x from 0 to 1 across a tile, y from -1 at its bottom to 1 at its top), repeat `repeat` times
// across it and `rows` times up it (one row, the default, makes the tile as tall as the square: a
// skyline; more make a pattern that covers it), each shaded from its own top to its own bottom.
//
// Bad data never stops the scene: a missing or unreadable file, a value of the wrong kind, an unknown
// member or a shape that cannot be drawn is reported with the file and where in it, and the defaults
// (plain grey pieces, no layers) stand in for what is wrong.

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/data/AssetDatabase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SurfaceLook {
    std::string tag;
    Color top{0.56f, 0.6f, 0.66f, 1.0f};
    Color bottom{0.4f, 0.43f, 0.48f, 1.0f};
    Color edge{0.25f, 0.27f, 0.31f, 1.0f};
    Color topEdge{0.72f, 0.76f, 0.8f, 1.0f};
    float edgeWidth = 0.25f; // world units

    template <class V> void Fields(V& v) {
        v.Field("tag", tag);
        v.Field("top", top);
        v.Field("bottom", bottom);
        v.Field("edge", edge);
        v.Field("topEdge", topEdge);
        v.Field("edgeWidth", edgeWidth);
    }
};

struct BackdropShape {
    std::vector<Vec2> polygon;
    Color top = Color::White();
    Color bottom = Color::White();

    template <class V> void Fields(V& v) {
        v.Field("polygon", polygon);
        v.Field("top", top);
        v.Field("bottom", bottom);
    }
};

struct BackdropLayerLook {
    static constexpr float kDefaultDepth = 40.0f;
    static constexpr int kMostRepeats = 64;
    // What one layer may cost a frame; shapes beyond it are left out.
    static constexpr size_t kMostTriangles = 4000;

    float depth = kDefaultDepth;
    Color top = Color::Clear();
    Color bottom = Color::Clear();
    int repeat = 1;
    int rows = 1;
    std::vector<BackdropShape> shapes;

    template <class V> void Fields(V& v) {
        v.Field("depth", depth);
        v.Field("top", top);
        v.Field("bottom", bottom);
        v.Field("repeat", repeat);
        v.Field("rows", rows);
        v.Field("shapes", shapes);
    }
};

// A triangle coloured at its corners.
struct ShadedTriangle {
    Vec2 a, b, c;
    Color ca, cb, cc;
};

class SceneLook {
public:
    static constexpr std::string_view kAssetKind = "look";
    static constexpr std::string_view kFolder = "looks";
    // A layer's gradient fill is painted in this many bands of one colour each.
    static constexpr int kFillBands = 24;

    // Cached per name; never null: what cannot be read is reported and left at the defaults.
    static std::shared_ptr<const SceneLook> Load(AssetDatabase& assets, const std::string& name);
    // Builds a look from its JSON; `where` names the source in messages.
    static std::shared_ptr<const SceneLook> FromJson(const Json& json, const std::string& where);

    // The surface listed for `tag`, else the plain one.
    const SurfaceLook& ForTag(std::string_view tag) const;
    const std::vector<BackdropLayerLook>& Layers() const { return layers_; }
    // A layer's fill and shapes as triangles in the square from (-1, -1) to (1, 1), far to near.
    const std::vector<ShadedTriangle>& LayerTriangles(size_t layer) const { return layerTriangles_[layer]; }

    template <class V> void Fields(V& v) {
        v.Field("surfaces", surfaces_);
        v.Field("plain", plain_);
        v.Field("layers", layers_);
    }

private:
    void Check(const std::string& where);
    void BuildLayer(const BackdropLayerLook& layer, const std::string& where);

    std::vector<SurfaceLook> surfaces_;
    SurfaceLook plain_;
    std::vector<BackdropLayerLook> layers_;
    std::vector<std::vector<ShadedTriangle>> layerTriangles_;
};

} // namespace engine
