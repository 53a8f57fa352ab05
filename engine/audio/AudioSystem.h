#pragma once
// The sound side of the world: owns the backend, starts and stops the voices of the audio sources, ends
// a source's play when its clip has played through in game time (after every physics step and at the
// end of every frame, so the isPlaying field is current whenever the frame loop pauses), and at the end
// of every frame gives the backend the volume and pitch each voice is heard at. Only the sources that
// have a voice are looked at each step and frame.

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <memory>
#include <vector>

namespace engine {

class SoundListener;
class SoundSource;

class AudioSystem final : public WorldSystem {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Audio;
    // Starts with a NullAudioBackend.
    explicit AudioSystem(World& world);

    // The host's backend (the sound device); nullptr goes back to a NullAudioBackend. Sounds playing on
    // the old one are stopped.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() const { return *backend_; }

    void PhysicsStep() override;
    void EndFrame() override;

    // For the components.
    void Add(SoundSource& source);
    void Prepare(const std::shared_ptr<const SoundClip>& clip);
    void Add(SoundListener& listener);
    AudioBackend::Voice StartVoice(SoundSource& source);
    void StopVoice(AudioBackend::Voice voice) { backend_->StopVoice(voice); }

    // The volume a source is heard at.
    float HeardVolume(const SoundSource& source) const;

private:
    void EndFinished();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<SoundSource>> sources_;
    size_t sourcesKept_ = 0;
    std::vector<Ref<SoundSource>> voiced_; // the sources with a voice, in the order they started it
    std::vector<Ref<SoundListener>> listeners_;
    AudioBackend::Voice lastVoice_ = 0;
};

} // namespace engine
