#pragma once
// The desktop program: a window on the world, device input in, pictures and sound out, driven by real
// time. The world steps its fixed 0.02 s physics inside each frame; the frame's length is the real
// time since the last one, capped so that a stall (a dragged window, a slow disk) slows the game down
// instead of fast-forwarding it.

#include "app/DeviceInput.h"
#include "app/GameWindow.h"
#include "app/TextPainter.h"
#include "app/core/CommandLine.h"
#include "app/core/FrameTimes.h"
#include "app/core/InputFeed.h"

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"

#include <functional>
#include <memory>
#include <string>

namespace app {

class App {
public:
    // Settings key: 0 keeps the game running when the window loses focus.
    static constexpr const char* kPauseOnFocusLossKey = "PauseOnFocusLoss";
    static constexpr float kMaxFrameSeconds = 0.1f;
    static constexpr int kMaxStepsPerFrame = 5; // kMaxFrameSeconds of physics

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // What the game does when the window loses focus (pause a level through its own menu). Called only
    // while the setting kPauseOnFocusLossKey is not 0.
    void SetFocusLostHandler(std::function<void(engine::World&)> handler) {
        onFocusLost_ = std::move(handler);
    }

    // Runs until the window closes, a signal asks to quit or the screenshot is written. Returns the exit
    // status: 0, or 2 with a one-line message on stderr when the program cannot start.
    int Run();

private:
    bool Start(std::string& error);
    bool LoadFirstScene(std::string& error);
    void HandleEvents();
    void HandleWindowEvent(const SDL_WindowEvent& e);
    bool HandleShortcut(const SDL_KeyboardEvent& key);
    void FollowScreenSize();
    float NextFrameSeconds();
    void Pace(uint64_t frameStart);
    void Draw();
    void DrawOverlay();
    bool WriteScreenshot(std::string& error);
    void Shutdown();

    AppOptions options_;
    bool sdlReady_ = false;
    std::unique_ptr<engine::SettingsStore> settings_;
    std::unique_ptr<engine::AssetDatabase> assets_;
    std::unique_ptr<engine::SceneLoader> scenes_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<InputFeed> feed_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<DeviceInput> devices_;
    std::unique_ptr<TextPainter> text_;
    std::function<void(engine::World&)> onFocusLost_;

    bool quit_ = false;
    bool overlay_ = false;
    int framesLeft_ = 0; // screenshot mode
    uint64_t lastCounter_ = 0;
    FrameTimes times_;
};

} // namespace app
