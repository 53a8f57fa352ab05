/*
 * Turns a look's JSON into surface colours and, for each backdrop layer, a list of coloured
 * triangles worked out once at load time. The fields are read first, then Check brings their
 * values into range, and only then does BuildLayer cut up the layers, because it divides by counts
 * that Check has corrected. The triangle lists sit at the same indexes as the layers they belong
 * to. Faults are reported and replaced or left out, so a look still comes back.
 */
#include "engine/render/SceneLook.h"

#include "engine/core/Log.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/render/Tessellator.h"

#include <algorithm>

namespace engine {

namespace {

void Report(const std::string& where, const std::string& message) {
    Log::Error("Look", where + ": " + message);
}

// Corners shaded by height between the colours of the box's bottom and top.
ShadedTriangle ShadedByHeight(const FlatTriangle& t, float low, float high, Color bottom, Color top) {
    // A box without height has no gradient, and the top colour is used instead of dividing by 0.
    // With low -1, high 1 and a corner at y = 0.5, the mix is 1.5 / 2 = 0.75 of the way from
    // bottom to top.
    const float span = high - low;
    auto shade = [&](Vec2 p) { return span > 0.0f ? Mix(bottom, top, (p.y - low) / span) : top; };
    return {t.a, t.b, t.c, shade(t.a), shade(t.b), shade(t.c)};
}

} // namespace

std::shared_ptr<const SceneLook> SceneLook::Load(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<SceneLook>(std::string(kAssetKind), name, [&]() -> std::shared_ptr<const SceneLook> {
        const std::string where = assets.PathOf(kFolder, name);
        auto json = assets.LoadJson(kFolder, name);
        if (!json) {
            Report(where, "no look could be read; the scene keeps plain pieces and its own background");
            return std::make_shared<SceneLook>();
        }
        return FromJson(*json, where);
    });
}

std::shared_ptr<const SceneLook> SceneLook::FromJson(const Json& json, const std::string& where) {
    auto look = std::make_shared<SceneLook>();
    if (!json.is_object()) {
        Report(where, "expected an object with \"surfaces\", \"plain\" and \"layers\"; using plain pieces");
        return look;
    }
    JsonFieldReader reader(json);
    look->Fields(reader);
    reader.Finish();
    for (const auto& p : reader.Problems()) Report(where, p.field + ": " + p.message + "; default kept");
    look->Check(where);
    for (const BackdropLayerLook& layer : look->layers_) look->BuildLayer(layer, where);
    return look;
}

// Values of the right kind that still cannot be drawn as given.
void SceneLook::Check(const std::string& where) {
    auto checkEdge = [&](SurfaceLook& s, const std::string& at) {
        if (s.edgeWidth >= 0.0f) return;
        Report(where, at + ".edgeWidth: " + Log::Num(s.edgeWidth) + " is below 0; no rim drawn");
        s.edgeWidth = 0.0f;
    };
    for (size_t i = 0; i < surfaces_.size(); ++i) checkEdge(surfaces_[i], "surfaces." + std::to_string(i));
    checkEdge(plain_, "plain");
    for (size_t i = 0; i < layers_.size(); ++i) {
        BackdropLayerLook& layer = layers_[i];
        const std::string at = "layers." + std::to_string(i);
        // At or before the scene's plane a layer would hide what is played.
        if (!(layer.depth > 0.0f)) {
            Report(where, at + ".depth: " + Log::Num(layer.depth) + " is not behind the scene; using " +
                              Log::Num(BackdropLayerLook::kDefaultDepth));
            layer.depth = BackdropLayerLook::kDefaultDepth;
        }
        // The pairs hold pointers, so the clamped count is written into the layer itself. A repeat
        // of 0 becomes 1 and one of 100 becomes 64, which also limits BuildLayer to 64 by 64 tiles
        // per shape.
        for (auto [count, name] : {std::pair{&layer.repeat, ".repeat"}, std::pair{&layer.rows, ".rows"}}) {
            if (*count >= 1 && *count <= BackdropLayerLook::kMostRepeats) continue;
            const int kept = std::clamp(*count, 1, BackdropLayerLook::kMostRepeats);
            Report(where, at + name + ": " + std::to_string(*count) + " is outside 1 to " +
                              std::to_string(BackdropLayerLook::kMostRepeats) + "; using " +
                              std::to_string(kept));
            *count = kept;
        }
    }
}

void SceneLook::BuildLayer(const BackdropLayerLook& layer, const std::string& where) {
    const std::string at = "layers." + std::to_string(layerTriangles_.size());
    // Added even when the layer turns out to draw nothing, so later layers keep their index. The
    // reference stays valid because the outer vector does not grow again during this call.
    std::vector<ShadedTriangle>& out = layerTriangles_.emplace_back();
    // The fill covers every view: in bands of one colour each, which painters fill far faster than a
    // colour that changes across a triangle.
    if (layer.top.a > 0.0f || layer.bottom.a > 0.0f) {
        const int bands = layer.top == layer.bottom ? 1 : kFillBands;
        for (int i = 0; i < bands; ++i) {
            const float low = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(bands);
            // A band's high and the next band's low come from the same expression, so the two meet
            // without a gap.
            const float high = -1.0f + 2.0f * static_cast<float>(i + 1) / static_cast<float>(bands);
            // Takes the colour at the band's middle. Of 24 bands, the first reaches from -1 to
            // about -0.917 and is mixed 0.5 / 24, about 2 percent, of the way from bottom to top.
            const Color c =
                Mix(layer.bottom, layer.top, (static_cast<float>(i) + 0.5f) / static_cast<float>(bands));
            out.push_back({{-1, low}, {1, low}, {1, high}, c, c, c});
            out.push_back({{-1, low}, {1, high}, {-1, high}, c, c, c});
        }
    }
    const float tileWidth = 2.0f / static_cast<float>(layer.repeat);
    const float tileHeight = 2.0f / static_cast<float>(layer.rows);
    for (size_t s = 0; s < layer.shapes.size(); ++s) {
        const BackdropShape& shape = layer.shapes[s];
        std::vector<FlatTriangle> flat;
        // The triangles stay in tile units here. The colour passed in is dropped later, when
        // ShadedByHeight gives each corner its own.
        if (!Tessellator::Polygon(shape.polygon, shape.top, flat)) {
            Report(where,
                   at + ".shapes." + std::to_string(s) +
                       ".polygon: needs three or more points enclosing an area without crossing itself; "
                       "left out");
            continue;
        }
        float low = shape.polygon.front().y;
        float high = low;
        for (Vec2 p : shape.polygon) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        for (int row = 0; row < layer.rows; ++row) {
            for (int r = 0; r < layer.repeat; ++r) {
                const Vec2 corner{-1.0f + tileWidth * static_cast<float>(r),
                                  -1.0f + tileHeight * static_cast<float>(row)};
                // Maps tile units into the square. With repeat 4 and rows 2, tiles are 0.5 wide
                // and 1 high; for r = 1 and row = 1 the corner is (-0.5, 0), and the point (0.5,
                // 0) lands on (-0.25, 0.5).
                auto place = [&](Vec2 p) {
                    return Vec2{corner.x + p.x * tileWidth, corner.y + (p.y + 1.0f) * 0.5f * tileHeight};
                };
                // Tested before a copy is added, so a copy is either whole or absent. The fill
                // counts too: after its 48 triangles, 1976 copies of a two-triangle shape fit
                // exactly into 4000. Returning also gives up the later shapes, even small ones.
                if (out.size() + flat.size() > BackdropLayerLook::kMostTriangles) {
                    Report(where, at + ": more than " + std::to_string(BackdropLayerLook::kMostTriangles) +
                                      " triangles; the rest from shapes." + std::to_string(s) +
                                      " on left out");
                    return;
                }
                for (const FlatTriangle& t : flat) {
                    // Shaded before placing, since low and high are in tile units; every copy
                    // therefore shows the full gradient.
                    const ShadedTriangle shaded = ShadedByHeight(t, low, high, shape.bottom, shape.top);
                    out.push_back(
                        {place(shaded.a), place(shaded.b), place(shaded.c), shaded.ca, shaded.cb, shaded.cc});
                }
            }
        }
    }
}

// Compares tags exactly and takes the first match, so a later surface with the same tag has no
// effect. The reference points into this look and must not outlive it.
const SurfaceLook& SceneLook::ForTag(std::string_view tag) const {
    for (const SurfaceLook& s : surfaces_)
        if (s.tag == tag) return s;
    return plain_;
}

} // namespace engine
