/*
 * Log lines are written while a LogCapture is alive, then compared as text with what it collected.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(Log, TagComesFirstAndNumbersPrintShort) {
    engine::LogCapture capture;
    engine::Log::Write("QK", "hello " + engine::Log::Num(0.5) + " " + engine::Log::Num(12.0));
    engine::Log::Write("untagged " + engine::Log::Bool(true));
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0], "QK: hello 0.5 12");
    EXPECT_EQ(capture.Lines()[1], "untagged True");
}

TEST(Log, HiddenInformativeLinesDropWhileErrorsPass) {
    engine::LogCapture capture;
    engine::Log::ShowInfo(false);
    engine::Log::Write("QK", "the game's commentary");
    engine::Log::Error("Scene", "a bad file");
    // The switch belongs to Log, not to the capture, so it must go back on before the next
    // informative line and later tests.
    engine::Log::ShowInfo(true);
    engine::Log::Write("QK", "shown again");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Scene: a bad file", "QK: shown again"}));
}
