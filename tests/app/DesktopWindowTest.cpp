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

// The program in a window of its own X server, driven with xdotool; pictures from the server's screen.
class WindowSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kXvfb))
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        if (!std::filesystem::exists(kXdotool))
            GTEST_SKIP() << "xdotool is not installed (scripts/install-deps installs it)";
        std::filesystem::create_directories(screens);
        display = std::make_unique<VirtualDisplay>(screens);
        ASSERT_TRUE(display->Ready()) << "no virtual X server could be started";
        // The server answers a little after its socket appears.
        bool answers = false;
        for (int i = 0; i < 50 && !answers; ++i) {
            answers = Xdo({"getdisplaygeometry"}).status == 0;
            if (!answers) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(answers) << "the virtual X server does not answer";
    }
    void TearDown() override {
        zarbo.reset();
        display.reset(); // the server removes its own screen file on the way out
        std::filesystem::remove_all(screens);
        std::filesystem::remove_all(base + "-data");
        std::filesystem::remove_all(base + "-not-a-folder");
    }

    // Starts the program at 1280 x 720 with its saves in `dataDir`; false when no window opens.
    bool Start(const std::string& dataDir) {
        zarbo = std::make_unique<RunningProgram>(
            std::vector<std::string>{Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                     "ZARBO_DATA_DIR=" + dataDir},
            std::vector<std::string>{ZARBO_APP_PATH, "--windowed", "--size", "1280x720"}, base);
        bool window = false;
        for (int i = 0; i < 100 && !window && zarbo->Running(); ++i) {
            window = Xdo({"search", "--name", "^Zarbo$"}).status == 0;
            if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Keys go to the window under the pointer (there is no window manager).
        if (window) Xdo({"mousemove", "640", "360"});
        return window;
    }
    std::string Display() const { return "DISPLAY=" + display->Name(); }
    tools::test::ToolRun Xdo(std::vector<std::string> args) const {
        args.insert(args.begin(), {Display(), kXdotool});
        return tools::test::ToolRun::Of("/usr/bin/env", args);
    }
    // A click as a hand makes it: down, a moment, up.
    void Click(int x, int y) const {
        Xdo({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1", "sleep", "0.1", "mouseup",
             "1"});
    }
    // Waits up to `seconds` for a picture that passes `shows`, keeping the last picture in `shot`; on
    // failure the picture is kept in a file for whoever looks into it.
    bool WaitFor(double seconds, const std::function<bool(const testpng::Image&)>& shows) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            if (auto img = GrabScreen(screens)) {
                shot = std::move(*img);
                if (shows(shot)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } while (std::chrono::steady_clock::now() < until);
        std::string error;
        const std::string kept = base + "-failed.png";
        if (app::PngWriter::Write(kept, shot.width, shot.height, shot.rgba, error))
            ADD_FAILURE() << "the screen as it was: " << kept;
        return false;
    }

    const std::string base = ::testing::TempDir() + "zarbo-session-" + std::to_string(getpid());
    const std::string screens = base + "-screen";
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<RunningProgram> zarbo;
    testpng::Image shot;
};

// What each screen shows at 1280 x 720.
bool StartScreen(const testpng::Image& img) {
    return CountNear(img, 470, 70, 810, 170, 0x7d, 0xf9, 0xff) > 1500;
}
bool Difficulty(const testpng::Image& img) {
    return CountNear(img, 380, 190, 900, 245, 0x7d, 0xf9, 0xff) > 800;
}
bool Selection(const testpng::Image& img) {
    return CountNear(img, 480, 10, 800, 50, 0x7d, 0xf9, 0xff) > 200;
}
bool HealthBar(const testpng::Image& img) {
    return CountNear(img, 64, 18, 272, 38, 0x38, 0xd4, 0x5a) > 2000;
}
bool PauseMenu(const testpng::Image& img) {
    return CountNear(img, 500, 200, 780, 280, 255, 255, 255, 30) > 800 &&
           CountNear(img, 64, 18, 272, 38, 0x38, 0xd4, 0x5a) < 100;
}
bool Completion(const testpng::Image& img) {
    return CountNear(img, 400, 10, 880, 70, 0x7d, 0xf9, 0xff) > 400;
}
// The notice about unsaved progress: its dark red box with light red words.
int NoticePixels(const testpng::Image& img) {
    return CountNear(img, 0, 0, img.width, img.height, 0x2a, 0x0f, 0x14, 6);
}

