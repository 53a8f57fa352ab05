/*
 * Loads a surface material from JSON through the asset cache. Each member starts at its default
 * and is replaced only by a valid value, so bad data costs an error line, not the material.
 */
#include "engine/physics/SurfaceMaterial.h"

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

namespace {

// `value` comes in holding the default. A missing member keeps it silently; -0.5 or a string keeps
// it and is logged.
void ReadNonNegative(const Json& json, const char* member, float& value, const std::string& path) {
    auto it = json.find(member);
    if (it == json.end()) return;
    if (!it->is_number() || it->get<double>() < 0.0) {
        Log::Error("Physics",
                   path + ": " + member + ": a number of at least 0 is needed; " + Log::Num(value) + " kept");
        return;
    }
    value = it->get<float>();
}

} // namespace

std::shared_ptr<const SurfaceMaterial> SurfaceMaterial::Load(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<SurfaceMaterial>(kAssetKind, name, [&]() -> std::shared_ptr<const SurfaceMaterial> {
        std::shared_ptr<const Json> json = assets.LoadJson("materials", name);
        // No JSON gives null, while JSON of another kind, such as an array, still gives a material
        // with the defaults.
        if (!json) return nullptr;
        const std::string path = assets.PathOf("materials", name);
        auto material = std::make_shared<SurfaceMaterial>();
        if (!json->is_object()) {
            Log::Error("Physics",
                       path + ": an object with \"friction\" and \"bounciness\" is needed; defaults kept");
            return material;
        }
        ReadNonNegative(*json, "friction", material->friction, path);
        ReadNonNegative(*json, "bounciness", material->bounciness, path);
        return material;
    });
}

} // namespace engine
