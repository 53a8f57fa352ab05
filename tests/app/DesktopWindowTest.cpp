// The desktop program in a real window on a virtual X server (Xvfb). It plays the kept replay from the
// level selection through the tutorial and back, and its last picture is the selection screen, drawn.
// And a player's session, with real key presses and mouse clicks sent to the window (xdotool) and the
// X server's own picture of the screen checked at each step: the start screen, the choice of difficulty,
// the level selection, the tutorial, its pause menu, back to the level, the completion screen and the
// selection again, none of them black.

#ifdef ZARBO_APP_PATH

#include "tests/app/StoredPng.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using testpng::CountNear;

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// An X server of its own on the first free display number from 90, ended with the test. With a folder,
// the server keeps its screen there as a picture file (XWD) that follows what is drawn.
class VirtualDisplay {
public:
    explicit VirtualDisplay(std::string screenFolder = {}) : screenFolder_(std::move(screenFolder)) {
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
        if (!screenFolder_.empty()) args.insert(args.end(), {"-fbdir", screenFolder_});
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

    std::string screenFolder_;
    pid_t pid_ = -1;
    int number_ = -1;
};

// The X server's screen file: a dump header, a colour table, then rows of 32-bit pixels (blue, green,
// red, unused in memory order on this machine's servers). Nothing when it is not that.
std::optional<testpng::Image> GrabScreen(const std::string& folder) {
    std::ifstream file(folder + "/Xvfb_screen0", std::ios::binary);
    const std::vector<uint8_t> d{std::istreambuf_iterator<char>(file), {}};
    auto field = [&](size_t i) { return d.size() >= 4 * i + 4 ? testpng::U32(d, 4 * i) : 0u; };
    const uint32_t header = field(0), width = field(4), height = field(5), byteOrder = field(7);
    const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const size_t pixels = header + colours * 12;
    if (bitsPerPixel != 32 || byteOrder != 0 ||
        d.size() < pixels + static_cast<size_t>(bytesPerLine) * height)
        return std::nullopt;
    testpng::Image img;
    img.width = static_cast<int>(width);
    img.height = static_cast<int>(height);
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &d[pixels + y * bytesPerLine + x * 4];
            uint8_t* q = &img.rgba[(static_cast<size_t>(y) * width + x) * 4];
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            q[3] = 255;
        }
    return img;
}

// A picture of something: many colours, and not mostly black.
void ExpectNotBlank(const testpng::Image& img, const std::string& what) {
    std::set<uint32_t> colours;
    int dark = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
        dark += img.rgba[i] < 8 && img.rgba[i + 1] < 8 && img.rgba[i + 2] < 8;
    }
    EXPECT_GT(colours.size(), 20u) << what << ": nearly one flat colour";
    EXPECT_LT(dark, img.width * img.height / 2) << what << ": mostly black";
}

