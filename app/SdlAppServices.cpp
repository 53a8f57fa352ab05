/*
 * Carries out the game's requests to the desktop: quitting, opening the store page and dressing
 * the pointer. Most of the code makes cursors: SetCursor looks in cursors_ first, and on a miss
 * MakeCursor sizes a surface, PaintCursor fills it and SDL turns it into a cursor. The finished
 * cursors belong to this object until it is destroyed.
 */
#include "app/SdlAppServices.h"

#include "app/DrawListPainter.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace app {

namespace {

constexpr const char* kTag = "App";

} // namespace

SdlAppServices::SdlAppServices(engine::AssetDatabase& assets, std::string storePage,
                               SpriteTextureCache::Rasterise rasterise)
    : assets_(assets), rasterise_(std::move(rasterise)), storePage_(std::move(storePage)) {}

SdlAppServices::~SdlAppServices() {
    // Puts the default cursor back first, so that none of those freed next is still the one on
    // screen.
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (const auto& [key, cursor] : cursors_) SDL_FreeCursor(cursor);
}

void SdlAppServices::Quit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void SdlAppServices::OpenStorePage() {
    if (storePage_.empty()) {
        engine::Log::Error(kTag,
                           "the project names no store page (storePage in project.json); nothing opens");
        return;
    }
    if (SDL_OpenURL(storePage_.c_str()) != 0)
        engine::Log::Error(kTag, "cannot open the store page " + storePage_ + ": " + SDL_GetError());
}

void SdlAppServices::SetScreenOrientation(engine::ScreenOrientation orientation) {
    engine::Log::Write(kTag, "screen orientation " + std::string(NameOf(orientation)) +
                                 " asked for; a desktop window keeps its own");
}

void SdlAppServices::SetCursor(const std::string& spriteName, engine::Vec2 hotSpot) {
    // The hot spot is rounded to whole pixels for the key, so (3.4, 4.6) and (3, 5) share one
    // cursor, and tiny float differences do not make new ones.
    const auto key = std::make_pair(spriteName, std::make_pair(static_cast<int>(std::lround(hotSpot.x)),
                                                               static_cast<int>(std::lround(hotSpot.y))));
    auto it = cursors_.find(key);
    if (it == cursors_.end()) {
        // Drawing off screen there is no pointer to dress, and SDL says so as an error.
        const char* driver = SDL_GetCurrentVideoDriver();
        // Returns before anything is loaded or stored, so these drivers log no failure.
        if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy"))
            return;
        SDL_Cursor* made = nullptr;
        if (const auto sprite = engine::Sprite::Load(assets_, spriteName))
            made = MakeCursor(*sprite, spriteName, hotSpot);
        // A failure is not remembered: the next call for the same sprite tries again. Only real
        // cursors enter the map, so the destructor frees no null entries.
        if (!made) {
            SetDefaultCursor();
            return;
        }
        it = cursors_.emplace(key, made).first;
    }
    SDL_SetCursor(it->second);
}

void SdlAppServices::SetDefaultCursor() {
    SDL_SetCursor(SDL_GetDefaultCursor());
}

// Fills the surface at the size it already has. On false, error holds the reason and MakeCursor
// logs it.
bool SdlAppServices::PaintCursor(const engine::Sprite& sprite, SDL_Surface* image, std::string& error) const {
    const int width = image->w;
    const int height = image->h;
    if (sprite.IsArt()) {
        std::vector<uint8_t> rgba;
        if (!rasterise_) {
            error = "no rasteriser for drawings";
            return false;
        }
        if (!rasterise_(sprite.ArtPath(), width, height, rgba, error)) return false;
        // SDL may pad a surface's rows, so its pitch can exceed width * 4; the rasterised rows are
        // packed, and each is copied to its own start.
        for (int row = 0; row < height; ++row)
            std::memcpy(static_cast<uint8_t*>(image->pixels) + static_cast<ptrdiff_t>(row) * image->pitch,
                        rgba.data() + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
        return true;
    }
    SDL_Renderer* painter = SDL_CreateSoftwareRenderer(image);
    if (!painter) {
        error = SDL_GetError();
        return false;
    }
    // Clears to full transparency, so pixels that no triangle covers let the desktop show through.
    SDL_SetRenderDrawColor(painter, 0, 0, 0, 0);
    SDL_RenderClear(painter);
    engine::DrawList list(width, height);
    const engine::Vec2 lo = sprite.RectMin();
    // Moves the sprite's lower-left corner to the origin before scaling: with lo at (-1, -1), the
    // point (0, 0) lands at (32, 32). Convert then flips y for the surface.
    auto at = [lo](engine::Vec2 p) { return (p - lo) * kCursorPixelsPerUnit; };
    for (const engine::FlatTriangle& t : sprite.Triangles())
        list.AddTriangle(at(t.a), at(t.b), at(t.c), t.color);
    std::vector<SDL_Vertex> corners;
    DrawListPainter::Convert(list, height, corners);
    SDL_RenderGeometry(painter, nullptr, corners.data(), static_cast<int>(corners.size()), nullptr, 0);
    // SDL may hold draw calls back in a batch; the flush puts them into the surface before the
    // renderer goes.
    SDL_RenderFlush(painter);
    SDL_DestroyRenderer(painter);
    return true;
}

// Returns null after logging the reason; otherwise the caller owns the cursor.
SDL_Cursor* SdlAppServices::MakeCursor(const engine::Sprite& sprite, const std::string& name,
                                       engine::Vec2 hotSpot) const {
    const engine::Vec2 lo = sprite.RectMin();
    const engine::Vec2 hi = sprite.RectMax();
    // Rounds up so that no edge is cut off: 1.5 units give 48 pixels, 1.51 give 49. A side of no
    // length still gets one pixel, and 10 units (320) are held to 256.
    auto pixels = [](float units) {
        return std::clamp(static_cast<int>(std::ceil(units * kCursorPixelsPerUnit)), 1, kLargestCursor);
    };
    const int width = pixels(hi.x - lo.x);
    const int height = pixels(hi.y - lo.y);
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    std::string error;
    SDL_Cursor* cursor = nullptr;
    if (!image) {
        error = SDL_GetError();
    } else if (PaintCursor(sprite, image, error)) {
        // SDL refuses a hot spot outside the image, so on a cursor 48 wide an x of 60 becomes 47.
        const int x = std::clamp(static_cast<int>(std::lround(hotSpot.x)), 0, width - 1);
        const int y = std::clamp(static_cast<int>(std::lround(hotSpot.y)), 0, height - 1);
        cursor = SDL_CreateColorCursor(image, x, y);
        if (!cursor) error = SDL_GetError();
    }
    if (!cursor) engine::Log::Error(kTag, "cannot make a cursor of the sprite " + name + ": " + error);
    // Reached on success and failure alike; SDL accepts a null surface here.
    SDL_FreeSurface(image);
    return cursor;
}

} // namespace app
