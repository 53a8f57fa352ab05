/*
 * Forks a child that sends its output to files and execs the program, while the parent waits,
 * reads both files back and deletes them with the data folder. Paths are built from the test's
 * process id and fixed names, so runs from different processes stay apart, but two at once in one
 * process would share them.
 */
#pragma once
// Runs the built zarbo program with SDL's off-screen video and silent audio, its saves in a folder of
// the test's own, and collects its exit status and what it wrote.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testapp {

struct ProgramResult {
    // Stays -1 when the fork or the wait fails or a signal ends the program; the child gives 127
    // when redirection or exec fails.
    int status = -1;
    std::string stdoutText;
    std::string stderrText;
};

inline std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "zarbo-app-" + std::to_string(getpid()) + "-" + name;
}

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
    const std::string outFile = TempPath("stdout.txt");
    const std::string errFile = TempPath("stderr.txt");
    const std::string dataDir = TempPath("data");
    std::filesystem::create_directories(dataDir);
    ProgramResult result;
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ZARBO_DATA_DIR", dataDir.c_str(), 1);
        // _exit, unlike exit, neither flushes the stdio buffers nor runs the exit handlers that
        // the child copied from the test.
        if (!freopen(outFile.c_str(), "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(127);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int raw = 0;
    if (pid > 0 && waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    auto slurp = [](const std::string& file) {
        std::ifstream in(file);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        std::filesystem::remove(file);
        return text;
    };
    result.stdoutText = slurp(outFile);
    result.stderrText = slurp(errFile);
    std::filesystem::remove_all(dataDir);
    return result;
}

} // namespace testapp
