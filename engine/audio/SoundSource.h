#pragma once
// A sound on a scene object. Play starts its clip from the beginning (again, if it is playing); the
// sound plays until Stop, or until the clip's length has passed in game time at the source's pitch,
// so it ends on time headless and stands still while the time scale is 0; a looping sound plays until
// stopped. The clip and the loop flag count from the next Play. A disabled source, or one on an
// inactive object, plays nothing, and disabling it or its object stops it. With playOnCreate the source
// plays once, when it first starts.
//
// Heard at volume (0 to 1) × the listener volume (unless ignoreListenerVolume), and not at all without
// an active listener; pitch is the playback rate, below 0 taken as 0.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class SoundSource final : public Component {
public:
    void OnCreate() override;
    void BeforeFirstFrame() override;
    void OnDisabled() override;
    void Fields(FieldVisitor& v) override;
    void Operations(OperationVisitor& ops) override;

    void Play();
    void Stop();
    bool IsPlaying() const;

    const SoundClip* Clip() const { return clip_.asset.get(); }
    void SetClip(std::shared_ptr<const SoundClip> clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume) { volume_ = volume; }
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnCreate() const { return playOnCreate_; }
    void SetPlayOnCreate(bool play) { playOnCreate_ = play; }
    bool IgnoreListenerVolume() const { return ignoreListenerVolume_; }
    void SetIgnoreListenerVolume(bool ignore) { ignoreListenerVolume_ = ignore; }

private:
    friend class AudioSystem;

    float Rate() const { return pitch_ > 0.0f ? pitch_ : 0.0f; }
    // Seconds of the clip played so far.
    double PlayedSeconds() const;
    void EndIfFinished();

    AssetRef<SoundClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnCreate_ = false;
    bool ignoreListenerVolume_ = false;
    bool playing_ = false; // brought up to date after each physics step and at the end of each frame

    // The play under way.
    AudioBackend::Voice voice_ = 0;
    double length_ = 0.0;
    bool loops_ = false;
    double played_ = 0.0; // clip seconds played up to `since_`
    double since_ = 0.0;  // game time of the start or of the last pitch change
    float sentVolume_ = 0.0f;
    float sentPitch_ = 0.0f;
    bool voiceListed_ = false; // among the audio system's sources with a voice
};

} // namespace engine
