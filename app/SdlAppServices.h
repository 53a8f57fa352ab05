#pragma once
// Application services on the desktop through SDL. Quitting posts SDL's quit event, so the loop ends
// after the frame and commits the settings as a closed window does. The store page is the project's
// fixed address, opened in the system's browser; without one nothing opens (logged). The window keeps
// its orientation (logged). A cursor sprite becomes an image at 32 pixels per sprite unit covering the
// sprite's box, made once per sprite and hot spot.

#include "app/SpriteTextureCache.h"
#include "engine/core/AppServices.h"
#include "engine/data/AssetDatabase.h"

#include <SDL.h>

#include <map>
#include <string>
#include <utility>

namespace engine {
class Sprite;
}

namespace app {

class SdlAppServices final : public engine::AppServices {
public:
    static constexpr float kCursorPixelsPerUnit = 32.0f;
    static constexpr int kLargestCursor = 256;

    // `rasterise` draws cursors that are SVG drawings (without it they leave the default cursor).
    SdlAppServices(engine::AssetDatabase& assets, std::string storePage,
                   SpriteTextureCache::Rasterise rasterise = {});
    ~SdlAppServices() override;
    SdlAppServices(const SdlAppServices&) = delete;
    SdlAppServices& operator=(const SdlAppServices&) = delete;

    void Quit() override;
    void OpenStorePage() override;
    void SetScreenOrientation(engine::ScreenOrientation orientation) override;
    void SetCursor(const std::string& spriteName, engine::Vec2 hotSpot) override;
    void SetDefaultCursor() override;

private:
    // Null (logged) when SDL cannot make it.
    // The sprite's picture into the cursor's surface: a drawing rasterised, a shape sprite painted.
    bool PaintCursor(const engine::Sprite& sprite, SDL_Surface* image, std::string& error) const;
    SDL_Cursor* MakeCursor(const engine::Sprite& sprite, const std::string& name, engine::Vec2 hotSpot) const;

    engine::AssetDatabase& assets_;
    SpriteTextureCache::Rasterise rasterise_;
    std::string storePage_;
    std::map<std::pair<std::string, std::pair<int, int>>, SDL_Cursor*> cursors_;
};

} // namespace app
