// A template file among the game's own: checked as zarbo-lint checks it, instantiated by a scene (with
// overrides, mirrored, and inside one of its own instances), then made and copied while the game runs.

#include "engine/core/Quat.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/SceneChecker.h"
#include "tests/fuzz/FuzzAssets.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {
constexpr const char* kScene = R"({"scene": "UsesFuzz", "objects": [
  {"name": "floor", "layer": "Platforms", "tag": "landable", "position": [0, -1, 0],
   "components": [{"type": "BoxCollider", "size": [60, 2]}]},
  {"name": "plain", "template": "Fuzz"},
  {"name": "changed", "template": "Fuzz", "position": [4, 2, 0], "rotation": 30, "scale": [-1, 1, 1],
   "components": [{"type": "Body2D"}], "children": [{"name": "inner", "template": "Fuzz"}]}
]})";
} // namespace

ZARBO_FUZZ_TARGET(data, size) {
    const fuzz::FuzzAssets& assets = fuzz::FuzzAssets::Get();
    const std::string file = assets.Put("templates", "Fuzz", fuzz::Text(data, size));
    assets.Put("scenes", "UsesFuzz", kScene);
    fuzz::FuzzWorld game(assets.Root());
    {
        engine::AssetDatabase fresh(assets.Root());
        engine::SceneChecker checker(fresh);
        std::vector<std::string> problems;
        fuzz::Require(checker.Check(file, problems) && checker.Check("UsesFuzz", problems),
                      "the checker finds the template and the scene");
    }
    engine::Scene* scene = game.Load("UsesFuzz");
    fuzz::Require(scene != nullptr, "the scene loads");
    game.Run(0.5f);
    engine::SceneObject* made = engine::CreateInstance(*scene, "Fuzz", nullptr, {-3.0f, 1.0f, 0.0f},
                                                       engine::Quat::Euler(0.0f, 0.0f, 90.0f));
    if (made) engine::Clone(*made);
    game.Run(0.5f);
}
