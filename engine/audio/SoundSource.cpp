/*
 * Plays a clip from a scene object, keeping its own clock beside the voice of the AudioSystem.
 * Play records the clip's length, the loop flag and the game time, then starts a voice. Whether
 * the sound is still playing is worked out from that record and the pitch, without asking the
 * voice, and EndIfFinished turns the answer into a Stop.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

ZARBO_COMPONENT(SoundSource);

void SoundSource::OnCreate() {
    GetWorld().System<AudioSystem>().Add(*this);
}

void SoundSource::BeforeFirstFrame() {
    if (playOnCreate_) Play();
}

void SoundSource::OnDisabled() {
    Stop();
}

void SoundSource::Fields(FieldVisitor& v) {
    v.Field("clip", clip_);
    v.Field("volume", volume_);
    v.Field("pitch", pitch_);
    v.Field("loop", loop_);
    v.Field("playOnCreate", playOnCreate_);
    v.Field("ignoreListenerVolume", ignoreListenerVolume_);
    v.Field("isPlaying", playing_);
}

void SoundSource::Operations(OperationVisitor& ops) {
    ops.Op("Play", [this] { Play(); });
    ops.Op("Stop", [this] { Stop(); });
}

void SoundSource::SetClip(std::shared_ptr<const SoundClip> clip) {
    clip_.name = clip ? clip->Name() : std::string();
    clip_.asset = std::move(clip);
}

void SoundSource::Play() {
    if (!IsActiveAndEnabled() || !clip_) return;
    // Releases the voice of an earlier play, whose number would otherwise be overwritten below and
    // could no longer be stopped.
    Stop();
    playing_ = true;
    length_ = clip_->LengthSeconds();
    loops_ = loop_;
    played_ = 0.0;
    since_ = GetTime().now;
    voice_ = GetWorld().System<AudioSystem>().StartVoice(*this);
}

void SoundSource::Stop() {
    playing_ = false;
    // Voice 0 stands for none, so a repeated Stop does not reach the audio system.
    if (voice_ == 0) return;
    GetWorld().System<AudioSystem>().StopVoice(voice_);
    voice_ = 0;
}

bool SoundSource::IsPlaying() const {
    return playing_ && (loops_ || PlayedSeconds() < length_);
}

double SoundSource::PlayedSeconds() const {
    // A physics step's time can trail the frame's time (after a long frame was cut short).
    return played_ + std::max(0.0, GetTime().now - since_) * Rate();
}

void SoundSource::SetPitch(float pitch) {
    if (playing_) {
        // Banks what was played at the old pitch before the rate changes: after 2 s at pitch 1, a
        // switch to pitch 2 goes on from 2 and gains two clip seconds per game second.
        played_ = PlayedSeconds();
        // Never moves back when the clock trails, or the stretch just banked would be counted
        // again.
        since_ = std::max(since_, GetTime().now);
    }
    pitch_ = pitch;
}

void SoundSource::EndIfFinished() {
    if (playing_ && !IsPlaying()) Stop();
}

} // namespace engine
