/*
 * Builds a sprite either from an SVG file, of which only the path and box are kept, or from JSON
 * shapes cut into flat triangles. Load tries the drawing first and falls back to the JSON. The
 * shape path reads and checks each shape, appends its triangles to one list in file order, and
 * only at the end moves them all to the pivot and measures the box. A file of the wrong form gives
 * null, while a bad shape costs only itself.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/SvgViewBox.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

void Report(const std::string& where, const std::string& message) {
    Log::Error("Sprite", where + ": " + message);
}

std::optional<float> Number(const Json& j) {
    // Checked first because get would throw on a value of another kind.
    if (!j.is_number()) return std::nullopt;
    return j.get<float>();
}

std::optional<Vec2> Point(const Json& j) {
    if (!j.is_array() || j.size() != 2) return std::nullopt;
    auto x = Number(j[0]);
    auto y = Number(j[1]);
    if (!x || !y) return std::nullopt;
    return Vec2{*x, *y};
}

std::optional<std::vector<Vec2>> Points(const Json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<Vec2> out;
    for (const auto& p : j) {
        auto point = Point(p);
        // One bad point rejects the whole list, since dropping it would quietly change the
        // outline. An empty list passes; the callers deal with that.
        if (!point) return std::nullopt;
        out.push_back(*point);
    }
    return out;
}

// Adds one shape's triangles; an error message when the shape is bad.
std::optional<std::string> AddShape(const Json& shape, std::vector<FlatTriangle>& out) {
    // Has to come first, because value throws on anything but an object.
    if (!shape.is_object()) return "not an object";
    // A missing colour means white. This is a copy, which keeps the string alive while FromHex
    // reads it.
    const Json colorJson = shape.value("color", Json("#ffffff"));
    const auto color =
        colorJson.is_string() ? Color::FromHex(colorJson.get_ref<const std::string&>()) : std::nullopt;
    if (!color) return "color must be \"#rrggbb\" or \"#rrggbbaa\"";
    // The first kind found decides: a shape with both "polygon" and "circle" is read as a polygon.
    if (shape.contains("polygon")) {
        const auto outline = Points(shape["polygon"]);
        if (!outline) return "polygon must be a list of [x, y] points";
        if (!Tessellator::Polygon(*outline, *color, out)) return "polygon has no area or crosses itself";
    } else if (shape.contains("circle")) {
        const auto centre = Point(shape["circle"]);
        // A missing radius becomes a JSON null, which Number turns down, so absent and wrong
        // values end in the same message.
        const auto radius = Number(shape.value("radius", Json()));
        if (!centre) return "circle must be the centre [x, y]";
        if (!radius || *radius <= 0.0f) return "circle needs a positive radius";
        Tessellator::Disc(*centre, *radius, *color, out);
    } else if (shape.contains("stroke")) {
        const auto points = Points(shape["stroke"]);
        const auto width = Number(shape.value("width", Json()));
        if (!points || points->size() < 2) return "stroke must be a list of at least two [x, y] points";
        if (!width || *width <= 0.0f) return "stroke needs a positive width";
        // A missing "closed" leaves the stroke open. Only true and false are accepted, so a 1 is
        // an error.
        const Json& closed = shape.value("closed", Json(false));
        if (!closed.is_boolean()) return "closed must be true or false";
        Tessellator::Stroke(*points, *width, closed.get<bool>(), *color, out);
    } else {
        return "expected \"polygon\", \"circle\" or \"stroke\"";
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<const Sprite> Sprite::Load(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<Sprite>(std::string(kAssetKind), name, [&]() -> std::shared_ptr<const Sprite> {
        // A name that IsSafeName turns down is not looked up among the drawings and goes on to the
        // JSON loader.
        if (AssetDatabase::IsSafeName(name) && assets.Exists("art", name, ".svg"))
            return FromSvg(assets.PathOf("art", name, ".svg"));
        auto json = assets.LoadJson("sprites", name);
        if (!json) return nullptr;
        return FromJson(*json, assets.PathOf("sprites", name));
    });
}

std::shared_ptr<const Sprite> Sprite::FromSvg(const std::string& path) {
    std::string error;
    const auto box = SvgViewBox::Read(path, error);
    if (!box) {
        Log::Error("Sprite", error);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    // A path that is not empty is what makes IsArt true. The triangle list stays empty, so whoever
    // draws the sprite has to ask IsArt first.
    sprite->artPath_ = path;
    sprite->rectMin_ = box->rectMin;
    sprite->rectMax_ = box->rectMax;
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::FromJson(const Json& json, const std::string& where) {
    if (!json.is_object() || !json.contains("shapes") || !json["shapes"].is_array()) {
        Report(where, "expected an object with a \"shapes\" list");
        return nullptr;
    }
    Vec2 pivot;
    if (json.contains("pivot")) {
        if (auto p = Point(json["pivot"]))
            pivot = *p;
        else
            Report(where, "pivot must be [x, y]; using [0, 0]");
    }
    auto sprite = std::make_shared<Sprite>();
    const Json& shapes = json["shapes"];
    // Counts the shapes as the file lists them, so the reported index still fits after earlier
    // ones were left out.
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (auto error = AddShape(shapes[i], sprite->triangles_))
            Report(where, "shapes[" + std::to_string(i) + "]: " + *error);
    }
    // The box starts at the first corner instead of at the pivot. With pivot (1, 1), the triangle
    // (2, 2), (4, 2), (2, 5) becomes (1, 1), (3, 1), (1, 4) and its box runs from (1, 1) to (3,
    // 4); starting at zero would stretch it to (0, 0).
    bool first = true;
    for (FlatTriangle& t : sprite->triangles_) {
        // Pointers, so each corner is moved in place before it is measured. Without triangles the
        // box keeps its initial value.
        for (Vec2* v : {&t.a, &t.b, &t.c}) {
            *v -= pivot;
            sprite->rectMin_ =
                first ? *v : Vec2{std::min(sprite->rectMin_.x, v->x), std::min(sprite->rectMin_.y, v->y)};
            sprite->rectMax_ =
                first ? *v : Vec2{std::max(sprite->rectMax_.x, v->x), std::max(sprite->rectMax_.y, v->y)};
            first = false;
        }
    }
    return sprite;
}

} // namespace engine
