#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

ZARBO_COMPONENT(AudioListener);

namespace {
float& ListenerVolume() {
    static float volume = 1.0f;
    return volume;
}
} // namespace

float AudioListener::Volume() {
    return ListenerVolume();
}

void AudioListener::SetVolume(float volume) {
    ListenerVolume() = std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::Awake() {
    GetWorld().System<AudioSystem>().Add(*this);
}

} // namespace engine
