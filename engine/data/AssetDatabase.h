#pragma once
// The game's text assets under one folder: scenes/, templates/, animators/, sprites/, art/ (SVG),
// sounds/, materials/, and project.json. Files are read once and cached; typed assets are built once per name
// and shared. A missing file or one that is not JSON is logged once, naming the file, and reads as
// nothing.

#include "engine/data/JsonText.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class AssetDatabase {
public:
    explicit AssetDatabase(std::string root);

    const std::string& Root() const { return root_; }
    // Full path of folder/name.json (or another extension) under the root.
    std::string PathOf(std::string_view folder, std::string_view name,
                       std::string_view extension = ".json") const;
    // False for names from scene data that would leave their folder (or name nothing).
    static bool IsSafeName(std::string_view name);

    // Parsed folder/name.json, or nullptr (logged once) when it is missing or not JSON.
    std::shared_ptr<const Json> LoadJson(std::string_view folder, const std::string& name);
    // Parsed file at an explicit path (scenes given by path), same rules.
    std::shared_ptr<const Json> LoadJsonFile(const std::string& path);
    bool Exists(std::string_view folder, std::string_view name, std::string_view extension = ".json") const;

    // A typed asset built once per kind and name; `make` returns nullptr when it cannot be built.
    template <class A>
    std::shared_ptr<const A> Cached(const std::string& kind, const std::string& name,
                                    const std::function<std::shared_ptr<const A>()>& make) {
        const std::string key = kind + ":" + name;
        auto it = typed_.find(key);
        if (it != typed_.end()) return std::static_pointer_cast<const A>(it->second);
        std::shared_ptr<const A> built = make();
        typed_[key] = built;
        return built;
    }

private:
    std::string root_;
    std::map<std::string, std::shared_ptr<const Json>> files_;
    std::set<std::string> reported_;
    std::map<std::string, std::shared_ptr<const void>> typed_;
};

} // namespace engine
