/*
 * Turns a sound's name into a shared clip. Get answers from this library's own cache and calls
 * Load on a miss. Load checks the file, parses it and has the recipe read, then takes the samples
 * from SamplesOf, whose table is shared by all libraries in the process. Two names whose files
 * hold the same JSON therefore get separate clips over one set of samples.
 */
#include "engine/audio/SoundLibrary.h"

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"
#include "engine/data/JsonText.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace engine {

SoundLibrary::SoundLibrary(std::filesystem::path assetsDir) : soundsDir_(assetsDir / "sounds") {}

std::filesystem::path SoundLibrary::PathOf(const std::string& name) const {
    return soundsDir_ / (name + ".json");
}

std::shared_ptr<const SoundClip> SoundLibrary::Get(const std::string& name) {
    if (auto found = clips_.find(name); found != clips_.end()) return found->second;
    return clips_.emplace(name, Load(name)).first->second;
}

std::shared_ptr<const SoundClip> SoundLibrary::Load(const std::string& name) const {
    const std::filesystem::path path = PathOf(name);
    const std::string where = path.string();
    std::error_code error;
    // With the error_code overload a file system failure does not throw; it is treated like a
    // missing file.
    if (!std::filesystem::is_regular_file(path, error)) {
        Log::Error("Audio", where + ": no such sound recipe");
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Audio", where + ": cannot be read");
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();

    std::string reason;
    const std::optional<Json> json = JsonText::Parse(text.str(), reason);
    if (!json) {
        Log::Error("Audio", where + ": not JSON: " + reason);
        return nullptr;
    }
    if (!json->is_object()) {
        Log::Error("Audio", where + ": a sound recipe should be a JSON object");
        return nullptr;
    }
    // The key is the parsed JSON written out again, not the file's text, so spacing makes no
    // difference to it, while a different "comment" member does.
    return std::make_shared<const SoundClip>(SamplesOf(SoundRecipe::FromJson(*json, where), json->dump()),
                                             name);
}

std::shared_ptr<const SoundClip::SampleData> SoundLibrary::SamplesOf(SoundRecipe recipe,
                                                                     const std::string& text) {
    // Keyed by the recipe's own text, so each recipe is synthesised once in the program's life, whatever
    // the names, scenes and asset databases that use it.
    static std::mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const SoundClip::SampleData>> made;
    std::lock_guard guard(lock);
    auto& samples = made[text];
    if (!samples) {
        // Counted before the recipe is moved into the lambda below, which leaves this one emptied.
        const size_t count = recipe.SampleCount();
        samples =
            std::make_shared<const SoundClip::SampleData>(count, [r = std::move(recipe)] { return r.Mix(); });
    }
    return samples;
}

} // namespace engine
