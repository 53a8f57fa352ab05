#include "engine/audio/SoundClip.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"

#include <utility>

namespace engine {

std::shared_ptr<const SoundClip> SoundClip::Load(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<SoundClip>(kAssetKind, name, [&]() -> std::shared_ptr<const SoundClip> {
        // Names come from scene data: keep them inside sounds/.
        if (name.empty() || name.find("..") != std::string::npos ||
            name.find_first_of("/\\") != std::string::npos) {
            Log::Error("Audio", "bad sound name \"" + name + "\"");
            return nullptr;
        }
        return SoundLibrary(assets.Root()).Get(name);
    });
}

const std::vector<float>& SoundClip::SampleData::Get() const {
    if (Ready()) return samples_;
    std::call_once(once_, [this] {
        samples_ = make_();
        samples_.resize(count_, 0.0f);
        ready_.store(true, std::memory_order_release);
    });
    return samples_;
}

SoundClip::SoundClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::make_shared<const SampleData>(std::move(samples))),
      sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate) {}

SoundClip::SoundClip(std::shared_ptr<const SampleData> samples, std::string name)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(kSampleRate) {}

} // namespace engine