// The desktop program running in the background, its terminal output kept in files.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& env, const std::vector<std::string>& args,
                   const std::string& outputBase)
        : out_(outputBase + ".out"), err_(outputBase + ".err") {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string program = "/usr/bin/env";
        std::vector<std::string> all = {program};
        all.insert(all.end(), env.begin(), env.end());
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~RunningProgram() {
        Stop();
        std::filesystem::remove(out_);
        std::filesystem::remove(err_);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
        pid_ = -1;
        return false;
    }
    // Asks it to quit as a player's Ctrl+C does; its exit status, -1 when it did not exit by itself.
    int Stop() {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) != pid_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            status = -1;
        }
        pid_ = -1;
        return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Terminal() const {
        std::ifstream in(err_);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::string out_, err_;
    pid_t pid_ = -1;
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

// A player's session: every step is real input to the window, every check the X server's picture.
TEST(DesktopWindow, APlayerGoesFromTheStartScreenThroughTheTutorialPausedAndResumedBackToTheSelection) {
    if (!std::filesystem::exists(kXvfb))
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    if (!std::filesystem::exists(kXdotool))
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps installs it)";
    const std::string base = ::testing::TempDir() + "zarbo-session-" + std::to_string(getpid());
    const std::string screens = base + "-screen";
    std::filesystem::create_directories(screens);
    // Gone once the X server has ended (it removes its own screen file on the way out).
    struct Folders {
        std::string base;
        ~Folders() {
            std::filesystem::remove_all(base + "-screen");
            std::filesystem::remove_all(base + "-data");
        }
    } folders{base};
    VirtualDisplay display(screens);
    ASSERT_TRUE(display.Ready()) << "no virtual X server could be started";
    const std::string env = "DISPLAY=" + display.Name();
    auto xdo = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {env, kXdotool});
        return tools::test::ToolRun::Of("/usr/bin/env", args);
    };

    // The server answers a little after its socket appears.
    bool answers = false;
    for (int i = 0; i < 50 && !answers; ++i) {
        answers = xdo({"getdisplaygeometry"}).status == 0;
        if (!answers) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(answers) << "the virtual X server does not answer";

    RunningProgram zarbo(
        {env, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ZARBO_DATA_DIR=" + base + "-data"},
        {ZARBO_APP_PATH, "--windowed", "--size", "1280x720"}, base);
    ASSERT_TRUE(zarbo.Started());
    bool window = false;
    for (int i = 0; i < 100 && !window && zarbo.Running(); ++i) {
        window = xdo({"search", "--name", "^Zarbo$"}).status == 0;
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(window) << "no window: " << zarbo.Terminal();
    // Keys go to the window under the pointer (there is no window manager).
    xdo({"mousemove", "640", "360"});

    // Waits up to `seconds` for a picture that passes `shows`; the last picture taken.
    testpng::Image shot;
    auto waitFor = [&](double seconds, const std::function<bool(const testpng::Image&)>& shows) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            if (auto img = GrabScreen(screens)) {
                shot = std::move(*img);
                if (shows(shot)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } while (std::chrono::steady_clock::now() < until);
        // The picture it stopped at, for whoever looks into the failure.
        std::string error;
        const std::string kept = base + "-failed.png";
        if (app::PngWriter::Write(kept, shot.width, shot.height, shot.rgba, error))
            ADD_FAILURE() << "the screen as it was: " << kept;
        return false;
    };
    // What each screen shows at 1280 x 720.
    auto startScreen = [](const testpng::Image& img) {
        return CountNear(img, 470, 70, 810, 170, 0x7d, 0xf9, 0xff) > 1500;
    };
    auto difficulty = [](const testpng::Image& img) {
        return CountNear(img, 380, 190, 900, 245, 0x7d, 0xf9, 0xff) > 800;
    };
    auto selection = [](const testpng::Image& img) {
        return CountNear(img, 480, 10, 800, 50, 0x7d, 0xf9, 0xff) > 200;
    };
    auto healthBar = [](const testpng::Image& img) {
        return CountNear(img, 64, 18, 272, 38, 0x38, 0xd4, 0x5a) > 2000;
    };
    auto pauseMenu = [](const testpng::Image& img) {
        return CountNear(img, 500, 200, 780, 280, 255, 255, 255, 30) > 800 &&
               CountNear(img, 64, 18, 272, 38, 0x38, 0xd4, 0x5a) < 100;
    };
    auto completion = [](const testpng::Image& img) {
        return CountNear(img, 400, 10, 880, 70, 0x7d, 0xf9, 0xff) > 400;
    };

    // A click as a hand makes it: down, a moment, up.
    auto click = [&](int x, int y) {
        xdo({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1", "sleep", "0.1", "mouseup",
             "1"});
    };
    ASSERT_TRUE(waitFor(10.0, startScreen)) << "no start screen";
    ExpectNotBlank(shot, "the start screen");
    click(1056, 376); // Play
    ASSERT_TRUE(waitFor(5.0, difficulty)) << "a first Play does not ask for a difficulty";
    ExpectNotBlank(shot, "the choice of difficulty");
    click(232, 360); // Easy
    ASSERT_TRUE(waitFor(10.0, selection)) << "no level selection";
    ExpectNotBlank(shot, "the level selection");

    // The tutorial's icon, in the middle of the row, once the level behind it has loaded.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    click(640, 355);
    ASSERT_TRUE(waitFor(10.0, healthBar)) << "the tutorial does not start";
    ExpectNotBlank(shot, "the tutorial");
    // The touch buttons' grey discs (thousands of pixels each) stay away without a touch.
    EXPECT_LT(CountNear(shot, 0, 540, 380, 720, 0x6b, 0x70, 0x79, 8), 500) << "touch buttons without a touch";

    // Roll right and hold: the robot rolls to the exit, once the arrival is over.
    xdo({"keydown", "Right"});
    std::this_thread::sleep_for(std::chrono::seconds(3));
    xdo({"key", "Escape"});
    ASSERT_TRUE(waitFor(5.0, pauseMenu)) << "Escape does not pause";
    ExpectNotBlank(shot, "the pause menu");
    xdo({"key", "Escape"});
    ASSERT_TRUE(waitFor(5.0, [&](const testpng::Image& img) { return healthBar(img) && !pauseMenu(img); }))
        << "Escape does not resume";
    ExpectNotBlank(shot, "the tutorial, resumed");

    ASSERT_TRUE(waitFor(30.0, completion)) << "the robot does not reach the exit";
    xdo({"keyup", "Right"});
    ExpectNotBlank(shot, "the completion screen");

    // Continue, right of the panel: the run is saved and the selection shows the crystal it took.
    click(960, 328);
    ASSERT_TRUE(waitFor(10.0, [&](const testpng::Image& img) {
        return selection(img) && CountNear(img, 405, 200, 470, 240, 0x3f, 0xe0, 0xd0) > 12;
    })) << "not back on the selection with the tutorial's crystal";
    ExpectNotBlank(shot, "the level selection, after the tutorial");

    EXPECT_EQ(zarbo.Stop(), 0);
    // A player's terminal: nothing went wrong, and the game's own log lines stay out of it.
    EXPECT_EQ(zarbo.Terminal(), "");
}

} // namespace

#endif
