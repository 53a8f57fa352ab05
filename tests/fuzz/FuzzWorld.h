#pragma once
// A world made as the programs make one: the project's settings, the scene loader over an assets
// folder, a settings store in memory, the desktop program's screen size, and frames of 1/60 s cut and
// stepped as the programs cut them. Log lines are dropped: a fuzzed file makes thousands.

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace fuzz {

class FuzzWorld {
public:
    // On an asset database of its own, which reads the folder afresh (for a target that writes a file).
    explicit FuzzWorld(const std::string& assetsRoot);
    // On the database that every world of the process shares, for a target whose input is no file: the
    // game's assets are read, and its sounds synthesised, once.
    FuzzWorld();
    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

    // The scene by name or path; nullptr when there is no such file.
    engine::Scene* Load(const std::string& scene);
    void Run(float seconds);
    // The level-selection screen on what the store holds (it reads every level record and the progress
    // record), where the player tries to unlock the levels given, in order, through their offers.
    void VisitLevelSelection(std::initializer_list<int> levels);

private:
    explicit FuzzWorld(std::shared_ptr<engine::AssetDatabase> assets);

    std::shared_ptr<engine::AssetDatabase> assets_;

public:
    engine::SettingsStore store{":memory:"};
    engine::SceneLoader loader{*assets_};
    engine::World world;
};

// Drops every log line from now on.
void Silence();

} // namespace fuzz
