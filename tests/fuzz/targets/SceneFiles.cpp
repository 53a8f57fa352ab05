// A scene file among the game's own scenes and templates: checked as zarbo-lint checks it, then
// loaded and run for a second as zarbo-sim runs it.

#include "engine/data/SceneChecker.h"
#include "tests/fuzz/FuzzAssets.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorld.h"

ZARBO_FUZZ_TARGET(data, size) {
    const fuzz::FuzzAssets& assets = fuzz::FuzzAssets::Get();
    assets.Put("scenes", "Fuzz", fuzz::Text(data, size));
    fuzz::FuzzWorld game(assets.Root());
    {
        engine::AssetDatabase fresh(assets.Root());
        engine::SceneChecker checker(fresh);
        std::vector<std::string> problems;
        fuzz::Require(checker.Check("Fuzz", problems), "the checker finds the scene file");
    }
    if (game.Load("Fuzz")) game.Run(1.0f);
}
