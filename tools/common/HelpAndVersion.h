#pragma once
// --help and --version, answered alike by every tool: the usage or "name version" on stdout.

#include <iostream>
#include <optional>
#include <string_view>

namespace tools {

// The exit status when `arg` asks for help or the version (after printing the answer); nothing else.
inline std::optional<int> AnswerHelpOrVersion(std::string_view arg, std::string_view tool,
                                              std::string_view usage) {
    if (arg == "--help" || arg == "-h") {
        std::cout << usage;
        return 0;
    }
    if (arg == "--version") {
        std::cout << tool << ' ' << ZARBO_VERSION << '\n';
        return 0;
    }
    return std::nullopt;
}

} // namespace tools