// A player's session: every step is real input to the window, every check the X server's picture.
TEST_F(WindowSession, APlayerGoesFromTheStartScreenThroughTheTutorialPausedAndResumedBackToTheSelection) {
    ASSERT_TRUE(Start(base + "-data")) << "no window: " << zarbo->Terminal();
    ASSERT_TRUE(WaitFor(10.0, StartScreen)) << "no start screen";
    ExpectNotBlank(shot, "the start screen");
    EXPECT_EQ(NoticePixels(shot), 0) << "a notice, with saves that work";
    Click(1056, 376); // Play
    ASSERT_TRUE(WaitFor(5.0, Difficulty)) << "a first Play does not ask for a difficulty";
    ExpectNotBlank(shot, "the choice of difficulty");
    Click(232, 360); // Easy
    ASSERT_TRUE(WaitFor(10.0, Selection)) << "no level selection";
    ExpectNotBlank(shot, "the level selection");

    // The tutorial's icon, in the middle of the row, once the level behind it has loaded.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Click(640, 355);
    ASSERT_TRUE(WaitFor(10.0, HealthBar)) << "the tutorial does not start";
    ExpectNotBlank(shot, "the tutorial");
    // The touch buttons' grey discs (thousands of pixels each) stay away without a touch.
    EXPECT_LT(CountNear(shot, 0, 540, 380, 720, 0x6b, 0x70, 0x79, 8), 500) << "touch buttons without a touch";

    // Roll right and hold: the robot rolls to the exit, once the arrival is over.
    Xdo({"keydown", "Right"});
    std::this_thread::sleep_for(std::chrono::seconds(3));
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitFor(5.0, PauseMenu)) << "Escape does not pause";
    ExpectNotBlank(shot, "the pause menu");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitFor(5.0, [](const testpng::Image& img) { return HealthBar(img) && !PauseMenu(img); }))
        << "Escape does not resume";
    ExpectNotBlank(shot, "the tutorial, resumed");

    ASSERT_TRUE(WaitFor(30.0, Completion)) << "the robot does not reach the exit";
    Xdo({"keyup", "Right"});
    ExpectNotBlank(shot, "the completion screen");

    // Continue, right of the panel: the run is saved and the selection shows the crystal it took.
    Click(960, 328);
    ASSERT_TRUE(WaitFor(10.0, [](const testpng::Image& img) {
        return Selection(img) && CountNear(img, 405, 200, 470, 240, 0x3f, 0xe0, 0xd0) > 12;
    })) << "not back on the selection with the tutorial's crystal";
    ExpectNotBlank(shot, "the level selection, after the tutorial");

    EXPECT_EQ(zarbo->Stop(), 0);
    // A player's terminal: nothing went wrong, and the game's own log lines stay out of it.
    EXPECT_EQ(zarbo->Terminal(), "");
}

// Saves that cannot be written: the player reads so on the start screen, and the terminal says why.
TEST_F(WindowSession, ASettingsStoreThatFellBackToMemoryIsToldOnScreen) {
    const std::string file = base + "-not-a-folder";
    std::ofstream(file) << "a file where the data folder should be";
    ASSERT_TRUE(Start(file + "/data")) << "no window: " << zarbo->Terminal();
    EXPECT_TRUE(WaitFor(5.0, [](const testpng::Image& img) {
        return StartScreen(img) && NoticePixels(img) > 3000 &&
               CountNear(img, 0, 0, img.width, img.height, 0xff, 0xb3, 0xb3, 30) > 200;
    })) << "no notice";
    zarbo->Stop();
    EXPECT_NE(zarbo->Terminal().find("kept in memory"), std::string::npos) << zarbo->Terminal();
}

} // namespace

#endif
