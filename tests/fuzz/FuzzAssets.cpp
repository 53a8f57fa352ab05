#include "tests/fuzz/FuzzAssets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

namespace {
// Memory-backed when the machine has it: every input is written once.
fs::path TempBase() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

// A real folder whose entries are links to those of `real`; the stems of its .json files, sorted.
std::vector<std::string> MirrorFolder(const fs::path& real, const fs::path& mirror) {
    fs::create_directories(mirror);
    std::vector<std::string> stems;
    for (const auto& entry : fs::directory_iterator(real)) {
        fs::create_symlink(entry.path(), mirror / entry.path().filename());
        if (entry.path().extension() == ".json") stems.push_back(entry.path().stem().string());
    }
    std::sort(stems.begin(), stems.end());
    return stems;
}
} // namespace

const FuzzAssets& FuzzAssets::Get() {
    // Never destroyed, so that the clean-up at exit can still read it.
    static const FuzzAssets* assets = new FuzzAssets;
    return *assets;
}

FuzzAssets::FuzzAssets() {
    const fs::path real = ZARBO_ASSETS_DIR;
    std::string pattern = (TempBase() / "zarbo-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    for (const auto& entry : fs::directory_iterator(real)) {
        const std::string name = entry.path().filename().string();
        if (name != "scenes" && name != "templates") fs::create_symlink(entry.path(), fs::path(root_) / name);
    }
    scenes_ = MirrorFolder(real / "scenes", fs::path(root_) / "scenes");
    templates_ = MirrorFolder(real / "templates", fs::path(root_) / "templates");
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Get().root_, ec);
    });
}

std::string FuzzAssets::Put(std::string_view folder, std::string_view name, std::string_view text) const {
    const fs::path path = fs::path(root_) / folder / (std::string(name) + ".json");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return path.string();
}

} // namespace fuzz
