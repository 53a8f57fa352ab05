/*
 * Gives each screen orientation a fixed lower-case name; LandscapeRight shares the final return,
 * so a value outside the enumeration also yields a string.
 */
#include "engine/core/AppServices.h"

namespace engine {

std::string_view AppServices::NameOf(ScreenOrientation orientation) {
    switch (orientation) {
    case ScreenOrientation::Portrait:
        return "portrait";
    case ScreenOrientation::PortraitUpsideDown:
        return "portrait-upside-down";
    case ScreenOrientation::LandscapeLeft:
        return "landscape-left";
    case ScreenOrientation::LandscapeRight:
        break;
    }
    return "landscape-right";
}

} // namespace engine
