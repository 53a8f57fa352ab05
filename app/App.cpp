#include "app/App.h"

#include "app/SdlAudioBackend.h"
#include "app/core/PngWriter.h"

#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/data/ProjectSettings.h"
#include "engine/input/InputSystem.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace app {

namespace {

constexpr float kScreenshotFrameSeconds = 1.0f / 60.0f;

double Seconds(uint64_t counterTicks) {
    return static_cast<double>(counterTicks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Starts SDL's video; a screenshot run on a machine without a display falls back to drawing off screen.
bool InitSdl(bool screenshot, std::string& error) {
    const Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
    if (SDL_Init(systems) == 0) return true;
    if (screenshot && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(systems) == 0) return true;
    }
    error = std::string("cannot start the display: ") + SDL_GetError();
    return false;
}

} // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
    // Everything holding SDL resources (the world holds the sound device) goes before SDL does.
    devices_.reset();
    feed_.reset();
    world_.reset();
    text_.reset();
    window_.reset();
    if (sdlReady_) SDL_Quit();
}

bool App::Start(std::string& error) {
    const bool screenshot = !options_.screenshot.empty();
    const std::string assetsDir = options_.assets.empty() ? std::string(ZARBO_ASSETS_DIR) : options_.assets;
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsDir, ec)) {
        error = "no assets folder at " + assetsDir;
        return false;
    }
    if (screenshot && !std::ofstream(options_.screenshot, std::ios::binary | std::ios::app)) {
        error = "cannot write the screenshot " + options_.screenshot;
        return false;
    }

    // A screenshot or a recording starts from a fresh store, as the headless runner does: the picture
    // and the replay then do not depend on this machine's saves, and the saves stay untouched.
    const bool freshStore = screenshot || !options_.record.empty();
    settings_ = std::make_unique<engine::SettingsStore>(freshStore ? ":memory:"
                                                                   : engine::SettingsStore::DefaultPath());
    assets_ = std::make_unique<engine::AssetDatabase>(assetsDir);
    world_ = std::make_unique<engine::World>();
    world_->SetSettings(settings_.get());
    world_->SetAssets(assets_.get());
    world_->SetMaxStepsPerFrame(kMaxStepsPerFrame);
    feed_ = std::make_unique<InputFeed>(engine::InputOf(*world_));

    if (!InitSdl(screenshot, error)) return false;
    sdlReady_ = true;
    window_ = GameWindow::Open({options_.width, options_.height, !options_.windowed, screenshot}, error);
    if (!window_) return false;
    devices_ = std::make_unique<DeviceInput>(*feed_);
    text_ = std::make_unique<TextPainter>(window_->Renderer());
    FollowScreenSize();
    if (!screenshot)
        if (auto sound = SdlAudioBackend::Open())
            world_->System<engine::AudioSystem>().SetBackend(std::move(sound));

    if (!LoadFirstScene(error)) return false;
    if (!options_.record.empty()) {
        const SDL_Point size = window_->Size();
        const std::string header = "zarbo input record: zarbo-sim --scene " + world_->ActiveSceneName() +
                                   " --screen " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                                   " --input " + options_.record;
        if (!feed_->StartRecording(options_.record, header, error)) return false;
    }
    framesLeft_ = options_.frames;
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

bool App::LoadFirstScene(std::string& error) {
    engine::ProjectSettings::Load(*assets_).ApplyTo(*world_);
    scenes_ = std::make_unique<engine::SceneLoader>(*assets_);
    scenes_->Install(*world_);

    // Without a choice: the scene list's first scene (the preload scene), else the first level.
    std::string scene = options_.scene;
    if (scene.empty()) {
        const auto& list = world_->SceneList();
        const std::string first = list.empty() ? "" : std::filesystem::path(list.front()).stem().string();
        std::error_code ec;
        scene = !first.empty() && std::filesystem::is_regular_file(scenes_->FileOf(first), ec) ? first
                                                                                               : "Level-0";
    }
    if (world_->LoadScene(scene)) return true;
    error = "no scene file " + scenes_->FileOf(scene);
    return false;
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

        // World step: the feed's events take effect (and are recorded) at this frame's start, then the
        // world runs its frame with the physics steps due.
        feed_->BeginFrame(frameSeconds);
        world_->Tick(frameSeconds);
        const uint64_t ticked = SDL_GetPerformanceCounter();

        // Drawing: the scene, its canvases, the debug overlay.
        Draw();
        const uint64_t drawn = SDL_GetPerformanceCounter();
        times_.Add(frameSeconds, Seconds(ticked - frameStart), Seconds(drawn - ticked));

        // Screenshot: the last frame's picture goes to the PNG and the run ends.
        if (!options_.screenshot.empty() && --framesLeft_ == 0) {
            if (!WriteScreenshot(error)) {
                std::fprintf(stderr, "zarbo: %s\n", error.c_str());
                status = 1;
            }
            quit_ = true;
        }

        // Presentation: waits for the display's refresh when vsync is on, else sleeps out the refresh.
        SDL_RenderPresent(window_->Renderer());
        text_->EndFrame();
        if (options_.screenshot.empty()) Pace(frameStart);
    }
    Shutdown();
    return status;
}

void App::Pace(uint64_t frameStart) {
    const bool minimized = SDL_GetWindowFlags(window_->Window()) & SDL_WINDOW_MINIMIZED;
    const double period = minimized ? 0.02 : window_->PacingSeconds();
    const double left = period - Seconds(SDL_GetPerformanceCounter() - frameStart);
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

float App::NextFrameSeconds() {
    if (!options_.screenshot.empty()) return kScreenshotFrameSeconds;
    const uint64_t now = SDL_GetPerformanceCounter();
    const double elapsed = Seconds(now - lastCounter_);
    lastCounter_ = now;
    return static_cast<float>(std::min(elapsed, static_cast<double>(kMaxFrameSeconds)));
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
        case SDL_KEYDOWN:
            if (!HandleShortcut(e.key)) devices_->Handle(e, *window_);
            break;
        default:
            devices_->Handle(e, *window_);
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
        if (!key.repeat) overlay_ = !overlay_;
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
        if (onFocusLost_ && options_.screenshot.empty() && settings_->GetInt(kPauseOnFocusLossKey, 1) != 0)
            onFocusLost_(*world_);
        break;
    default:
        break;
    }
}

void App::FollowScreenSize() {
    const SDL_Point size = window_->Size();
    engine::Input& input = engine::InputOf(*world_);
    if (input.ScreenWidth() == size.x && input.ScreenHeight() == size.y) return;
    input.SetScreenSize(size.x, size.y);
}

void App::Draw() {
    SDL_Renderer* r = window_->Renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (overlay_) DrawOverlay();
}

void App::DrawOverlay() {
    constexpr float kSize = 16.0f;
    const std::string line = times_.Summary();
    const SDL_Point extent = text_->Measure(line, kSize);
    SDL_Renderer* r = window_->Renderer();
    const SDL_FRect back{4, 4, static_cast<float>(extent.x) + 12, static_cast<float>(extent.y) + 8};
    SDL_SetRenderDrawColor(r, 0, 0, 0, 160);
    SDL_RenderFillRectF(r, &back);
    text_->Draw(line, {back.x + 6, back.y, back.w - 12, back.h}, kSize, 0.0f, {255, 255, 255, 255});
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

void App::Shutdown() {
    feed_->Flush();
    settings_->Commit();
}

} // namespace app
