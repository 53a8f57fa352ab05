#pragma once
// A shipped scene run headless in a test as zarbo-sim runs it, with the robot and the level controller
// at hand.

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
#include "engine/physics/Body2D.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace game::test {

// A scene loaded the way zarbo-sim loads it: the game's assets, project settings and an empty store.
class LevelRun {
public:
    engine::LogCapture log;
    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    engine::SceneLoader loader{assets};
    engine::World world;

    explicit LevelRun(const std::string& scene) {
        world.SetAssets(&assets);
        world.SetSettings(&store);
        engine::ProjectSettings::Load(assets).ApplyTo(world);
        loader.Install(world);
        engine::InputOf(world).SetScreenSize(1280, 720);
        loaded = world.LoadScene(scene) != nullptr;
    }
    ~LevelRun() {
        engine::ObjectBuilder::SetLayerLookup(nullptr);
        engine::Layers::Reset();
    }
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // Runs `seconds` at `fps` frames a second with the events of an input script, if one is given.
    void Run(double seconds, const std::string& input = {}, float fps = 60.0f) {
        engine::HeadlessRunner::Options options;
        options.seconds = seconds;
        options.fps = fps;
        if (!input.empty()) {
            std::string error;
            auto script = engine::InputScript::Parse(input, error);
            ASSERT_TRUE(script) << error;
            options.input = std::move(*script);
        }
        std::ostringstream ignored;
        engine::HeadlessRunner::Run(world, std::move(options), ignored);
    }

    game::PlayerControl& Robot() {
        auto* robot = world.FindFirst<game::PlayerControl>(true);
        EXPECT_NE(robot, nullptr);
        return *robot;
    }
    engine::Body2D& Body() { return *Robot().Owner().Find<engine::Body2D>(); }
    game::SceneController& Controller() {
        auto* controller = world.FindFirst<game::SceneController>();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }

    bool loaded = false;
};

} // namespace game::test
