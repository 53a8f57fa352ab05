// zarbo-lint [--assets DIR] SCENE|PATH...: checks scene and template files without running them (see
// engine/data/SceneChecker.h). Prints one line per problem; exit status 1 when there was one, 0 when
// none, 2 for bad arguments (including a file that does not exist).

#include "engine/data/AssetDatabase.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneChecker.h"
#include "tools/common/HelpAndVersion.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {
constexpr const char* kUsage =
    "usage: zarbo-lint [--assets DIR] SCENE|PATH...\n"
    "Checks scene and template files without running them: unknown types, fields, references, tags and\n"
    "layers; values the game rejects (sizes, enumerations out of range, arrays of the wrong length); every\n"
    "move program and exception zone; enemies outside the enemy host or without the robot; pickup\n"
    "templates in the wrong slot; a level's crystals against its record. One line per\n"
    "problem, `file: object/path: Component.field: message`. Exit status 0 when clean, 1 with problems,\n"
    "2 for bad arguments.\n"
    "A SCENE is a name (Level-0, read from DIR/scenes/) or a path to a scene or template file.\n"
    "The level format: docs/levels.md.\n";

int Fail(const std::string& message) {
    std::cerr << "zarbo-lint: " << message << '\n' << kUsage;
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    std::string assetsDir = ZARBO_ASSETS_DIR;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (auto status = tools::AnswerHelpOrVersion(arg, "zarbo-lint", kUsage)) return *status;
        if (arg == "--assets") {
            if (i + 1 >= argc) return Fail("--assets needs a value");
            assetsDir = argv[++i];
        } else if (arg.starts_with("--")) {
            return Fail("unknown argument \"" + arg + "\"");
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) return Fail("name at least one scene or file");
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsDir, ec)) return Fail("no assets folder " + assetsDir);

    engine::AssetDatabase assets(assetsDir);
    // The project's layers and tags are the ones objects may name.
    engine::ProjectSettings::Load(assets).InstallNames();
    engine::SceneChecker checker(assets);
    std::vector<std::string> problems;
    for (const auto& file : files)
        if (!checker.Check(file, problems)) return Fail("no scene or file \"" + file + "\"");
    for (const auto& line : problems) std::cout << line << '\n';
    return problems.empty() ? 0 : 1;
}
