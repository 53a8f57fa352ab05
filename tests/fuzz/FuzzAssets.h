#pragma once
// The game's assets folder as the fuzz targets see it: a folder of this process's own whose files are
// links to the real ones, with scenes/ and templates/ real folders (of links) so that a target can put
// a file of fuzzed text among the real scenes and templates. Made on first use, removed at exit.

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

class FuzzAssets {
public:
    static const FuzzAssets& Get();

    const std::string& Root() const { return root_; }
    // Writes folder/NAME.json under the root; the path.
    std::string Put(std::string_view folder, std::string_view name, std::string_view text) const;
    // The names of the real templates, without ".json", sorted.
    const std::vector<std::string>& Templates() const { return templates_; }
    // The names of the real scenes, sorted.
    const std::vector<std::string>& Scenes() const { return scenes_; }

private:
    FuzzAssets();

    std::string root_;
    std::vector<std::string> templates_;
    std::vector<std::string> scenes_;
};

} // namespace fuzz
