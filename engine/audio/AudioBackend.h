#pragma once
// Where sounds are heard. The AudioSystem drives it with voices: a clip started from its beginning at a
// volume (0 to 1, listener volume applied) and a pitch (playback rate), looping or not, then changed or
// stopped by its id. The desktop program plays voices on the sound device; headless runs record them
// in a NullAudioBackend, which never needs a clip's samples.

#include <cstdint>
#include <memory>

namespace engine {

class SoundClip;

class AudioBackend {
public:
    using Voice = uint64_t;

    virtual ~AudioBackend() = default;

    // A clip that may be played: a backend that plays sound makes its samples now, off the game thread.
    virtual void Prepare(const std::shared_ptr<const SoundClip>&) {}
    virtual void StartVoice(Voice voice, std::shared_ptr<const SoundClip> clip, float volume, float pitch,
                            bool loop) = 0;
    virtual void StopVoice(Voice voice) = 0;
    virtual void SetVoiceVolume(Voice voice, float volume) = 0;
    virtual void SetVoicePitch(Voice voice, float pitch) = 0;
};

} // namespace engine
