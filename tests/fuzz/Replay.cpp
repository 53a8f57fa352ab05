// zarbo-fuzz-replay TARGET FILE|FOLDER...: runs a fuzz target over files, as libFuzzer would run one
// input (folders: every file in them and below, in name order). Prints each file before it runs, so
// the last line names the input that crashed. Exit status 0 when every input ran, 2 for bad arguments.
// zarbo-fuzz-replay --list prints the targets.

#include "tests/fuzz/FuzzTarget.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

namespace {
std::map<std::string, Target, std::less<>>& Targets() {
    static std::map<std::string, Target, std::less<>> targets;
    return targets;
}
} // namespace

bool Register(std::string_view name, Target target) {
    Targets().emplace(std::string(name), target);
    return true;
}

} // namespace fuzz

namespace {
namespace fs = std::filesystem;

int Usage() {
    std::cerr << "usage: zarbo-fuzz-replay TARGET FILE|FOLDER...\n       zarbo-fuzz-replay --list\n";
    return 2;
}

std::vector<fs::path> Inputs(const fs::path& place) {
    std::vector<fs::path> files;
    if (fs::is_directory(place)) {
        for (const auto& entry : fs::recursive_directory_iterator(place))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(place);
    }
    return files;
}
} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--list") {
        for (const auto& [name, target] : fuzz::Targets()) std::cout << name << '\n';
        return 0;
    }
    if (args.size() < 2) return Usage();
    const auto target = fuzz::Targets().find(args[0]);
    if (target == fuzz::Targets().end()) {
        std::cerr << "zarbo-fuzz-replay: no target \"" << args[0] << "\"\n";
        return 2;
    }
    size_t count = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        if (!fs::exists(args[i])) {
            std::cerr << "zarbo-fuzz-replay: no file or folder " << args[i] << '\n';
            return 2;
        }
        for (const fs::path& file : Inputs(args[i])) {
            std::cout << file.string() << std::endl;
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            target->second(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++count;
        }
    }
    std::cout << args[0] << ": " << count << " inputs ran\n";
    return 0;
}
