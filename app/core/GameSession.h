#pragma once
// The game without its window: the settings store, the assets, the world with its scene loader and
// project settings, and the input feed, stepped one frame at a time. The desktop program runs one with
// real time and real devices; tests run one the same way with scripted events.

#include "app/core/InputFeed.h"

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/InputScript.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

class GameSession {
public:
    // Nullptr with `error` set when `assetsDir` is not a folder. `storePath` as for SettingsStore.
    static std::unique_ptr<GameSession> Open(const std::string& assetsDir, const std::string& storePath,
                                             std::string& error);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads `scene` (a name or a path); without one, the first scene of the scene list that has a file
    // (the preload scene once it exists), else "Level-0". False with `error` naming the missing file.
    bool LoadFirstScene(const std::string& scene, std::string& error);
    // The scene as LoadFirstScene took it, in the form the runner's --scene takes.
    const std::string& FirstScene() const { return firstScene_; }
    const std::string& AssetsDir() const { return assets_.Root(); }
    // The project's store page address; empty when it names none.
    const std::string& StorePage() const { return storePage_; }

    // Replays at real speed, or this many times faster.
    static constexpr float kFastReplaySpeed = 4.0f;
    // The most frames a replay runs for one call: a machine too slow to keep up slows the replay down.
    static constexpr int kMaxReplayFramesPerCall = 40;
    // A replay's frames when its file gives no frame lengths, as in zarbo-sim at its default --fps.
    static constexpr float kReplayFps = 60.0f;

    // Plays the input file (zarbo-sim's --input format) from here on, frame for frame as zarbo-sim does:
    // its events take effect at the start of the first frame that begins at or after their time, and
    // frames last 1/60 s or what its frame lines say. False with `error` naming the file or its bad line.
    bool PlayInputFile(const std::string& path, std::string& error);
    bool Replaying() const { return script_.has_value(); }
    // Runs the replay's frames that fall within `wallSeconds` more of real time at the replay's speed.
    // Returns how many ran.
    int RunReplay(double wallSeconds);
    // One frame of the replay, whatever the time (screenshots).
    void RunReplayFrame();
    float ReplaySpeed() const { return replaySpeed_; }
    // Real speed and kFastReplaySpeed, in turn.
    void ToggleReplaySpeed();

    // One frame of `frameSeconds`, at most World::kMaxFrameSeconds: the events fed since the last take
    // effect at its start; the record gets them and the frame's length.
    void RunFrame(float frameSeconds);
    // Ends the record and commits the settings store (a clean quit).
    void Close();

    engine::World& World() { return world_; }
    engine::SettingsStore& Settings() { return settings_; }
    InputFeed& Feed() { return feed_; }

private:
    GameSession(const std::string& assetsDir, const std::string& storePath);

    engine::SettingsStore settings_;
    engine::AssetDatabase assets_;
    engine::SceneLoader scenes_;
    engine::World world_;
    InputFeed feed_;
    std::optional<engine::InputScript> script_;
    double replayStart_ = 0.0; // the run time the replay started at
    double replayClock_ = 0.0; // how far into the replay real time has come, at the replay's speed
    float replaySpeed_ = 1.0f;
    std::string scriptPath_;
    std::string firstScene_;
    std::string storePage_;
};

} // namespace app
