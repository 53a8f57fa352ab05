#pragma once
// The desktop program: a window on the world, device input in, pictures and sound out, driven by real
// time. The world steps its fixed 0.02 s physics inside each frame; the frame's length is the real
// time since the last one (capped by the game session), so the display's refresh rate and vsync pace
// the loop without changing the game's speed.

#include "app/DebugOverlay.h"
#include "app/DeviceInput.h"
#include "app/DrawListPainter.h"
#include "app/GameWindow.h"
#include "app/SdlAppServices.h"
#include "app/SpriteTextureCache.h"
#include "app/TextPainter.h"
#include "app/core/CommandLine.h"
#include "app/core/FrameTimes.h"
#include "app/core/GameSession.h"
#include "engine/render/DrawList.h"

#include <memory>
#include <string>

namespace app {

class App {
public:
    // Settings key: 0 keeps a level running when the window loses focus (1, the default, pauses it).
    static constexpr const char* kPauseOnFocusLossKey = "PauseOnFocusLoss";

    // `rasterise` draws the SVG sprites (SvgRasteriser::Rasterise; without it they are left out).
    App(AppOptions options, SpriteTextureCache::Rasterise rasterise);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs until the window closes, a signal asks to quit or the screenshot is written. Returns the exit
    // status: 0, or 2 with a one-line message on stderr when the program cannot start.
    int Run();

private:
    bool Start(std::string& error);
    void HandleEvents();
    void HandleWindowEvent(const SDL_WindowEvent& e);
    bool HandleShortcut(const SDL_KeyboardEvent& key);
    void FollowScreenSize();
    float NextFrameSeconds();
    void Pace(uint64_t frameStart);
    void Draw();
    void PrepareLevelArt();
    void DrawNotice();
    bool WriteScreenshot(std::string& error);

    AppOptions options_;
    SpriteTextureCache::Rasterise rasterise_;
    bool sdlReady_ = false;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<SdlAppServices> services_;
    std::unique_ptr<DeviceInput> devices_;
    std::unique_ptr<TextPainter> text_;
    std::unique_ptr<SpriteTextureCache> art_;
    std::vector<const engine::Sprite*> drawings_; // every SVG sprite of the game
    std::string artScene_;                        // the scene they were last prepared for
    std::unique_ptr<DrawListPainter> painter_;
    engine::DrawList frame_; // kept across frames so drawing does not reallocate
    std::unique_ptr<DebugOverlay> overlay_;

    std::string notice_; // told once, for the first seconds (StoreNotice)
    uint64_t startCounter_ = 0;
    bool quit_ = false;
    bool showOverlay_ = false;
    int framesLeft_ = 0; // screenshot mode
    uint64_t lastCounter_ = 0;
    FrameTimes times_;
};

} // namespace app
