#pragma once
// The renderer's blending for untextured geometry, switched only when a run of the draw list asks for
// another one, and put back to ordinary alpha blending when the painting is done (the overlay and the
// rest of the program draw with that).

#include "engine/render/DrawList.h"

#include <SDL.h>

namespace app {

class BlendSwitch {
public:
    explicit BlendSwitch(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~BlendSwitch();
    BlendSwitch(const BlendSwitch&) = delete;
    BlendSwitch& operator=(const BlendSwitch&) = delete;

    void Use(engine::Blending blending);

    static SDL_BlendMode ToSdl(engine::Blending blending);

private:
    SDL_Renderer* renderer_;
    engine::Blending current_ = engine::Blending::Normal;
};

} // namespace app
