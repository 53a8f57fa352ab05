#pragma once
// The sound device: plays the audio system's voices through SDL, mixed on SDL's audio thread. Every
// call from the game locks the device for the moment it takes to change the mixer. Sounds are
// synthesised on a thread of the backend's own as soon as a source takes them up.

#include "app/core/AudioMixer.h"

#include "engine/audio/AudioBackend.h"

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace app {

class SdlAudioBackend final : public engine::AudioBackend {
public:
    // Nullptr, with one log line, when there is no sound device: the game then runs silent.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Queues the clip's samples to be made on the backend's own thread.
    void Prepare(const std::shared_ptr<const engine::SoundClip>& clip) override;
    void StartVoice(Voice voice, std::shared_ptr<const engine::SoundClip> clip, float volume, float pitch,
                    bool loop) override;
    void StopVoice(Voice voice) override;
    void SetVoiceVolume(Voice voice, float volume) override;
    void SetVoicePitch(Voice voice, float pitch) override;

private:
    SdlAudioBackend() = default;
    static void Fill(void* self, Uint8* stream, int bytes);

    class Lock {
    public:
        explicit Lock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
        ~Lock() { SDL_UnlockAudioDevice(device_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID device_;
    };

    void MakeSamples();

    SDL_AudioDeviceID device_ = 0;
    AudioMixer mixer_{48000, 2}; // set to the device's format before it starts

    // Clips whose samples are to be made, and the thread that makes them.
    std::mutex queueLock_;
    std::condition_variable queued_;
    std::deque<std::shared_ptr<const engine::SoundClip>> toMake_;
    bool closing_ = false;
    std::thread maker_;
};

} // namespace app
