// Command lines, one argument a line: read as zarbo-sim and zarbo read theirs, with zarbo-sim's --pref
// values written to a store and its --watch list sampled on a small level.

#include "app/core/CommandLine.h"
#include "engine/core/World.h"
#include "engine/data/WatchList.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tools/zarbo-sim/SimOptions.h"

#include <string>
#include <vector>

namespace {
std::vector<std::string> Arguments(std::string_view text) {
    std::vector<std::string> args;
    // The <= lets the loop run once more at the very end, so empty text gives one empty argument
    // and "a\n" gives "a" and "". Blank lines are kept as empty arguments, and the result is never
    // an empty list.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

// Builds just enough for watches to find something: a player with a child object, and a controller
// that refers to it. The store is a new one, so values written from --pref do not show here.
void Sample(const engine::WatchList& watches) {
    engine::World world;
    engine::SettingsStore store(":memory:");
    world.SetSettings(&store);
    world.CreateScene("Watched");
    world.BeginBuild();
    engine::SceneObject* zarbo = world.CreateObject("Zarbo");
    zarbo->AddComponent<game::PlayerControl>();
    world.CreateObject("zarbo-sparks", zarbo);
    engine::SceneObject* controller = world.CreateObject("controller");
    controller->AddComponent<game::SceneController>()->player = zarbo;
    world.EndBuild();
    world.OnCreateTree(*zarbo);
    world.OnCreateTree(*controller);
    world.Tick(0.02f);
    engine::Json line = engine::Json::object();
    watches.Sample(world, line);
    // The text is thrown away; only the dumping is tried. The default handler throws on invalid
    // UTF-8, while replace substitutes such bytes, so odd bytes in the line do not count as a
    // finding.
    line.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}
} // namespace

ZARBO_FUZZ_TARGET(data, size) {
    fuzz::Silence();
    const std::vector<std::string> args = Arguments(fuzz::Text(data, size));
    app::CommandLine::Parse(args);
    std::string error;
    const auto options = SimOptions::Parse(args, error);
    // Refused arguments are an ordinary outcome, not a finding, and so is a watch list that does
    // not parse.
    if (!options) return;
    engine::SettingsStore store(":memory:");
    for (const auto& pref : options->prefs) pref.WriteTo(store);
    if (auto watches = engine::WatchList::Parse(options->watch, error)) Sample(*watches);
}
