#include "engine/data/ProjectSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/ObjectBuilder.h"

#include <algorithm>

namespace engine {

namespace {
constexpr size_t kLayerCount = 32;
}

void ProjectSettings::Fields(FieldVisitor& v) {
    v.Field("scenes", scenes);
    v.Field("tags", tags);
    v.Field("layers", layers);
    v.Field("fixedStep", fixedStep);
    v.Field("gravity", gravity);
}

ProjectSettings ProjectSettings::Load(AssetDatabase& assets) {
    ProjectSettings settings;
    const std::string file = assets.Root() + "/project.json";
    auto json = assets.LoadJsonFile(file);
    if (!json) return settings;
    if (!json->is_object()) {
        Log::Write("Project", file + ": expected an object, got " + JsonFieldReader::Quote(*json));
        return settings;
    }
    const ProjectSettings defaults;
    JsonFieldReader reader(*json);
    settings.Fields(reader);
    reader.Finish();
    for (const auto& p : reader.Problems())
        Log::Write("Project", file + ": " + p.field + ": " + p.message);
    if (settings.layers.size() > kLayerCount) {
        Log::Write("Project", file + ": layers: only " + std::to_string(kLayerCount) + " layers exist");
        settings.layers.resize(kLayerCount);
    }
    if (!(settings.fixedStep > 0.0f)) {
        Log::Write("Project", file + ": fixedStep: must be above 0");
        settings.fixedStep = defaults.fixedStep;
    }
    return settings;
}

int ProjectSettings::LayerOf(std::string_view name) const {
    if (name.empty()) return -1;
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

void ProjectSettings::ApplyTo(World& world) const {
    world.SetSceneList(scenes);
    world.GetTime().fixedDeltaTime = fixedStep;
    ObjectBuilder::SetLayerLookup([copy = *this](std::string_view name) { return copy.LayerOf(name); });
}

} // namespace engine
