// Device input into the engine, and the record of a run in the headless runner's input format.

#include "app/core/InputFeed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using app::InputFeed;

namespace {

TEST(InputFeed, SetsTheEngineInput) {
    engine::Input input;
    InputFeed feed(input);
    feed.Key("space", true);
    feed.Button("joystick button 0", true);
    feed.Axis("LeftStickHorizontal", 0.25f);
    feed.MouseButton(true, {10, 20});
    feed.TouchBegin(0, {5, 6});
    input.BeginFrame(0.02f);
    EXPECT_TRUE(input.KeyWentDown("space"));
    EXPECT_TRUE(input.ButtonWentDown("joystick button 0"));
    EXPECT_FLOAT_EQ(input.Axis("LeftStickHorizontal"), 0.25f);
    EXPECT_TRUE(input.MouseWentDown(0));
    EXPECT_EQ(input.MousePosition(), (engine::Vec2{10, 20}));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (engine::Vec2{5, 6}));
}

class InputFeedRecord : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path_); }
    std::string Contents() const {
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path_ = ::testing::TempDir() + "zarbo-record-test.txt";
};

// Each frame's events are stamped halfway into the frame before, so that they are due exactly at the
// frame they took effect in; repeats are dropped and only the last mouse position of a frame is kept.
TEST_F(InputFeedRecord, WritesTheRunnersFormatFrameByFrame) {
    engine::Input input;
    InputFeed feed(input);
    // What the world does with the input in a frame, as far as the feed is concerned.
    auto frame = [&](float seconds) {
        input.BeginFrame(seconds);
        feed.FrameRan(seconds);
    };
    std::string error;
    ASSERT_TRUE(feed.StartRecording(path_, "scene Level-0", error)) << error;
    feed.Key("space", true);
    frame(0.02f);
    feed.MouseMove({1, 2});
    feed.MouseMove({3, 4.5f});
    feed.Key("space", true); // key repeat
    feed.Key("left", true);
    frame(0.03f);
    feed.TouchBegin(0, {5, 6});
    feed.TouchMove(0, {7, 8});
    feed.TouchEnd(0, {7, 8});
    feed.Axis("LeftTrigger", 0.5f);
    feed.Axis("LeftTrigger", 0.5f);
    feed.Button("joystick button 11", true);
    feed.MouseButton(true, {3, 4.5f});
    frame(0.0166666675f);
    feed.Key("space", false);
    feed.Key("left", false);
    feed.MouseButton(false, {3, 4.5f});
    frame(1.0f);
    frame(0.02f);
    feed.Finish();
    EXPECT_EQ(Contents(), "# scene Level-0\n"
                          "0 key down space\n"
                          "0 frame 0.02\n"
                          "0.01 mouse move 3 4.5\n"
                          "0.01 key down left\n"
                          "0.01 frame 0.03\n"
                          "0.035 touch begin 0 5 6\n"
                          "0.035 touch move 0 7 8\n"
                          "0.035 touch end 0 7 8\n"
                          "0.035 axis LeftTrigger 0.5\n"
                          "0.035 button down joystick button 11\n"
                          "0.035 mouse down 3 4.5\n"
                          "0.035 frame 0.016666668\n"
                          "0.058333 key up space\n"
                          "0.058333 key up left\n"
                          "0.058333 mouse up 3 4.5\n"
                          "0.058333 frame 1\n"
                          "0.566667 frame 0.02\n"
                          "# replays to here with --seconds 1.076667\n");
}

TEST_F(InputFeedRecord, AnUnwritableRecordIsAnError) {
    engine::Input input;
    InputFeed feed(input);
    std::string error;
    EXPECT_FALSE(feed.StartRecording("/nonexistent-folder/run.txt", "", error));
    EXPECT_NE(error.find("/nonexistent-folder/run.txt"), std::string::npos);
}

} // namespace
