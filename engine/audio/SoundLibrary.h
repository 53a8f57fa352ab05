#pragma once
// The game's sounds by name: assets/sounds/NAME.json recipes, read once; their samples are made when first
// asked for (see SoundClip), once for each recipe.

#include "engine/audio/SoundClip.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class SoundRecipe;

class SoundLibrary {
public:
    // assetsDir holds the sounds/ folder.
    explicit SoundLibrary(std::filesystem::path assetsDir);

    // The clip of sounds/NAME.json. A missing file, a file that is not JSON and a file whose top level
    // is not an object give nullptr and one log line naming the file; the name is not tried again.
    // Bad members inside a recipe are logged and defaulted (SoundRecipe::FromJson), and the clip is made.
    std::shared_ptr<const SoundClip> Get(const std::string& name);

    std::filesystem::path PathOf(const std::string& name) const;

private:
    std::shared_ptr<const SoundClip> Load(const std::string& name) const;
    static std::shared_ptr<const SoundClip::SampleData> SamplesOf(SoundRecipe recipe,
                                                                  const std::string& text);

    std::filesystem::path soundsDir_;
    std::unordered_map<std::string, std::shared_ptr<const SoundClip>> clips_; // nullptr: failed to load
};

} // namespace engine
