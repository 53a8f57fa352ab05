#pragma once
// Draws lines of text with SDL2_ttf. Each distinct line and size is rendered once, in white, to a
// texture that is tinted when drawn; lines not drawn for a few seconds are dropped.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace app {

class TextPainter {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Without the font file, text is not drawn and one line says so.
    TextPainter(SDL_Renderer* renderer, std::string fontPath = kFontPath);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Draws `text` inside `box` (window pixels, top-left origin), centred vertically and placed across
    // by alignX (0 left, 0.5 centre, 1 right).
    void Draw(const std::string& text, const SDL_FRect& box, float pixelSize, float alignX, SDL_Color color);
    // Width and height of the line in pixels.
    SDL_Point Measure(const std::string& text, float pixelSize);
    // Ends a frame: drops the lines that have not been drawn for a while.
    void EndFrame();

private:
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastFrame = 0;
    };
    TTF_Font* Font(int size);
    Line* Get(const std::string& text, float pixelSize);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    bool ready_ = false;
    bool reported_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Line> lines_;
    uint64_t frame_ = 0;
};

} // namespace app
