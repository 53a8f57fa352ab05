#pragma once
// Application services without a program around the game: every call is recorded, one line each
// ("quit", "open store page", "orientation landscape-left", "cursor NAME 32,32", "default cursor"),
// and the cursor the game last asked for is kept.

#include "engine/core/AppServices.h"

#include <vector>

namespace engine {

class HeadlessAppServices final : public AppServices {
public:
    void Quit() override;
    void OpenStorePage() override;
    void SetScreenOrientation(ScreenOrientation orientation) override;
    void SetCursor(const std::string& spriteName, Vec2 hotSpot) override;
    void SetDefaultCursor() override;

    const std::vector<std::string>& Calls() const { return calls_; }
    // Empty for the default cursor.
    const std::string& CursorSprite() const { return cursorSprite_; }
    Vec2 CursorHotSpot() const { return cursorHotSpot_; }
    bool QuitRequested() const { return quitRequested_; }

private:
    std::vector<std::string> calls_;
    std::string cursorSprite_;
    Vec2 cursorHotSpot_;
    bool quitRequested_ = false;
};

} // namespace engine
