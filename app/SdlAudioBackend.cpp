/*
 * Connects the game's voices to SDL's audio device. Three threads meet here: the game's calls
 * change mixer_ under the device lock, SDL's callback mixes from it, and the maker thread
 * synthesises clips taken from toMake_, which has a lock of its own. Open starts them in a fixed
 * order and the destructor ends them before the members go.
 */
#include "app/SdlAudioBackend.h"

#include "engine/core/Log.h"

#include <span>

namespace app {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Error("App", std::string("no sound: ") + SDL_GetError());
        return nullptr;
    }
    // Made before the device is opened because the callback is given its address.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512; // about 10 ms: a shot is heard with the frame that fired it
    want.callback = &SdlAudioBackend::Fill;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    backend->device_ = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (backend->device_ == 0) {
        engine::Log::Error("App", std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device opens paused, so the mixer can take its format before the first callback.
    backend->mixer_ = AudioMixer(have.freq, have.channels);
    // The thread gets the bare pointer, as ownership goes to the caller; the destructor joins it,
    // so the pointer outlives its use.
    backend->maker_ = std::thread([raw = backend.get()] { raw->MakeSamples(); });
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    {
        // Set under the lock, or the maker could test the flag, miss the change and then sleep
        // through the notification.
        std::lock_guard guard(queueLock_);
        closing_ = true;
    }
    queued_.notify_one();
    if (maker_.joinable()) maker_.join();
    // Once the device is closed no callback can run, so mixer_ can be destroyed after it.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Prepare(const std::shared_ptr<const engine::SoundClip>& clip) {
    if (!clip || clip->Ready()) return;
    {
        std::lock_guard guard(queueLock_);
        toMake_.push_back(clip);
    }
    queued_.notify_one();
}

void SdlAudioBackend::MakeSamples() {
    while (true) {
        std::shared_ptr<const engine::SoundClip> clip;
        {
            std::unique_lock guard(queueLock_);
            queued_.wait(guard, [this] { return closing_ || !toMake_.empty(); });
            // Tested before the queue, so closing drops the clips still waiting.
            if (closing_) return;
            // Taken under the lock but synthesised outside it, so Prepare never waits for a sound
            // to be made.
            clip = std::move(toMake_.front());
            toMake_.pop_front();
        }
        clip->Samples(); // once per recipe: a clip made already returns at once
    }
}

void SdlAudioBackend::Fill(void* self, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // SDL counts bytes, the mixer floats: 512 stereo frames are 4096 bytes, or 1024 values. SDL
    // holds the device lock during the callback, which keeps the game's changes out.
    backend->mixer_.Mix(
        std::span(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)));
}

void SdlAudioBackend::StartVoice(Voice voice, std::shared_ptr<const engine::SoundClip> clip, float volume,
                                 float pitch, bool loop) {
    // Comes before the move below, which empties clip, and outside the device lock, so queueing
    // never holds up the mixing.
    Prepare(clip);
    Lock lock(device_);
    mixer_.Play(voice, std::move(clip), volume, pitch, loop);
}

void SdlAudioBackend::StopVoice(Voice voice) {
    Lock lock(device_);
    mixer_.Stop(voice);
}

void SdlAudioBackend::SetVoiceVolume(Voice voice, float volume) {
    Lock lock(device_);
    mixer_.SetVolume(voice, volume);
}

void SdlAudioBackend::SetVoicePitch(Voice voice, float pitch) {
    Lock lock(device_);
    mixer_.SetPitch(voice, pitch);
}

} // namespace app
