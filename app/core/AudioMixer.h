#pragma once
// Mixes the audio system's voices into an interleaved float output buffer: each voice is a mono clip
// read at its own rate (clip sample rate times pitch, resampled linearly to the device rate) and scaled
// by its volume. Not thread-safe: the sound device locks around every call. It never makes a clip's
// samples itself (that would stall the sound): a voice whose samples are not made yet waits silent.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundClip.h"

#include <memory>
#include <span>
#include <vector>

namespace app {

class AudioMixer {
public:
    using VoiceId = engine::AudioBackend::Voice;

    explicit AudioMixer(int deviceRate, int channels) : deviceRate_(deviceRate), channels_(channels) {}

    // A clip that is missing or empty plays nothing. Starting a voice id that plays restarts it.
    void Play(VoiceId id, std::shared_ptr<const engine::SoundClip> clip, float volume, float pitch,
              bool loop);
    void Stop(VoiceId id);
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    // False once a voice has ended or was stopped.
    bool IsPlaying(VoiceId id) const { return Find(id) != nullptr; }
    size_t VoiceCount() const { return voices_.size(); }

    // Overwrites `out` (frames * channels samples) with the mix and advances every voice.
    void Mix(std::span<float> out);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const engine::SoundClip> clip;
        double position = 0.0; // in clip samples
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    // Adds the voice into `out`; false when it has run out.
    bool MixVoice(Voice& v, std::span<float> out) const;

    int deviceRate_;
    int channels_;
    std::vector<Voice> voices_;
};

} // namespace app
