/*
 * Turns a string and a pixel size into a cached white texture and copies it to the renderer in the
 * wanted colour. Draw and Measure both go through Get, which renders a line only when the cache
 * lacks it and stamps it with the current frame number. EndFrame advances that number and destroys
 * lines whose stamp has grown old, so the cache shrinks only if it is called every frame. The
 * renderer must outlive the painter, whose destructor still destroys textures.
 */
#include "app/TextPainter.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
// Counted in EndFrame calls: a line last used at frame 10 goes when the counter reaches 310.
constexpr uint64_t kKeepFrames = 300;
}

TextPainter::TextPainter(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {
    ready_ = TTF_Init() == 0; // counted: each painter pairs its own TTF_Quit
    if (!ready_) engine::Log::Error("App", std::string("text is not drawn: ") + TTF_GetError());
}

TextPainter::~TextPainter() {
    for (auto& [key, line] : lines_) SDL_DestroyTexture(line.texture);
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

TTF_Font* TextPainter::Font(int size) {
    if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), size);
    if (!font && !reported_) {
        reported_ = true;
        engine::Log::Error("App",
                           "text is not drawn: cannot open the font " + fontPath_ + ": " + TTF_GetError());
    }
    // A null font is stored too, so a size that failed to open is not tried again on every draw.
    fonts_[size] = font;
    return font;
}

TextPainter::Line* TextPainter::Get(const std::string& text, float pixelSize) {
    if (!ready_ || text.empty()) return nullptr;
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
    // The line break keeps size and text apart; without it, size 1 with "23" and size 12 with "3"
    // would share a key.
    const std::string key = std::to_string(size) + '\n' + text;
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(size);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    Line line{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!line.texture) return nullptr;
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    // Map entries stay put when others are added, so the pointer holds until EndFrame erases the
    // line.
    return &lines_.emplace(key, line).first->second;
}

void TextPainter::Draw(const std::string& text, const SDL_FRect& box, float pixelSize, float alignX,
                       SDL_Color color) {
    Line* line = Get(text, pixelSize);
    if (!line) return;
    // Set on every draw, because one texture serves all colours of the same line.
    SDL_SetTextureColorMod(line->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(line->texture, color.a);
    const float w = static_cast<float>(line->width);
    const float h = static_cast<float>(line->height);
    // An 80 pixel line in a 200 pixel box at alignX 0.5 starts 60 pixels in; a line wider than its
    // box spills over.
    const SDL_FRect dst{box.x + (box.w - w) * alignX, box.y + (box.h - h) * 0.5f, w, h};
    SDL_RenderCopyF(renderer_, line->texture, nullptr, &dst);
}

SDL_Point TextPainter::Measure(const std::string& text, float pixelSize) {
    const Line* line = Get(text, pixelSize);
    return line ? SDL_Point{line->width, line->height} : SDL_Point{0, 0};
}

void TextPainter::EndFrame() {
    ++frame_;
    std::erase_if(lines_, [this](auto& entry) {
        if (frame_ - entry.second.lastFrame < kKeepFrames) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

} // namespace app
