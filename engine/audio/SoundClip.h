#pragma once
// A named mono sound: float samples in [-1, 1] at a fixed sample rate. Clips are immutable once made;
// sound sources share them.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;

class SoundClip {
public:
    static constexpr int kSampleRate = 22050;
    static constexpr const char* kAssetKind = "sound";

    // The clip of sounds/NAME.json under the database's root, synthesised once per database; nullptr
    // (logged) when there is no usable recipe of that name.
    static std::shared_ptr<const SoundClip> Load(AssetDatabase& assets, const std::string& name);

    // A sample rate that is not positive is taken as kSampleRate.
    SoundClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);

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
