#pragma once
// The backend of headless runs: plays nothing and keeps the voices it was told about, so tests and the
// runner can see what would be heard.

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct VoiceState {
        std::string clip;
        float volume = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    void StartVoice(Voice voice, std::shared_ptr<const SoundClip> clip, float volume, float pitch,
                    bool loop) override;
    void StopVoice(Voice voice) override { voices_.erase(voice); }
    void SetVoiceVolume(Voice voice, float volume) override;
    void SetVoicePitch(Voice voice, float pitch) override;

    // The voices started and not yet stopped.
    const std::map<Voice, VoiceState>& Voices() const { return voices_; }

private:
    std::map<Voice, VoiceState> voices_;
};

} // namespace engine
