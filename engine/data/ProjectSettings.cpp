/*
 * Reads the project file into a settings object, repairs or drops values that could not be used,
 * and then pushes the result into the world, the layer table and the scene builder. Loading comes
 * first and logs each problem it finds; applying reports nothing and skips what does not fit. A
 * layer's number is its position in the list, which the lookup, the layer table and the collision
 * pairs all rely on.
 */
#include "engine/data/ProjectSettings.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonText.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>

namespace engine {

namespace {
constexpr size_t kLayerCount = 32;
constexpr std::string_view kSecureScheme = "https://";

bool IsWebAddress(std::string_view url) {
    if (!url.starts_with(kSecureScheme) || url.size() == kSecureScheme.size()) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below the
        // space; the cast lets them pass.
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7f;
    });
}
} // namespace

void ProjectSettings::Fields(FieldVisitor& v) {
    v.Field("scenes", scenes);
    v.Field("tags", tags);
    v.Field("layers", layers);
    v.Field("ignoreCollisions", ignoreCollisions);
    v.Field("fixedStep", fixedStep);
    v.Field("gravity", gravity);
    v.Field("storePage", storePage);
}

ProjectSettings ProjectSettings::Load(AssetDatabase& assets) {
    ProjectSettings settings;
    const std::string file = assets.Root() + "/project.json";
    auto json = assets.LoadJsonFile(file);
    if (!json) return settings;
    if (!json->is_object()) {
        Log::Error("Project", file + ": expected an object, got " + JsonText::Quote(*json));
        return settings;
    }
    // A second, untouched copy: the reader may already have overwritten the step that is restored
    // from here.
    const ProjectSettings defaults;
    JsonFieldReader reader(*json);
    settings.Fields(reader);
    reader.Finish();
    for (const auto& p : reader.Problems()) Log::Error("Project", file + ": " + p.field + ": " + p.message);
    // Cut before the pairs are checked, so a pair that names a dropped layer is reported as
    // unknown.
    if (settings.layers.size() > kLayerCount) {
        Log::Error("Project", file + ": layers: only " + std::to_string(kLayerCount) + " layers exist");
        settings.layers.resize(kLayerCount);
    }
    // A bad pair is logged but stays in the list; InstallNames skips it by the same test.
    for (size_t i = 0; i < settings.ignoreCollisions.size(); ++i) {
        const auto& pair = settings.ignoreCollisions[i];
        const bool known =
            pair.size() == 2 && settings.LayerOf(pair[0]) >= 0 && settings.LayerOf(pair[1]) >= 0;
        if (!known)
            Log::Error("Project",
                       file + ": ignoreCollisions." + std::to_string(i) + ": expected two layer names");
    }
    if (!settings.storePage.empty() && !IsWebAddress(settings.storePage)) {
        Log::Error("Project", file + ": storePage: expected an https:// address without spaces, got \"" +
                                  settings.storePage + "\"; no store page");
        settings.storePage.clear();
    }
    // Written as a negation so that NaN fails as well as 0 and negative steps.
    if (!(settings.fixedStep > 0.0f)) {
        Log::Error("Project", file + ": fixedStep: must be above 0");
        settings.fixedStep = defaults.fixedStep;
    }
    return settings;
}

// An empty entry marks a number without a name, so an empty name must not match it. With
// "Default", "", "Platforms", the name "Platforms" gives 2 and "" gives -1. Of two equal names the
// first wins.
int ProjectSettings::LayerOf(std::string_view name) const {
    if (name.empty()) return -1;
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

void ProjectSettings::ApplyTo(World& world) const {
    world.SetSceneList(scenes);
    world.GetTime().fixedDeltaTime = fixedStep;
    world.System<Physics2D>().SetGravity(gravity);
    InstallNames();
}

// The reset comes first because the loops below set names and switch collisions off, but undo
// nothing that an earlier install left.
void ProjectSettings::InstallNames() const {
    Layers::Reset();
    for (size_t i = 0; i < layers.size(); ++i) Layers::SetName(static_cast<int>(i), layers[i]);
    for (const auto& pair : ignoreCollisions) {
        if (pair.size() != 2) continue;
        const int a = LayerOf(pair[0]);
        const int b = LayerOf(pair[1]);
        if (a >= 0 && b >= 0) Layers::SetCollide(a, b, false);
    }
    // Neither lookup refers to this object: layers are asked of the table at call time, and the
    // tags are copied into the function, so the settings may be destroyed afterwards.
    ObjectBuilder::SetLayerLookup([](std::string_view name) { return Layers::NameToLayer(name); });
    // A project that lists no tags takes any.
    if (tags.empty())
        ObjectBuilder::SetTagLookup(nullptr);
    else
        ObjectBuilder::SetTagLookup([known = tags](std::string_view tag) {
            return std::find(known.begin(), known.end(), tag) != known.end();
        });
}

} // namespace engine
