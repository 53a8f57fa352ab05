#include "app/App.h"

#include "app/OverlayPlacement.h"
#include "app/SdlAudioBackend.h"
#include "app/core/GameHooks.h"
#include "app/core/PngWriter.h"
#include "app/core/StoreNotice.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include "engine/input/InputSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace app {

namespace {

constexpr float kScreenshotFrameSeconds = 1.0f / 60.0f;

double Seconds(uint64_t counterTicks) {
    return static_cast<double>(counterTicks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool DrawsOffScreen(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// When no display answers, SDL quietly picks a driver that draws nowhere: a player would get a game
// without a window. Unless that was asked for, try the real drivers again and give their reasons.
bool OnARealDisplay(std::string& error) {
    const char* current = SDL_GetCurrentVideoDriver();
    if (SDL_getenv("SDL_VIDEODRIVER") || !current || !DrawsOffScreen(current)) return true;
    SDL_VideoQuit();
    std::string reasons;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (DrawsOffScreen(driver)) continue;
        if (SDL_VideoInit(driver) == 0) return true;
        reasons += (reasons.empty() ? "" : "; ") + std::string(SDL_GetError());
    }
    error = "cannot start the display: " + (reasons.empty() ? std::string("no display driver") : reasons);
    return false;
}

// Starts SDL's video; a screenshot run on a machine without a display falls back to drawing off screen.
bool InitSdl(bool screenshot, std::string& error) {
    const Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
    if (SDL_Init(systems) == 0) {
        if (screenshot || OnARealDisplay(error)) return true;
        SDL_Quit();
        return false;
    }
    if (screenshot && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(systems) == 0) return true;
    }
    error = std::string("cannot start the display: ") + SDL_GetError();
    return false;
}

} // namespace

App::App(AppOptions options, SpriteTextureCache::Rasterise rasterise)
    : options_(std::move(options)), rasterise_(std::move(rasterise)) {}

App::~App() {
    // Everything holding SDL resources (the world holds the sound device) goes before SDL does.
    devices_.reset();
    session_.reset();
    services_.reset();
    overlay_.reset();
    painter_.reset();
    art_.reset();
    text_.reset();
    window_.reset();
    if (sdlReady_) SDL_Quit();
}

bool App::Start(std::string& error) {
    // A player's terminal shows what went wrong; the game's running commentary only when asked for.
    engine::Log::ShowInfo(options_.verbose);
    const bool screenshot = !options_.screenshot.empty();
    if (screenshot) {
        // Said now rather than after the frames are drawn; a folder that refuses the file is said then.
        const std::filesystem::path shot = std::filesystem::absolute(options_.screenshot);
        std::error_code ec;
        const char* problem = !std::filesystem::is_directory(shot.parent_path(), ec) ? "no such folder"
                              : std::filesystem::is_directory(shot, ec)              ? "it is a folder"
                                                                                     : nullptr;
        if (problem) {
            error = "cannot write the screenshot " + options_.screenshot + ": " + problem;
            return false;
        }
    }
    // A screenshot, a recording or a played input file starts from a fresh store, as the headless runner
    // does: the picture and the replay then do not depend on this machine's saves, which stay untouched.
    const bool freshStore = screenshot || !options_.record.empty() || !options_.input.empty();
    const std::string storePath = engine::SettingsStore::DefaultPath();
    session_ = GameSession::Open(options_.assets.empty() ? std::string(ZARBO_ASSETS_DIR) : options_.assets,
                                 freshStore ? ":memory:" : storePath, error);
    if (!session_) return false;
    engine::World& world = session_->World();

    if (!InitSdl(screenshot, error)) return false;
    sdlReady_ = true;
    // The data folder is the store's, also when this run keeps its settings in memory.
    DeviceInput::LoadPadMappings(
        storePath == ":memory:" ? std::string() : std::filesystem::path(storePath).parent_path().string());
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool display = driver != "offscreen" && driver != "dummy";
    window_ = GameWindow::Open(
        {options_.width, options_.height, !options_.windowed, screenshot, screenshot && display}, error);
    if (!window_) return false;
    services_ = std::make_unique<SdlAppServices>(world.Assets(), session_->StorePage(), rasterise_);
    world.SetServices(services_.get());
    devices_ = std::make_unique<DeviceInput>(session_->Feed());
    text_ = std::make_unique<TextPainter>(window_->Renderer());
    if (rasterise_) {
        art_ = std::make_unique<SpriteTextureCache>(window_->Renderer(), rasterise_);
        engine::AssetDatabase& assets = world.Assets();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(assets.Root() + "/art", ec))
            if (const auto sprite = engine::Sprite::Load(assets, entry.path().stem().string());
                sprite && sprite->IsArt())
                drawings_.push_back(sprite.get());
    }
    painter_ = std::make_unique<DrawListPainter>(window_->Renderer(), *text_, art_.get());
    overlay_ = std::make_unique<DebugOverlay>(window_->Renderer(), *text_);
    // A replay's screen is set before the scene sees any, as in zarbo-sim.
    if (!options_.input.empty()) {
        if (!session_->PlayInputFile(options_.input, error)) return false;
        SDL_SetWindowTitle(window_->Window(), "Zarbo - replay (Tab: fast)");
    }
    FollowScreenSize();
    if (!screenshot)
        if (auto sound = SdlAudioBackend::Open())
            world.System<engine::AudioSystem>().SetBackend(std::move(sound));

