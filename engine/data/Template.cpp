/*
 * Loads named templates through the asset cache and answers questions about their parsed JSON
 * root. The root is held by shared pointer and read in place.
 */
#include "engine/data/Template.h"

#include "engine/core/Log.h"

namespace engine {

Template::Template(std::string name, std::string file, std::shared_ptr<const Json> root)
    : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)) {}

std::shared_ptr<const Template> Template::Load(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<Template>(kAssetKind, name, [&]() -> std::shared_ptr<const Template> {
        // A missing template is reported by whoever names it, with the place that names it.
        if (!assets.Exists("templates", name)) return nullptr;
        auto json = assets.LoadJson("templates", name);
        if (!json) return nullptr;
        const std::string file = assets.PathOf("templates", name);
        if (!json->is_object()) {
            Log::Error("Scene", file + ": a template is one object {\"name\": ..., \"components\": [...]}");
            return nullptr;
        }
        return std::make_shared<Template>(name, file, json);
    });
}

// A "name" that is present but not a string also falls back to the template's own name.
std::string Template::InstanceName() const {
    auto it = root_->find("name");
    return it != root_->end() && it->is_string() ? it->get<std::string>() : name_;
}

// The flag is mutable because templates are shared as const, so one call uses up the first use for
// every holder of this object.
bool Template::FirstUse() const {
    const bool first = !used_;
    used_ = true;
    return first;
}

} // namespace engine
