#pragma once
// The program's window and its SDL renderer. The game's screen is the renderer's output in pixels,
// which follows the window through resizes and full-screen changes.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app {

class GameWindow {
public:
    struct Config {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        // Off screen: hidden, drawn by the software renderer so that pictures are the same on any
        // machine, and never waiting for the display.
        bool offscreen = false;
        // An off-screen window on a real display is shown all the same (a screenshot of the program
        // as a player sees it); its drawing stays the software renderer's.
        bool shown = false;
    };

    // Nullptr with `error` set when no window or renderer can be made.
    static std::unique_ptr<GameWindow> Open(const Config& config, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    uint32_t WindowId() const { return SDL_GetWindowID(window_); }

    void ToggleFullscreen();
    // Output size in pixels.
    SDL_Point Size() const;
    // Seconds between the display's refreshes (a sixtieth when the display does not say).
    double RefreshSeconds() const;
    // Output pixels per window coordinate (above 1 on high-density displays).
    float PixelScale() const;
    // The current picture, rows from the top, RGBA bytes. False when the renderer cannot read back.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

private:
    GameWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

    SDL_Window* window_;
    SDL_Renderer* renderer_;
};

} // namespace app
