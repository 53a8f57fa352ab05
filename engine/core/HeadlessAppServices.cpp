/*
 * Appends each request as a line of text in call order and carries none of them out, while the
 * cursor fields keep just the latest setting.
 */
#include "engine/core/HeadlessAppServices.h"

#include "engine/core/Log.h"

namespace engine {

void HeadlessAppServices::Quit() {
    // Nothing here clears the flag again, and a repeated call still adds its own line.
    quitRequested_ = true;
    calls_.emplace_back("quit");
}

void HeadlessAppServices::OpenStorePage() {
    calls_.emplace_back("open store page");
}

void HeadlessAppServices::SetScreenOrientation(ScreenOrientation orientation) {
    calls_.push_back("orientation " + std::string(NameOf(orientation)));
}

void HeadlessAppServices::SetCursor(const std::string& spriteName, Vec2 hotSpot) {
    cursorSprite_ = spriteName;
    cursorHotSpot_ = hotSpot;
    calls_.push_back("cursor " + spriteName + " " + Log::Num(hotSpot.x) + "," + Log::Num(hotSpot.y));
}

void HeadlessAppServices::SetDefaultCursor() {
    cursorSprite_.clear();
    cursorHotSpot_ = {};
    calls_.emplace_back("default cursor");
}

} // namespace engine
