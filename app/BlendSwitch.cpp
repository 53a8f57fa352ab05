/*
 * Remembers the mode last set, so repeated requests, and the destructor's return to Normal when
 * already there, make no SDL call.
 */
#include "app/BlendSwitch.h"

namespace app {

BlendSwitch::~BlendSwitch() {
    Use(engine::Blending::Normal);
}

SDL_BlendMode BlendSwitch::ToSdl(engine::Blending blending) {
    return blending == engine::Blending::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

void BlendSwitch::Use(engine::Blending blending) {
    if (blending == current_) return;
    current_ = blending;
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blending));
}

} // namespace app
