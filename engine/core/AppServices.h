#pragma once
// What the game asks of the program around it: quitting, the store page, the screen orientation and
// the mouse cursor. The desktop program answers through SDL; tests and the headless runner get a
// recorder (HeadlessAppServices), which is also what a world uses until its host sets another.

#include "engine/core/Vec2.h"

#include <string>
#include <string_view>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class AppServices {
public:
    virtual ~AppServices() = default;

    static std::string_view NameOf(ScreenOrientation orientation);

    // Ends the program after the current frame, as closing its window does.
    virtual void Quit() = 0;
    // Opens the game's store page: the project's fixed address, never one made from scene data.
    virtual void OpenStorePage() = 0;
    virtual void SetScreenOrientation(ScreenOrientation orientation) = 0;
    // The cursor image is the named sprite; `hotSpot` is the pixel that points, from the image's top-left
    // corner. A sprite that cannot be had leaves the default cursor.
    virtual void SetCursor(const std::string& spriteName, Vec2 hotSpot) = 0;
    virtual void SetDefaultCursor() = 0;
};

} // namespace engine
