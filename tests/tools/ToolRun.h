#pragma once
// Runs one of the built tools as a program, for tests of their text and exit status.

#include <string>
#include <vector>

namespace tools::test {

struct ToolRun {
    int status = -1; // the exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;

    static ToolRun Of(const std::string& program, const std::vector<std::string>& args);
    // A tool built beside zarbo-sim ("zarbo-lint").
    static std::string Beside(const std::string& tool);
};

} // namespace tools::test
