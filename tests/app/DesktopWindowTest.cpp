// The desktop program in a real window on a virtual X server (Xvfb): it plays the kept replay from the
// level selection through the tutorial and back, and its last picture is the selection screen, drawn.

#ifdef ZARBO_APP_PATH

#include "tests/app/StoredPng.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// An X server of its own on the first free display number from 90, ended with the test.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int n = 90 + getpid() % 50; n < 190 && number_ < 0; ++n) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            if (Start(n)) number_ = n;
        }
    }
    ~VirtualDisplay() { Stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Ready() const { return number_ >= 0; }
    std::string Name() const { return ":" + std::to_string(number_); }

private:
    bool Start(int n) {
        const std::string display = ":" + std::to_string(n);
        const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
        std::vector<std::string> args = {kXvfb, display, "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, kXvfb, nullptr, nullptr, argv.data(), environ) != 0) return false;
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        for (int i = 0; i < 100; ++i) {
            if (std::filesystem::exists(socket)) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) break; // that number was taken meanwhile
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        Stop();
        return false;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int number_ = -1;
};

TEST(DesktopWindow, TheLevelSelectionReplayEndsOnTheSelectionScreen) {
    if (!std::filesystem::exists(kXvfb))
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    VirtualDisplay display;
    ASSERT_TRUE(display.Ready()) << "no virtual X server could be started";
    const std::string base = ::testing::TempDir() + "zarbo-window-" + std::to_string(getpid());
    const std::string png = base + ".png";
    const auto run = tools::test::ToolRun::Of(
        "/usr/bin/env",
        {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
         "ZARBO_DATA_DIR=" + base, ZARBO_APP_PATH, "--scene", "LevelSelection", "--windowed", "--size",
         "1280x720", "--input", std::string(ZARBO_REPLAYS_DIR) + "/LevelSelection.txt", "--screenshot", png,
         "--frames", "1080"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto img = testpng::Read(png);
    std::filesystem::remove(png);
    std::filesystem::remove_all(base);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, kWidth);
    ASSERT_EQ(img->height, kHeight);

    std::set<uint32_t> colours;
    int dark = 0;
    for (size_t i = 0; i < img->rgba.size(); i += 4) {
        colours.insert(uint32_t(img->rgba[i]) << 16 | uint32_t(img->rgba[i + 1]) << 8 | img->rgba[i + 2]);
        dark += img->rgba[i] < 8 && img->rgba[i + 1] < 8 && img->rgba[i + 2] < 8;
    }
    EXPECT_GT(colours.size(), 20u) << "nearly one flat colour";
    EXPECT_LT(dark, kWidth * kHeight / 2) << "mostly black";

    // The tutorial's icon in the middle of the row, its light frame tinted yellow as the centred one.
    auto count = [&](int x0, int y0, int x1, int y1, int r, int g, int b) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = img->At(x, y);
                n += std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
            }
        return n;
    };
    EXPECT_GT(count(380, 40, 900, 700, 194, 206, 0), 2000) << "no centred icon";
    // Its two crystals lit, below its status line (cyan), and none grey.
    EXPECT_GT(count(405, 200, 470, 240, 0x3f, 0xe0, 0xd0), 40) << "the tutorial's crystals are not lit";
    // The title across the top.
    EXPECT_GT(count(480, 10, 800, 50, 0x7d, 0xf9, 0xff), 200) << "no title";
}

} // namespace

#endif
