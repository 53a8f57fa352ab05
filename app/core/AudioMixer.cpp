/*
 * Keeps a list of voices, at most one per id, and adds them into the device's buffer. Play, Stop
 * and the setters only edit the list; Mix clears the buffer, has MixVoice add each voice, drops
 * those that report their end and clamps the sum. Each voice keeps a fractional read position
 * between calls, so consecutive buffers join up.
 */
#include "app/core/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace app {

void AudioMixer::Play(VoiceId id, std::shared_ptr<const engine::SoundClip> clip, float volume, float pitch,
                      bool loop) {
    // Stopping comes before the clip check, so playing a missing clip still silences the id's old
    // voice.
    Stop(id);
    if (!clip || clip->SampleCount() == 0) return;
    voices_.push_back({id, std::move(clip), 0.0, volume, pitch, loop});
}

void AudioMixer::Stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = volume;
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->pitch = pitch;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

bool AudioMixer::MixVoice(Voice& v, std::span<float> out) const {
    // Samples still being made hold the voice at its start for the moment that takes.
    if (!v.clip->Ready()) return true;
    const std::vector<float>& s = v.clip->Samples();
    const double length = static_cast<double>(s.size());
    // Clip samples per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device steps by 0.5.
    const double step = static_cast<double>(v.pitch) * v.clip->SampleRate() / deviceRate_;
    // A pitch of 0 (or one that is not a number) holds the voice silent where it is; it still counts as
    // playing.
    if (!(step > 0.0) || !std::isfinite(step)) return true;
    const size_t frames = out.size() / static_cast<size_t>(channels_);
    for (size_t f = 0; f < frames; ++f) {
        if (v.position >= length) {
            if (!v.loop) return false;
            // The remainder is kept so the loop stays in time: position 100.5 in a clip of 100
            // becomes 0.5.
            v.position = std::fmod(v.position, length);
        }
        const size_t i = static_cast<size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i));
        // After the last sample, a loop blends towards its first and a single play towards
        // silence.
        const float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
        const float sample = (s[i] + (next - s[i]) * frac) * v.volume;
        for (int c = 0; c < channels_; ++c)
            out[f * static_cast<size_t>(channels_) + static_cast<size_t>(c)] += sample;
        v.position += step;
    }
    return v.loop || v.position < length;
}

void AudioMixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    std::erase_if(voices_, [&](Voice& v) { return !MixVoice(v, out); });
    // Clamped only once all voices are in: 0.8 + 0.7 - 0.6 gives 0.9, where clamping midway would
    // give 0.4.
    for (float& x : out) x = std::clamp(x, -1.0f, 1.0f);
}

} // namespace app
