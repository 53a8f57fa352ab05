/*
 * Sets up a game and steps it frame by frame. Open checks the folder before the constructor joins
 * settings, assets and scene loader to one world. After LoadFirstScene, frames come either from
 * RunFrame, which ticks the world and then tells the feed, or from RunReplay, where the parsed
 * script supplies each frame's length and the feed is not told. Close ends the record before the
 * settings are committed.
 */
#include "app/core/GameSession.h"

#include "engine/core/Log.h"
#include "engine/data/ProjectSettings.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// Members are built in the order the header declares them, so assets_ exists before scenes_ takes
// it, and world_ before feed_ takes its input.
GameSession::GameSession(const std::string& assetsDir, const std::string& storePath)
    : settings_(storePath), assets_(assetsDir), scenes_(assets_), feed_(engine::InputOf(world_)) {
    world_.SetSettings(&settings_);
    world_.SetAssets(&assets_);
    world_.SetMaxStepsPerFrame(engine::World::kMaxStepsPerFrame);
    const engine::ProjectSettings project = engine::ProjectSettings::Load(assets_);
    project.ApplyTo(world_);
    storePage_ = project.storePage;
    scenes_.Install(world_);
}

bool GameSession::LoadFirstScene(const std::string& scene, std::string& error) {
    firstScene_ = scene;
    if (firstScene_.empty()) {
        // The game's first scene that has a file yet (the preload scene once there is one).
        for (const std::string& path : world_.SceneList()) {
            const std::string name = std::filesystem::path(path).stem().string();
            std::error_code ec;
            if (std::filesystem::is_regular_file(scenes_.FileOf(name), ec)) {
                firstScene_ = name;
                break;
            }
        }
        if (firstScene_.empty()) firstScene_ = "Level-0";
    }
    // firstScene_ is already set here, so FirstScene() names the scene even when loading it fails.
    if (!scenes_.CheckFile(firstScene_, error)) return false;
    if (world_.LoadScene(firstScene_)) return true;
    error = "cannot load the scene " + scenes_.FileOf(firstScene_);
    return false;
}

bool GameSession::PlayInputFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the input file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    // A file that does not parse leaves script_ empty and so ends a replay under way; an
    // unreadable one returned earlier and left it running.
    script_ = engine::InputScript::Parse(text.str(), problem);
    scriptPath_ = path;
    if (!script_) error = path + ":" + problem;
    replayStart_ = world_.GetTime().runTime;
    replayClock_ = 0.0;
    return script_.has_value();
}

int GameSession::RunReplay(double wallSeconds) {
    replayClock_ += wallSeconds * replaySpeed_;
    int frames = 0;
    // A frame runs if it starts before the clock. From zero at real speed, 0.01 s runs one 1/60 s
    // frame; 0.005 s more runs none, since 0.0167 is past 0.015.
    while (world_.GetTime().runTime - replayStart_ < replayClock_) {
        if (frames == kMaxReplayFramesPerCall) {
            // Drops the time the cap left unplayed, or the next call would start with that
            // backlog.
            replayClock_ = world_.GetTime().runTime - replayStart_;
            break;
        }
        RunReplayFrame();
        ++frames;
    }
    return frames;
}

void GameSession::RunReplayFrame() {
    if (!script_) return;
    const float length = script_->NextFrame(world_, world_.GetTime().runTime - replayStart_, kReplayFps);
    // The player takes over from a call the file cannot make.
    if (!script_->Error().empty()) {
        engine::Log::Error("App",
                           "input file " + scriptPath_ + ":" + script_->Error() + "; the replay stops");
        // Reset only after the log line has read the script's error; the length is already taken,
        // so this frame still ticks.
        script_.reset();
    }
    world_.Tick(length);
}

void GameSession::ToggleReplaySpeed() {
    replaySpeed_ = replaySpeed_ == 1.0f ? kFastReplaySpeed : 1.0f;
}

void GameSession::RunFrame(float frameSeconds) {
    // Tick and the record get the same capped length, so a stall replays as the frame that ran.
    const float length = std::min(frameSeconds, engine::World::kMaxFrameSeconds);
    world_.Tick(length);
    feed_.FrameRan(length);
}

void GameSession::Close() {
    feed_.Finish();
    settings_.Commit();
}

} // namespace app
