#pragma once
// A named mono sound: float samples in [-1, 1] at a fixed sample rate. Clips are immutable once made;
// sound sources share them.

#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 22050;

    // A sample rate that is not positive is taken as kSampleRate.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);

    const std::string& Name() const { return name_; }
    double LengthSeconds() const { return static_cast<double>(samples_.size()) / sampleRate_; }
    const std::vector<float>& Samples() const { return samples_; }
    int SampleRate() const { return sampleRate_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

} // namespace engine
