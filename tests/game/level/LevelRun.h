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
#include "engine/data/SceneChecker.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/WatchList.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Body2D.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace game::test {

// A scene loaded the way zarbo-sim loads it: the game's assets, project settings and an empty store,
// or one holding the texts a player's earlier runs left.
class LevelRun {
public:
    engine::LogCapture log;
    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    engine::SceneLoader loader{assets};
    engine::World world;

    // A `difficulty` of 0 leaves the store without one, as on a first start.
    explicit LevelRun(const std::string& scene, int difficulty = 0,
                      const std::map<std::string, std::string>& stored = {}) {
        if (difficulty != 0) store.SetInt("difficulty", difficulty);
        for (const auto& [key, text] : stored) store.SetString(key, text);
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
        Watch(seconds, {}, input, fps);
    }

    // Runs like Run and gives the values of the `watch` list after every physics tick, one line each.
    std::vector<engine::Json> Watch(double seconds, const std::string& watch, const std::string& input,
                                    float fps) {
        engine::HeadlessRunner::Options options;
        options.seconds = seconds;
        options.fps = fps;
        std::string error;
        if (!input.empty()) {
            auto script = engine::InputScript::Parse(input, error);
            EXPECT_TRUE(script) << error;
            if (script) options.input = std::move(*script);
        }
        if (!watch.empty()) {
            auto watches = engine::WatchList::Parse(watch, error);
            EXPECT_TRUE(watches) << error;
            if (watches) options.watches = std::move(*watches);
        }
        std::ostringstream out;
        engine::HeadlessRunner::Run(world, std::move(options), out);
        std::vector<engine::Json> ticks;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            engine::Json tick = engine::Json::parse(line);
            if (tick.contains("tick")) ticks.push_back(std::move(tick));
        }
        return ticks;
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

// What the scene checker finds in a shipped scene and every template it names, with the project's layers.
inline std::vector<std::string> SceneProblems(const std::string& scene) {
    engine::LogCapture log;
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    const engine::ProjectSettings project = engine::ProjectSettings::Load(assets);
    engine::ObjectBuilder::SetLayerLookup(
        [&project](std::string_view name) { return project.LayerOf(name); });
    engine::SceneChecker checker(assets);
    std::vector<std::string> problems;
    if (!checker.Check(scene, problems) && problems.empty()) problems.push_back("the check failed");
    engine::ObjectBuilder::SetLayerLookup(nullptr);
    return problems;
}

} // namespace game::test
