/*
 * Turns a scene name into a file and the file's JSON into objects, with an optional scene template
 * built first as the base that the scene's own entries override. The world reaches it through the
 * functions Install registers, while a caller with its own builder uses the second Load and
 * resolves references itself. A missing file is the one case in which a load returns false; bad
 * content is reported and the load goes on with what remains.
 */
#include "engine/data/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonText.h"
#include "engine/data/Template.h"
#include "engine/physics/Physics2D.h"

#include <filesystem>

namespace engine {

// Problems go to the log until SetReporter replaces this function.
SceneLoader::SceneLoader(AssetDatabase& assets)
    : assets_(assets), reporter_([](const std::string& line) { Log::Error("Scene", line); }) {}

// The registered functions hold this loader by pointer, and the default gravity handler holds the
// world by reference, so both must live as long as scenes may be loaded.
void SceneLoader::Install(World& world) {
    world.SetSceneLoader([this](World& w, Scene& scene) { return Load(w, scene); });
    world.SetSceneFinder([this](const std::string& nameOrPath) {
        std::error_code ec;
        return std::filesystem::is_regular_file(FileOf(nameOrPath), ec);
    });
    if (!gravityHandler_) gravityHandler_ = [&world](Vec2 g) { world.System<Physics2D>().SetGravity(g); };
}

// "Level-0" is looked up among the scenes, while "test/Level-0" and "Level-0.json" come back
// unchanged and are not searched for there.
std::string SceneLoader::FileOf(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos || nameOrPath.ends_with(".json")) return nameOrPath;
    return assets_.PathOf("scenes", nameOrPath);
}

// Builds nothing. The folder test comes first because a folder also fails the regular-file test
// and would be reported as a missing scene.
bool SceneLoader::CheckFile(const std::string& nameOrPath, std::string& error) const {
    const std::string file = FileOf(nameOrPath);
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file + " is a folder, not a scene file";
        return false;
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no scene \"" + nameOrPath + "\" (" + file + ")";
        return false;
    }
    LogCapture capture; // the parse error becomes the message
    const auto json = assets_.LoadJsonFile(file);
    if (!json) {
        // The captured line starts with the log's tag, which is cut so that the message begins
        // with the problem itself.
        constexpr std::string_view tag = "Assets: ";
        const std::string line = capture.Lines().empty() ? "cannot read " + file : capture.Lines().front();
        error = line.starts_with(tag) ? line.substr(tag.size()) : line;
        return false;
    }
    if (!json->is_object()) {
        error = file + ": expected {\"scene\": name, \"objects\": [...]}, got " + JsonText::Quote(*json);
        return false;
    }
    return true;
}

ObjectBuilder SceneLoader::MakeBuilder(Scene& scene) const {
    return ObjectBuilder(scene, &assets_, reporter_);
}

// References wait until the template's and the scene's objects are all built, since an object may
// refer to one that comes later.
bool SceneLoader::Load(World&, Scene& scene) {
    ObjectBuilder builder = MakeBuilder(scene);
    if (!Load(scene, builder)) return false;
    builder.ResolveReferences();
    return true;
}

// Success means that the file exists, not that it was good: unreadable JSON or a top level that is
// not an object still gives true, with nothing built.
bool SceneLoader::Load(Scene& scene, ObjectBuilder& builder) {
    const std::string file = FileOf(scene.Path());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    // Not JSON: logged by the asset database, and the scene stays empty.
    auto json = assets_.LoadJsonFile(file);
    if (!json) return true;
    builder.Hold(json);
    if (!json->is_object()) {
        builder.ReportFile(file,
                           "expected {\"scene\": name, \"objects\": [...]}, got " + JsonText::Quote(*json));
        return true;
    }
    // The scene's template and the scene share one set of ids, so that each refers to the other's objects.
    ObjectBuilder::IdScope& scope = builder.NewScope();
    std::vector<SceneObject*> bases;
    // Looked up ahead of the loop because the objects need their bases whatever the order of the
    // members. A scene without "objects" keeps the template's objects as they were built.
    if (auto base = json->find("template"); base != json->end())
        bases = BuildBase(*base, file, scope, builder);
    for (const auto& [key, value] : json->items()) {
        // For "assets/scenes/Level-0.json" the expected name is "Level-0"; any other is reported
        // and otherwise ignored.
        if (key == "scene") {
            if (!value.is_string())
                builder.ReportFile(file, "scene: expected a name, got " + JsonText::Quote(value));
            else if (const std::string named = std::filesystem::path(file).stem().string();
                     value.get_ref<const std::string&>() != named)
                builder.ReportFile(file, "scene: \"" + value.get<std::string>() +
                                             "\" differs from the file name; the scene is \"" + named +
                                             "\" (the file name wins)");
        } else if (key == "gravity") {
            // The size test holds the member to two numbers, although it is read into a Vec3.
            // Without a handler, as in the checker, the value is checked but goes nowhere.
            Vec3 g{0.0f, -1.0f, 0.0f};
            const bool ok =
                value.is_array() && value.size() == 2 && JsonFieldReader::ReadVec3(value, g, true);
            if (!ok)
                builder.ReportFile(file, "gravity: expected [x, y], got " + JsonText::Quote(value));
            else if (gravityHandler_)
                gravityHandler_(g.xy());
        } else if (key == "objects") {
            if (!value.is_array()) {
                builder.ReportFile(file, "objects: expected an array, got " + JsonText::Quote(value));
                continue;
            }
            builder.BuildTopLevel(value, file, scope, std::move(bases));
            // Gives the moved-from vector a known, empty state.
            bases.clear();
        } else if (key != "template") {
            builder.ReportFile(file, key + ": unknown member");
        }
    }
    return true;
}

// On failure the list is empty, and the scene's entries are then built without bases.
std::vector<SceneObject*> SceneLoader::BuildBase(const Json& name, const std::string& file,
                                                 ObjectBuilder::IdScope& scope, ObjectBuilder& builder) {
    // A name that is not a string takes the same path as a template that cannot be loaded.
    auto tmpl = name.is_string() ? Template::Load(assets_, name.get<std::string>()) : nullptr;
    if (!tmpl) {
        builder.ReportFile(file, "template: no scene template " + JsonText::Quote(name));
        return {};
    }
    builder.Hold(tmpl);
    const Json& root = tmpl->Root();
    auto objects = root.find("objects");
    if (objects == root.end() || !objects->is_array()) {
        builder.ReportFile(file, "template: " + JsonText::Quote(name) +
                                     " is not a scene template {\"objects\": [...]}");
        return {};
    }
    // Asked once and kept, because the same answer decides about the stray members here and is
    // passed on to the build of the objects.
    const bool report = tmpl->FirstUse();
    for (const auto& [key, value] : root.items())
        if (key != "objects" && report)
            builder.ReportFile(tmpl->File(), key + ": a scene template holds only \"objects\"");
    return builder.BuildTopLevel(*objects, tmpl->File(), scope, {}, report);
}

} // namespace engine
