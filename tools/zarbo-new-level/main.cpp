// zarbo-new-level [--assets DIR | --out FILE] NAME: writes a new level scene that starts from the level
// skeleton (assets/templates/LevelSkeleton.json: the controller, camera, HUD, screens, enemy host,
// pickup host and the robot, wired), with the robot's start. What it lacks is a floor and an exit; the
// tool says so. Exit status 0; 2 with one line for bad arguments, a bad name or a file that exists.

#include "engine/data/AssetDatabase.h"
#include "engine/data/ProjectSettings.h"
#include "tools/common/HelpAndVersion.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {
constexpr const char* kUsage =
    "usage: zarbo-new-level [--assets DIR | --out FILE] NAME\n"
    "Writes DIR/scenes/NAME.json (or FILE): a level that starts from the level skeleton, with the robot\n"
    "at its start. Add a floor and an exit, then check it with zarbo-lint NAME and play it with\n"
    "zarbo --scene NAME. The level format: docs/levels.md.\n";

int Fail(const std::string& message) {
    std::cerr << "zarbo-new-level: " << message << '\n' << kUsage;
    return 2;
}

// Names become file names and scene names: letters, digits, "-" and "_", not starting with "-".
bool GoodName(const std::string& name) {
    return !name.empty() && name.front() != '-' && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

std::string SceneText(const std::string& name) {
    return "{\n"
           "  \"scene\": \"" +
           name +
           "\",\n"
           "  \"template\": \"LevelSkeleton\",\n"
           "  \"objects\": [\n"
           "    {\"name\": \"Zarbo\", \"position\": [0, 1.41, 0]}\n"
           "  ]\n"
           "}\n";
}

// A level scene is named Level-<n>: the level selection lists it, and its statistics record is its own.
bool IsLevelName(const std::string& name) {
    constexpr std::string_view prefix = "Level-";
    return name.starts_with(prefix) && name.size() > prefix.size() &&
           std::all_of(name.begin() + prefix.size(), name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
} // namespace

int main(int argc, char** argv) {
    std::string assetsDir = ZARBO_ASSETS_DIR;
    std::string out;
    std::string name;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (auto status = tools::AnswerHelpOrVersion(arg, "zarbo-new-level", kUsage)) return *status;
        if (arg == "--assets" || arg == "--out") {
            if (i + 1 >= argc) return Fail(arg + " needs a value");
            (arg == "--assets" ? assetsDir : out) = argv[++i];
        } else if (arg.starts_with("--")) {
            return Fail("unknown argument \"" + arg + "\"");
        } else if (!name.empty()) {
            return Fail("one NAME only, got \"" + name + "\" and \"" + arg + "\"");
        } else {
            name = arg;
        }
    }
    if (name.empty()) return Fail("name the level, for example Level-3");
    if (!GoodName(name))
        return Fail("\"" + name + "\" is not a scene name: use letters, digits, - and _, as in Level-3");
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsDir, ec)) return Fail("no assets folder " + assetsDir);
    engine::AssetDatabase assets(assetsDir);
    if (out.empty()) out = assets.PathOf("scenes", name);
    if (std::filesystem::exists(out, ec)) return Fail(out + " exists; it is left as it is");

    std::ofstream file(out, std::ios::binary);
    file << SceneText(name);
    file.close();
    if (!file) return Fail("cannot write " + out);

    std::cout
        << "wrote " << out << "\n"
        << "next: add a floor (an object on layer \"Platforms\" tagged \"landable\" with a collider and a "
           "MeshShape) and an exit ({\"name\": \"Level Exit\", \"template\": \"LevelExit\", \"position\": "
           "[30, 1.6, 0]}); see docs/levels.md\n";
    const auto& scenes = engine::ProjectSettings::Load(assets).scenes;
    const bool listed = std::any_of(scenes.begin(), scenes.end(), [&](const std::string& path) {
        return std::filesystem::path(path).stem() == name;
    });
    if (!listed)
        std::cout << "note: " << name
                  << " is not in the project's scene list (assets/project.json), so the level selection does "
                     "not offer it; zarbo --scene "
                  << name << " plays it\n";
    if (!IsLevelName(name))
        std::cout << "note: a scene not named Level-<n> keeps its statistics in level 0's record\n";
    return 0;
}
