#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(World&) : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    for (auto& s : sources_)
        if (SoundSource* source = s.Get()) source->Stop();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    for (auto& s : sources_)
        if (SoundSource* source = s.Get()) Prepare(source->clip_.asset);
}

void AudioSystem::Add(SoundSource& source) {
    sources_.emplace_back(&source);
    Prepare(source.clip_.asset);
}

void AudioSystem::Prepare(const std::shared_ptr<const SoundClip>& clip) {
    if (clip) backend_->Prepare(clip);
}

void AudioSystem::Add(SoundListener& listener) {
    listeners_.emplace_back(&listener);
}

AudioBackend::Voice AudioSystem::StartVoice(SoundSource& source) {
    const AudioBackend::Voice voice = ++lastVoice_;
    source.sentVolume_ = HeardVolume(source);
    source.sentPitch_ = source.Rate();
    backend_->StartVoice(voice, source.clip_.asset, source.sentVolume_, source.sentPitch_, source.loops_);
    if (!source.voiceListed_) {
        source.voiceListed_ = true;
        voiced_.emplace_back(&source);
    }
    return voice;
}

float AudioSystem::HeardVolume(const SoundSource& source) const {
    const bool heard = std::any_of(listeners_.begin(), listeners_.end(),
                                   [](const Ref<SoundListener>& l) { return l && l->IsActiveAndEnabled(); });
    if (!heard) return 0.0f;
    const float volume = std::clamp(source.Volume(), 0.0f, 1.0f);
    return source.IgnoreListenerVolume() ? volume : volume * SoundListener::Volume();
}

void AudioSystem::EndFinished() {
    for (size_t i = 0; i < voiced_.size(); ++i)
        if (SoundSource* source = voiced_[i].Get()) source->EndIfFinished();
}

void AudioSystem::PhysicsStep() {
    EndFinished();
}

void AudioSystem::EndFrame() {
    EndFinished();
    std::erase_if(voiced_, [](const Ref<SoundSource>& s) {
        if (s && s->voice_ != 0) return false;
        if (s) s->voiceListed_ = false;
        return true;
    });
    std::erase_if(listeners_, [](const Ref<SoundListener>& l) { return !l; });
    // The list of every source is only for a change of backend: tidied once it has doubled.
    if (sources_.size() >= 2 * sourcesKept_ + 64) {
        std::erase_if(sources_, [](const Ref<SoundSource>& s) { return !s; });
        sourcesKept_ = sources_.size();
    }
    for (auto& s : voiced_) {
        SoundSource& source = *s;
        if (const float volume = HeardVolume(source); volume != source.sentVolume_) {
            source.sentVolume_ = volume;
            backend_->SetVoiceVolume(source.voice_, volume);
        }
        if (const float pitch = source.Rate(); pitch != source.sentPitch_) {
            source.sentPitch_ = pitch;
            backend_->SetVoicePitch(source.voice_, pitch);
        }
    }
}

} // namespace engine
