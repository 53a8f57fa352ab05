/*
 * Loads JSON assets from folders under a root and keeps each result, so a path is read from disk
 * once. LoadJson checks the name and builds the path, then LoadJsonFile looks in files_ before
 * reading and parsing. Callers share one read-only Json per path; failures are logged and give
 * null.
 */
#include "engine/data/AssetDatabase.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

AssetDatabase::AssetDatabase(std::string root) : root_(std::move(root)) {}

std::string AssetDatabase::PathOf(std::string_view folder, std::string_view name,
                                  std::string_view extension) const {
    std::string path = root_;
    path += '/';
    path += folder;
    path += '/';
    path += name;
    path += extension;
    return path;
}

// Two dots are refused anywhere, so "a..b" fails while "rock.small" passes.
bool AssetDatabase::IsSafeName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

bool AssetDatabase::Exists(std::string_view folder, std::string_view name, std::string_view extension) const {
    std::error_code ec;
    // With the error_code overload a failed look-up gives false instead of throwing.
    return std::filesystem::is_regular_file(PathOf(folder, name, extension), ec);
}

std::shared_ptr<const Json> AssetDatabase::LoadJson(std::string_view folder, const std::string& name) {
    // Names come from scene data: keep them inside their folder.
    if (!IsSafeName(name)) {
        const std::string key = std::string(folder) + "/" + name;
        // insert reports true only for a new key, so a bad name requested repeatedly is logged
        // once.
        if (reported_.insert(key).second)
            Log::Error("Assets", "bad asset name \"" + name + "\" in " + std::string(folder));
        return nullptr;
    }
    return LoadJsonFile(PathOf(folder, name));
}

std::shared_ptr<const Json> AssetDatabase::LoadJsonFile(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    std::shared_ptr<const Json> parsed;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Assets", path + ": file not found");
    } else {
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (auto json = JsonText::Parse(text.str(), error))
            parsed = std::make_shared<const Json>(std::move(*json));
        else
            Log::Error("Assets", path + ": not JSON: " + error);
    }
    // Failures are stored as null too, so later calls neither retry nor log again, even if the
    // file has appeared since.
    files_[path] = parsed;
    return parsed;
}

} // namespace engine
