// A move program: checked against the verbs of every kind of program-driven actor, as zarbo-lint checks
// it, then run for three seconds by every such enemy of the game at once.

#include "tests/fuzz/FuzzAssets.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/fuzz/ProgramScene.h"

ZARBO_FUZZ_TARGET(data, size) {
    const std::string_view program = fuzz::Text(data, size);
    fuzz::ProgramScene::CheckForEveryKind(program, "");
    const fuzz::FuzzAssets& assets = fuzz::FuzzAssets::Get();
    // The zones send a robot on the ledge back to the program's second step.
    assets.Put("scenes", "Programs", fuzz::ProgramScene::Text(program, "9:4.5:21:9:0:99:1"));
    fuzz::FuzzWorld game(assets.Root());
    fuzz::Require(game.Load("Programs") != nullptr, "the scene loads");
    game.Run(3.0f);
}
