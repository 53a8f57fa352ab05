#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/SoundClip.h"

namespace engine {

void NullAudioBackend::StartVoice(Voice voice, std::shared_ptr<const SoundClip> clip, float volume,
                                  float pitch, bool loop) {
    voices_[voice] = {clip ? clip->Name() : std::string(), volume, pitch, loop};
}

void NullAudioBackend::SetVoiceVolume(Voice voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::SetVoicePitch(Voice voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

} // namespace engine
