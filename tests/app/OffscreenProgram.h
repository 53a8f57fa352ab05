#pragma once
// Runs the desktop program with SDL's off-screen video and silent sound, its saves in a folder of the
// test's own, for the tests that look at the pictures it writes.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace offscreen {

inline std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "zarbo-app-" + std::to_string(getpid()) + "-" + name;
}

inline tools::test::ToolRun RunZarbo(const std::vector<std::string>& args) {
    const std::string data = TempPath("data");
    std::vector<std::string> all = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                    "ZARBO_DATA_DIR=" + data, ZARBO_APP_PATH};
    all.insert(all.end(), args.begin(), args.end());
    auto run = tools::test::ToolRun::Of("/usr/bin/env", all);
    std::filesystem::remove_all(data);
    return run;
}

} // namespace offscreen
