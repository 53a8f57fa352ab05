// An input file of the runner: read as zarbo-sim reads --input, then played on Level-0 for two seconds
// with a few watches, as a replay is.

#include "engine/data/HeadlessRunner.h"
#include "engine/data/InputScript.h"
#include "engine/data/WatchList.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorld.h"

#include <ostream>

ZARBO_FUZZ_TARGET(data, size) {
    std::string error;
    auto script = engine::InputScript::Parse(fuzz::Text(data, size), error);
    if (!script) return;
    fuzz::FuzzWorld game;
    fuzz::Require(game.Load("Level-0") != nullptr, "Level-0 loads");
    engine::HeadlessRunner::Options options;
    options.seconds = 2.0;
    options.input = std::move(*script);
    auto watches = engine::WatchList::Parse(
        "*.PlayerControl.directionFromOnScreen,Zarbo.Transform.position,*.SceneController.levelStats", error);
    fuzz::Require(watches.has_value(), "the watches read");
    options.watches = std::move(*watches);
    std::ostream discard(nullptr);
    engine::HeadlessRunner::Run(game.world, std::move(options), discard);
}
