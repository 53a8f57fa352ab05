/*
 * Opens the SDL window with a renderer to match and answers questions about its size, scale and
 * refresh rate. Open either returns an object holding both handles or cleans up and reports an
 * error, so the other methods use the handles without checking them. Sizes are asked of SDL at
 * each call and never stored, which keeps them right after a resize.
 */
#include "app/GameWindow.h"

namespace app {

std::unique_ptr<GameWindow> GameWindow::Open(const Config& config, std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Off screen replaces the flags outright: the window is neither resizable nor high-density,
    // and the full-screen setting is ignored.
    if (config.offscreen) {
        flags = config.shown ? 0 : SDL_WINDOW_HIDDEN;
        // Software drawing straight into the window's pixels, not through a GPU texture of them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else if (config.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window = SDL_CreateWindow("Zarbo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          config.width, config.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = nullptr;
    if (config.offscreen) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        // Vsync only paces the loop: the game's speed comes from measured time.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Without a usable GPU the game still runs, drawn in software and without the request for
        // vsync.
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        // No GameWindow owns the window yet, so it has to be destroyed by hand here.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<GameWindow>(new GameWindow(window, renderer));
}

GameWindow::~GameWindow() {
    // The renderer draws into the window, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void GameWindow::ToggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

SDL_Point GameWindow::Size() const {
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
    return size;
}

double GameWindow::RefreshSeconds() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // The tests run left to right, so mode is read only after SDL has filled it; a missing display
    // or a rate of 0 gives 60.
    const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
    return 1.0 / hz;
}

float GameWindow::PixelScale() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // An output 2560 pixels wide in a window 1280 wide gives 2; a window of no width gives 1
    // instead of a division by zero.
    return ww > 0 ? static_cast<float>(Size().x) / static_cast<float>(ww) : 1.0f;
}

bool GameWindow::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    const SDL_Point size = Size();
    width = size.x;
    height = size.y;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // The rows are packed without padding, hence a pitch of four bytes per pixel.
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

} // namespace app
