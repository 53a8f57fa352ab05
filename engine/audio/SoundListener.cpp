/*
 * Registers a listener with its world's AudioSystem on creation, and keeps the volume in one
 * function-local static, outside any listener, so that it can be read and set without one.
 */
#include "engine/audio/SoundListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

ZARBO_COMPONENT(SoundListener);

namespace {
float& ListenerVolume() {
    static float volume = 1.0f;
    return volume;
}
} // namespace

float SoundListener::Volume() {
    return ListenerVolume();
}

void SoundListener::SetVolume(float volume) {
    ListenerVolume() = std::clamp(volume, 0.0f, 1.0f);
}

void SoundListener::OnCreate() {
    GetWorld().System<AudioSystem>().Add(*this);
}

} // namespace engine
