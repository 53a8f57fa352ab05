#pragma once
// The ears of the scene: sounds are heard only while an enabled listener is on an active object. One
// should be active at a time; a level loaded behind a menu brings its own and the menu disables its one.
// The listener volume is one value for the whole program: it survives scene loads and scales every
// source that does not ignore it.

#include "engine/core/Component.h"

namespace engine {

class SoundListener final : public Component {
public:
    static float Volume();
    // Clamped to 0..1.
    static void SetVolume(float volume);

    void OnCreate() override;
};

} // namespace engine
