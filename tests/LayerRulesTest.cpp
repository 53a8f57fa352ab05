// The layers keep to their rules by a check, not by care: the engine knows nothing of the game, the
// desktop program or SDL; the game and the tools know nothing of the desktop program or SDL; the parts
// of the desktop program in app/core are built without SDL. Box2D and the physics internals that wrap it
// stay inside the engine's physics, out of every header that game code can reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = ZARBO_SOURCE_DIR;
const fs::path kFixtureDir = fs::path(ZARBO_TEST_FIXTURES) / "layers";

bool IsSdlHeader(const std::string& name) {
    return name.starts_with("SDL");
}

// The layer a path under the root belongs to: its first folder, or "app/core" for the SDL-free part.
std::string LayerOf(const fs::path& relative) {
    auto it = relative.begin();
    if (it == relative.end()) return {};
    std::string layer = it->string();
    if (layer == "app" && std::next(it) != relative.end() && std::next(it)->string() == "core" &&
        std::next(it, 2) != relative.end()) {
        return "app/core";
    }
    return layer;
}

bool IsBox2DHeader(const std::string& name) {
    return name.starts_with("box2d/");
}

constexpr const char* kPhysicsInternals = "engine/physics/internal";

// What a file may not include: other layers by name, "SDL" for SDL's headers, "Box2D" for Box2D's and
// "physics internals" for engine/physics/internal/. Engine sources may use Box2D; of the engine's
// headers only the internal ones may.
std::vector<std::string> ForbiddenFor(const std::string& layer, const fs::path& file) {
    if (layer == "engine") {
        const bool internal = file.generic_string().starts_with(kPhysicsInternals);
        if (file.extension() == ".h" && !internal) return {"game", "app", "tools", "SDL", "Box2D"};
        return {"game", "app", "tools", "SDL"};
    }
    if (layer == "game") return {"app", "tools", "SDL", "Box2D", "physics internals"};
    if (layer == "tools") return {"app", "SDL", "Box2D", "physics internals"};
    if (layer == "app/core") return {"SDL", "Box2D", "physics internals"};
    if (layer == "app") return {"Box2D", "physics internals"};
    return {};
}

// Every broken rule under root, as "file:line: layer includes what (include)", in a stable order.
std::vector<std::string> LayerViolations(const fs::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> found;
    for (const char* top : {"engine", "game", "app", "tools"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const fs::path file = entry.path().lexically_relative(root);
            const std::string layer = LayerOf(file);
            const auto forbidden = ForbiddenFor(layer, file);
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, kInclude)) continue;
                const std::string name = match[2];
                std::string target;
                if (match[1] == "<" && IsSdlHeader(name)) {
                    target = "SDL";
                } else if (match[1] == "<" && IsBox2DHeader(name)) {
                    target = "Box2D";
                } else if (match[1] == "\"") {
                    // A relative include names its layer only once resolved against the including file.
                    fs::path resolved = fs::path(name);
                    if (name.starts_with(".")) {
                        resolved = (file.parent_path() / name).lexically_normal();
                    }
                    target = LayerOf(resolved);
                    if (target == "app/core") target = "app";
                    if (IsSdlHeader(name)) target = "SDL";
                    if (resolved.generic_string().starts_with(kPhysicsInternals))
                        target = "physics internals";
                }
                if (std::find(forbidden.begin(), forbidden.end(), target) != forbidden.end()) {
                    found.push_back(file.generic_string() + ":" + std::to_string(number) + ": " + layer +
                                    " includes " + target + " (" + name + ")");
                }
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(LayerRules, TheTreeKeepsThem) {
    const auto violations = LayerViolations(kSourceDir);
    EXPECT_TRUE(violations.empty()) << ::testing::PrintToString(violations);
}

TEST(LayerRules, EveryWrongIncludeInTheFixtureIsFound) {
    const std::vector<std::string> expected = {
        "app/Reaches.h:4: app includes Box2D (box2d/b2_world.h)",
        "app/core/Reaches.h:5: app/core includes SDL (SDL_ttf.h)",
        "engine/core/Reaches.h:5: engine includes game (game/player/Zarbo.h)",
        "engine/core/Reaches.h:6: engine includes app (app/App.h)",
        "engine/core/Reaches.h:7: engine includes SDL (SDL.h)",
        "engine/core/Reaches.h:8: engine includes tools (../../tools/zarbo-sim/SimOptions.h)",
        "engine/core/Reaches.h:9: engine includes Box2D (box2d/b2_math.h)",
        "game/player/Reaches.h:5: game includes app (app/core/GameSession.h)",
        "game/player/Reaches.h:6: game includes SDL (SDL2/SDL_events.h)",
        "game/player/Reaches.h:7: game includes physics internals (engine/physics/internal/ContactTracker.h)",
        "game/player/Reaches.h:8: game includes Box2D (box2d/b2_body.h)",
        "tools/zarbo-sim/Reaches.h:5: tools includes app (app/GameWindow.h)",
    };
    EXPECT_EQ(LayerViolations(kFixtureDir), expected);
}

} // namespace
