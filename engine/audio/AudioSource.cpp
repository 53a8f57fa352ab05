#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

ZARBO_COMPONENT(AudioSource);

void AudioSource::Awake() {
    GetWorld().System<AudioSystem>().Add(*this);
}

void AudioSource::Start() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("clip", clip_);
    v.Field("volume", volume_);
    v.Field("pitch", pitch_);
    v.Field("loop", loop_);
    v.Field("playOnAwake", playOnAwake_);
    v.Field("ignoreListenerVolume", ignoreListenerVolume_);
    v.Field("isPlaying", playing_);
}

void AudioSource::Operations(OperationVisitor& ops) {
    ops.Op("Play", [this] { Play(); });
    ops.Op("Stop", [this] { Stop(); });
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_.name = clip ? clip->Name() : std::string();
    clip_.asset = std::move(clip);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !clip_) return;
    Stop();
    playing_ = true;
    length_ = clip_->LengthSeconds();
    loops_ = loop_;
    played_ = 0.0;
    since_ = GetTime().now;
    voice_ = GetWorld().System<AudioSystem>().StartVoice(*this);
}

void AudioSource::Stop() {
    playing_ = false;
    if (voice_ == 0) return;
    GetWorld().System<AudioSystem>().StopVoice(voice_);
    voice_ = 0;
}

bool AudioSource::IsPlaying() const {
    return playing_ && (loops_ || PlayedSeconds() < length_);
}

double AudioSource::PlayedSeconds() const {
    // A physics step's time can trail the frame's time (after a long frame was cut short).
    return played_ + std::max(0.0, GetTime().now - since_) * Rate();
}

void AudioSource::SetPitch(float pitch) {
    if (playing_) {
        played_ = PlayedSeconds();
        since_ = std::max(since_, GetTime().now);
    }
    pitch_ = pitch;
}

void AudioSource::EndIfFinished() {
    if (playing_ && !IsPlaying()) Stop();
}

} // namespace engine
