#include "app/core/GameSession.h"

#include "engine/data/ProjectSettings.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <filesystem>

namespace app {

std::unique_ptr<GameSession> GameSession::Open(const std::string& assetsDir, const std::string& storePath,
                                               std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsDir, ec)) {
        error = "no assets folder at " + assetsDir;
        return nullptr;
    }
    return std::unique_ptr<GameSession>(new GameSession(assetsDir, storePath));
}

GameSession::GameSession(const std::string& assetsDir, const std::string& storePath)
    : settings_(storePath), assets_(assetsDir), scenes_(assets_), feed_(engine::InputOf(world_)) {
    world_.SetSettings(&settings_);
    world_.SetAssets(&assets_);
    world_.SetMaxStepsPerFrame(kMaxStepsPerFrame);
    const engine::ProjectSettings project = engine::ProjectSettings::Load(assets_);
    project.ApplyTo(world_);
    storePage_ = project.storePage;
    scenes_.Install(world_);
}

bool GameSession::LoadFirstScene(const std::string& scene, std::string& error) {
    firstScene_ = scene;
    if (firstScene_.empty()) {
        const auto& list = world_.SceneList();
        const std::string first = list.empty() ? "" : std::filesystem::path(list.front()).stem().string();
        std::error_code ec;
        const bool found = !first.empty() && std::filesystem::is_regular_file(scenes_.FileOf(first), ec);
        firstScene_ = found ? first : "Level-0";
    }
    if (!scenes_.CheckFile(firstScene_, error)) return false;
    if (world_.LoadScene(firstScene_)) return true;
    error = "cannot load the scene " + scenes_.FileOf(firstScene_);
    return false;
}

void GameSession::RunFrame(float frameSeconds) {
    const float length = std::min(frameSeconds, kMaxFrameSeconds);
    world_.Tick(length);
    feed_.FrameRan(length);
}

void GameSession::Close() {
    feed_.Finish();
    settings_.Commit();
}

} // namespace app