    if (!session_->LoadFirstScene(options_.scene, error)) return false;
    if (!options_.record.empty()) {
        const SDL_Point size = window_->Size();
        std::string header = "zarbo input record; replay: zarbo-sim --scene " + session_->FirstScene();
        if (!options_.assets.empty()) header += " --assets " + options_.assets;
        header += " --screen " + std::to_string(size.x) + "x" + std::to_string(size.y) + " --input " +
                  options_.record;
        if (!session_->Feed().StartRecording(options_.record, header, error)) return false;
    }
    notice_ = StoreNotice::Text(session_->Settings());
    framesLeft_ = options_.frames;
    lastCounter_ = startCounter_ = SDL_GetPerformanceCounter();
    return true;
}

int App::Run() {
    std::string error;
    if (!Start(error)) {
        std::fprintf(stderr, "zarbo: %s\n", error.c_str());
        return 2;
    }
    int status = 0;
    while (!quit_) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();

        // Device events: window changes, shortcuts, then keys, mouse, touches and game pads into the feed.
        HandleEvents();

        // Frame length: real time since the last frame (screenshots: a fixed sixtieth).
        const float frameSeconds = NextFrameSeconds();

        // World step: the events fed take effect at this frame's start, then the world runs its frame
        // with the physics steps due; the record gets the frame's events and length. A replay runs the
        // frames zarbo-sim would have run in that much time instead (screenshots: one each).
        const uint64_t stepStart = SDL_GetPerformanceCounter();
        if (!session_->Replaying())
            session_->RunFrame(frameSeconds);
        else if (options_.screenshot.empty())
            session_->RunReplay(frameSeconds);
        else
            session_->RunReplayFrame();
        const uint64_t ticked = SDL_GetPerformanceCounter();

        // Drawing: the scene, its canvases, the debug overlay.
        Draw();
        const uint64_t drawn = SDL_GetPerformanceCounter();
        times_.Add(frameSeconds, Seconds(ticked - stepStart), Seconds(drawn - ticked));

        // Screenshot: the last frame's picture goes to the PNG and the run ends.
        if (!options_.screenshot.empty() && --framesLeft_ == 0) {
            if (!WriteScreenshot(error)) {
                std::fprintf(stderr, "zarbo: %s\n", error.c_str());
                status = 1;
            }
            quit_ = true;
        }

        // Presentation: waits for the display's refresh, by vsync or by sleeping out the rest of it.
        SDL_RenderPresent(window_->Renderer());
        text_->EndFrame();
        if (options_.screenshot.empty()) Pace(frameStart);
    }
    session_->Close();
    return status;
}

void App::Pace(uint64_t frameStart) {
    // With vsync the present already waited and nothing is left; without it (software drawing, or a
    // driver that ignores the request) the loop would draw frames nobody sees.
    const bool minimized = SDL_GetWindowFlags(window_->Window()) & SDL_WINDOW_MINIMIZED;
    const double period = minimized ? 0.02 : window_->RefreshSeconds();
    const double left = period - Seconds(SDL_GetPerformanceCounter() - frameStart);
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

float App::NextFrameSeconds() {
    if (!options_.screenshot.empty()) return kScreenshotFrameSeconds;
    const uint64_t now = SDL_GetPerformanceCounter();
    const double elapsed = Seconds(now - lastCounter_);
    lastCounter_ = now;
    return static_cast<float>(elapsed);
}

void App::HandleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: // window closed, or SIGINT / SIGTERM (SDL turns them into this)
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        // While a replay plays, the devices are not the game's: a stray key would make another run.
        case SDL_KEYDOWN:
            if (!HandleShortcut(e.key) && !session_->Replaying()) devices_->Handle(e, *window_);
            break;
        default:
            if (!session_->Replaying()) devices_->Handle(e, *window_);
            break;
        }
    }
}

