#pragma once
// The game's own scenes and templates in a headless world, as zarbo-sim runs them: the game's assets,
// project settings and scene list, an empty in-memory store, a 1280 x 720 screen, and every sound
// started counted by clip. Levels that are not built yet can be stood in for by small scenes made in
// code.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/HeadlessRunner.h"
#include "engine/data/InputScript.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace game::test {

class CountingAudio final : public engine::AudioBackend {
public:
    explicit CountingAudio(std::map<std::string, int>& starts) : starts_(starts) {}
    void StartVoice(Voice, std::shared_ptr<const engine::SoundClip> clip, float, float, bool) override {
        ++starts_[clip ? clip->Name() : std::string()];
    }
    void StopVoice(Voice) override {}
    void SetVoiceVolume(Voice, float) override {}
    void SetVoicePitch(Voice, float) override {}

private:
    std::map<std::string, int>& starts_;
};

class GameRun {
public:
    using Builder = std::function<void(engine::Scene&)>;

    engine::LogCapture log;
    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    engine::SceneLoader loader{assets};
    engine::World world;
    std::map<std::string, int> sounds; // clip name -> times started

    GameRun() {
        world.SetAssets(&assets);
        world.SetSettings(&store);
        engine::ProjectSettings::Load(assets).ApplyTo(world);
        loader.Install(world);
        engine::InputOf(world).SetScreenSize(1280, 720);
        world.System<engine::AudioSystem>().SetBackend(std::make_unique<CountingAudio>(sounds));
    }
    ~GameRun() {
        engine::ObjectBuilder::SetLayerLookup(nullptr);
        engine::Layers::Reset();
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Scenes of these names are built by their builder instead of read from a file.
    void StandIn(std::map<std::string, Builder> builders) {
        standIns_ = std::move(builders);
        world.SetSceneLoader([this](engine::World& w, engine::Scene& scene) {
            auto it = standIns_.find(scene.Name());
            if (it == standIns_.end()) return loader.Load(w, scene);
            it->second(scene);
            return true;
        });
        world.SetSceneFinder([this](const std::string& name) {
            return standIns_.contains(name) || std::filesystem::is_regular_file(loader.FileOf(name));
        });
    }

    bool Load(const std::string& scene) { return world.LoadScene(scene) != nullptr; }

    // `seconds` at 60 frames a second, with the events of an input script (times from this call's start).
    void Run(double seconds, const std::string& input = {}) {
        engine::HeadlessRunner::Options options;
        options.seconds = seconds;
        if (!input.empty()) {
            std::string error;
            auto script = engine::InputScript::Parse(input, error);
            ASSERT_TRUE(script) << error;
            options.input = std::move(*script);
        }
        std::ostringstream ignored;
        engine::HeadlessRunner::Run(world, std::move(options), ignored);
    }

    int Started(const std::string& clip) const {
        auto it = sounds.find(clip);
        return it == sounds.end() ? 0 : it->second;
    }

private:
    std::map<std::string, Builder> standIns_;
};

} // namespace game::test
