#include "tests/fuzz/FuzzWorld.h"

#include "engine/core/Log.h"
#include "engine/data/ProjectSettings.h"
#include "engine/input/InputSystem.h"


namespace fuzz {

FuzzWorld::FuzzWorld(const std::string& assetsRoot) : assets(assetsRoot) {
    Silence();
    world.SetAssets(&assets);
    world.SetSettings(&store);
    world.SetMaxStepsPerFrame(engine::World::kMaxStepsPerFrame);
    engine::ProjectSettings::Load(assets).ApplyTo(world);
    loader.Install(world);
    engine::InputOf(world).SetScreenSize(1280, 720);
}

engine::Scene* FuzzWorld::Load(const std::string& scene) {
    return world.LoadScene(scene);
}

void FuzzWorld::Run(float seconds) {
    constexpr float kFrame = 1.0f / 60.0f;
    for (float t = 0.0f; t < seconds; t += kFrame) world.Tick(kFrame);
}

void Silence() {
    engine::Log::SetSink([](std::string_view) {});
}

} // namespace fuzz