bool App::HandleShortcut(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    const bool alt = key.keysym.mod & KMOD_ALT;
    if (code == SDL_SCANCODE_F11 || (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))) {
        if (!key.repeat) window_->ToggleFullscreen();
        return true;
    }
    if (code == SDL_SCANCODE_F3) {
        if (!key.repeat) {
            showOverlay_ = !showOverlay_;
            DebugOverlay::Show(session_->World(), showOverlay_);
        }
        return true;
    }
    if (code == SDL_SCANCODE_TAB && session_->Replaying()) {
        if (!key.repeat) {
            session_->ToggleReplaySpeed();
            const bool fast = session_->ReplaySpeed() != 1.0f;
            SDL_SetWindowTitle(window_->Window(), fast ? "Zarbo - replay, fast (Tab: real speed)"
                                                       : "Zarbo - replay (Tab: fast)");
        }
        return true;
    }
    return false;
}

void App::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        FollowScreenSize();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A replay is watched, not played: pausing it would make another run.
        if (options_.screenshot.empty() && !session_->Replaying() &&
            session_->Settings().GetInt(kPauseOnFocusLossKey, 1) != 0)
            GameHooks::PauseRunningLevels(session_->World());
        break;
    default:
        break;
    }
}

void App::FollowScreenSize() {
    engine::Input& input = engine::InputOf(session_->World());
    if (session_->Replaying()) {
        // A replay keeps the screen zarbo-sim gave the run (--size, as its --screen), scaled to the
        // window: the game set up for another screen would make another run.
        SDL_RenderSetLogicalSize(window_->Renderer(), options_.width, options_.height);
        if (input.ScreenWidth() != options_.width || input.ScreenHeight() != options_.height) {
            input.SetScreenSize(options_.width, options_.height);
            GameHooks::ReflectNewScreen(session_->World());
        }
        return;
    }
    const SDL_Point size = window_->Size();
    if (input.ScreenWidth() == size.x && input.ScreenHeight() == size.y) return;
    input.SetScreenSize(size.x, size.y);
    GameHooks::ReflectNewScreen(session_->World());
    // The runner keeps one screen size for a whole run.
    session_->Feed().Note("the screen is " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                          " from here: a replay at another size reads other pixels");
}

void App::Draw() {
    // Drawn between the last two physics steps, so motion is smooth at any refresh rate.
    engine::SceneRenderer scene(session_->World());
    scene.SetInterpolation(true);
    scene.Render(frame_);
    PrepareLevelArt();
    painter_->Paint(frame_);
    if (showOverlay_) overlay_->Draw(session_->World(), times_);
    DrawNotice();
}

// Before the first frame of each scene, the drawings of what it holds are rasterised at its camera's
// scale in one parallel batch, and every other drawing of the game on the worker thread, so that no
// enemy or pickup that arrives later waits for its picture.
void App::PrepareLevelArt() {
    engine::World& world = session_->World();
    if (!art_ || world.ActiveSceneName() == artScene_) return;
    artScene_ = world.ActiveSceneName();
    const float scale = SpriteTextureCache::LevelScale(world);
    if (scale <= 0.0f) return;
    std::vector<const engine::Sprite*> shown;
    world.ForEachRegistered<engine::SpriteRenderer>([&shown](engine::SpriteRenderer& r) {
        if (r.GetSprite() && r.GetSprite()->IsArt()) shown.push_back(r.GetSprite().asset.get());
    });
    art_->Prepare(shown, SpriteTextureCache::StepOf(scale));
    art_->PrepareLater(drawings_, SpriteTextureCache::StepOf(scale));
}

void App::DrawNotice() {
    if (notice_.empty()) return;
    if (Seconds(SDL_GetPerformanceCounter() - startCounter_) > StoreNotice::kSeconds) {
        notice_.clear();
        return;
    }
    const SDL_Point screen = window_->Size();
    const float size = std::max(14.0f, static_cast<float>(screen.y) / 40.0f);
    const SDL_Point extent = text_->Measure(notice_, size);
    const SDL_FRect box =
        OverlayPlacement::Find(session_->World(), screen, static_cast<float>(extent.x) + size * 2,
                               static_cast<float>(extent.y) + size);
    SDL_SetRenderDrawColor(window_->Renderer(), 0x2a, 0x0f, 0x14, 0xf0);
    SDL_RenderFillRectF(window_->Renderer(), &box);
    text_->Draw(notice_, box, size, 0.5f, {0xff, 0xb3, 0xb3, 0xff});
}

bool App::WriteScreenshot(std::string& error) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!window_->ReadPixels(rgba, width, height)) {
        error = std::string("cannot read the picture back: ") + SDL_GetError();
        return false;
    }
    return PngWriter::Write(options_.screenshot, width, height, rgba, error);
}

} // namespace app
