#pragma once
// A named mono sound: float samples in [-1, 1] at a fixed sample rate. Clips are immutable once made;
// sound sources share them. A clip made from a recipe knows its length at once and makes its samples
// only when something asks for them (the sound device, ahead of play, off the game thread): a headless
// run never synthesises anything, and its sounds still last as long as they would be heard.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;

class SoundClip {
public:
    static constexpr int kSampleRate = 22050;
    static constexpr const char* kAssetKind = "sound";

    // The samples of a clip, made once by whoever asks first; clips of one recipe share them.
    class SampleData {
    public:
        SampleData(size_t count, std::function<std::vector<float>()> make)
            : count_(count), make_(std::move(make)) {}
        // Samples made already.
        explicit SampleData(std::vector<float> samples)
            : count_(samples.size()), ready_(true), samples_(std::move(samples)) {}
        size_t Count() const { return count_; }
        bool Ready() const { return ready_.load(std::memory_order_acquire); }
        // Makes them on first use, and waits for another thread that is making them.
        const std::vector<float>& Get() const;

    private:
        size_t count_;
        std::function<std::vector<float>()> make_;
        mutable std::once_flag once_;
        mutable std::atomic<bool> ready_{false};
        mutable std::vector<float> samples_;
    };

    // The clip of sounds/NAME.json under the database's root, nullptr (logged) when there is no usable
    // recipe of that name.
    static std::shared_ptr<const SoundClip> Load(AssetDatabase& assets, const std::string& name);

    // A sample rate that is not positive is taken as kSampleRate.
    SoundClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);
    // Samples made by a recipe, at kSampleRate.
    SoundClip(std::shared_ptr<const SampleData> samples, std::string name);

    const std::string& Name() const { return name_; }
    double LengthSeconds() const { return static_cast<double>(samples_->Count()) / sampleRate_; }
    size_t SampleCount() const { return samples_->Count(); }
    // Made on first call (see SampleData::Get).
    const std::vector<float>& Samples() const { return samples_->Get(); }
    bool Ready() const { return samples_->Ready(); }
    int SampleRate() const { return sampleRate_; }

private:
    std::string name_;
    std::shared_ptr<const SampleData> samples_;
    int sampleRate_;
};

} // namespace engine
