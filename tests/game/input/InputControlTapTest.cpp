// Presses shorter than a frame on the shipped Level-0, at 30, 60 and 144 frames a second: with one, with
// several and with no physics step in a frame. Each press lasts a millisecond and lands in one frame;
// it is tried in three frames in a row, so that at 144 frames a second at least one has no step.

#include "engine/core/Time.h"
#include "game/input/InputControl.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

using game::test::LevelRun;

constexpr float kRates[] = {30.0f, 60.0f, 144.0f};
constexpr int kFramesTried = 3;
// Long enough for the robot to be shown and at rest on the floor.
constexpr double kSettle = 2.5;

// Run seconds of the press: just after the start of frame `frame`, so that it begins and ends in it.
double PressAt(float fps, int frame) {
    return frame / static_cast<double>(fps) + 0.0002;
}

std::string Line(double at, const std::string& event) {
    char time[32];
    std::snprintf(time, sizeof time, "%.6f ", at);
    return time + event + "\n";
}

// A one-millisecond press: `down` then `up` (" X Y" for the mouse and touches).
std::string Press(double at, const std::string& down, const std::string& up) {
    return Line(at, down) + Line(at + 0.001, up);
}

// A level pressed once: settled, then run for `seconds` at `fps` with the press in frame `frame`.
struct Tap {
    LevelRun level{"Level-0"};
    double pressedAtGameTime = 0.0;

    void Run(float fps, int frame, const std::string& down, const std::string& up, double seconds) {
        ASSERT_TRUE(level.loaded);
        level.Run(kSettle);
        pressedAtGameTime = level.world.GetTime().now + PressAt(fps, frame);
        level.Run(seconds, Press(PressAt(fps, frame), down, up), fps);
    }
};

// Presses with `down` and `up` at every rate and frame tried, each in a fresh level, then `check`s it.
void AtEveryRate(const std::string& down, const std::string& up, double seconds,
                 const std::function<void(Tap&)>& check) {
    for (const float fps : kRates)
        for (int frame = 0; frame < kFramesTried; ++frame) {
            SCOPED_TRACE(std::to_string(fps) + " fps, frame " + std::to_string(frame));
            Tap tap;
            tap.Run(fps, frame, down, up, seconds);
            check(tap);
        }
}

TEST(InputControlTap, AOneMillisecondClickFiresOneBolt) {
    AtEveryRate("mouse down 640 520", "mouse up 640 520", 0.5,
                [](Tap& tap) { EXPECT_EQ(tap.level.Controller().levelStats.shotsFiredByPlayer, 1); });
}

TEST(InputControlTap, AOneMillisecondKeyTapJumpsOnce) {
    AtEveryRate("key down space", "key up space", 1.0, [](Tap& tap) {
        const float jumped = tap.level.Robot().timeOfLastJump;
        EXPECT_GE(jumped, tap.pressedAtGameTime);
        // The next frame's physics step serves it; a second jump would come 0.5 s later at the soonest.
        EXPECT_LE(jumped, tap.pressedAtGameTime + 0.1) << "one jump, at the press";
    });
}

TEST(InputControlTap, AOneMillisecondTouchOnThePauseButtonPauses) {
    LevelRun probe("Level-0");
    ASSERT_TRUE(probe.loaded);
    probe.Run(0.1);
    const auto& corners = probe.world.FindFirst<game::InputControl>()->pauseButtonCorners;
    const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const std::string at = std::to_string(centre.x) + " " + std::to_string(centre.y);
    AtEveryRate("touch begin 1 " + at, "touch end 1 " + at, 0.5, [](Tap& tap) {
        EXPECT_EQ(tap.level.world.GetTime().timeScale, 0.0f);
        EXPECT_TRUE(tap.level.Controller().pauseMenu->ActiveSelf());
    });
}

} // namespace
