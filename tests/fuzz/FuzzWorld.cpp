/*
 * Wires a world to its assets, settings store and loader, then drives it in fixed frames. Both
 * public constructors end in the private one, so worlds on a shared and on a private database are
 * set up alike.
 */
#include "tests/fuzz/FuzzWorld.h"

#include "engine/core/Log.h"
#include "engine/data/ProjectSettings.h"
#include "engine/input/InputSystem.h"
#include "game/progress/PopulateLevels.h"
#include "tests/fuzz/FuzzAssets.h"
#include "tests/fuzz/FuzzTarget.h"

namespace fuzz {

FuzzWorld::FuzzWorld(const std::string& assetsRoot)
    : FuzzWorld(std::make_shared<engine::AssetDatabase>(assetsRoot)) {}

FuzzWorld::FuzzWorld()
    : FuzzWorld([] {
          static const auto shared = std::make_shared<engine::AssetDatabase>(FuzzAssets::Get().Root());
          return shared;
      }()) {}

// The loader is built from *assets_, so assets_ has to stay declared before it. The world is
// declared last and is therefore destroyed first, while the store, loader and assets it points to
// still exist.
FuzzWorld::FuzzWorld(std::shared_ptr<engine::AssetDatabase> assets) : assets_(std::move(assets)) {
    Silence();
    world.SetAssets(assets_.get());
    world.SetSettings(&store);
    world.SetMaxStepsPerFrame(engine::World::kMaxStepsPerFrame);
    engine::ProjectSettings::Load(*assets_).ApplyTo(world);
    loader.Install(world);
    engine::InputOf(world).SetScreenSize(1280, 720);
}

engine::Scene* FuzzWorld::Load(const std::string& scene) {
    return world.LoadScene(scene);
}

void FuzzWorld::Run(float seconds) {
    constexpr float kFrame = 1.0f / 60.0f;
    // Only whole frames run, so time rounds up: 0.02 s takes two frames, and zero or less takes
    // none.
    for (float t = 0.0f; t < seconds; t += kFrame) world.Tick(kFrame);
}

void FuzzWorld::VisitLevelSelection(std::initializer_list<int> levels) {
    Require(Load("LevelSelection") != nullptr, "the level selection loads");
    Run(0.1f);
    auto* screen = world.FindFirst<game::PopulateLevels>();
    Require(screen != nullptr, "the level selection has its screen");
    for (int n : levels) {
        screen->AttemptToUnlockLevel("Level-" + std::to_string(n));
        // Called whatever the attempt did, so a refused unlock is exercised too.
        screen->UnlockLevel();
    }
    Run(0.3f); // the counters count down
}

void Silence() {
    engine::Log::SetSink([](std::string_view) {});
}

} // namespace fuzz
