/*
 * Builds a quoted shell command, sends its stdout and stderr to two files in a scratch folder
 * named by process id, then reads both back and deletes the folder. Calls within one process share
 * that folder, so they must run one after another. Standard input is /dev/null, so a program that
 * reads it gets end of file at once.
 */
#include "tests/tools/ToolRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tools::test {

namespace {
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Closes, escapes and reopens the quotes at each apostrophe, so it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
} // namespace

ToolRun ToolRun::Of(const std::string& program, const std::vector<std::string>& args) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("zarbo-tool-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string command = Quote(program);
    for (const auto& a : args) command += " " + Quote(a);
    command += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    ToolRun run;
    // WEXITSTATUS has a meaning only when WIFEXITED holds, so that is tested first.
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(dir / "out");
    run.err = Slurp(dir / "err");
    std::filesystem::remove_all(dir);
    return run;
}

std::string ToolRun::Beside(const std::string& tool) {
    return (std::filesystem::path(ZARBO_SIM_PATH).parent_path() / tool).string();
}

} // namespace tools::test
