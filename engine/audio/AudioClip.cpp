#include "engine/audio/AudioClip.h"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)),
      sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate) {}

} // namespace engine
