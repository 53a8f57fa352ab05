// The program's arguments: every option read, and each kind of bad argument answered with one line.

#include "app/core/CommandLine.h"

#include <gtest/gtest.h>

using app::CommandLine;

namespace {

TEST(CommandLine, ReadsEveryOption) {
    const auto r =
        CommandLine::Parse({"--windowed", "--scene", "Level-3", "--size", "640x480", "--assets", "/a",
                            "--record", "in.txt", "--screenshot", "out.png", "--frames", "120", "--verbose"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.windowed);
    EXPECT_EQ(r.options.scene, "Level-3");
    EXPECT_EQ(r.options.width, 640);
    EXPECT_EQ(r.options.height, 480);
    EXPECT_EQ(r.options.assets, "/a");
    EXPECT_EQ(r.options.record, "in.txt");
    // A separate parse, because --input is refused together with the --record used above.
    EXPECT_EQ(CommandLine::Parse({"--input", "play.txt"}).options.input, "play.txt");
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_TRUE(r.options.verbose);
}

TEST(CommandLine, DefaultsWithoutArguments) {
    const auto r = CommandLine::Parse({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.windowed);
    EXPECT_EQ(r.options.scene, "");
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
    // The default stands without --screenshot; only a --frames given explicitly needs it.
    EXPECT_EQ(r.options.frames, 60);
    EXPECT_FALSE(r.options.help || r.options.version || r.options.verbose);
}

TEST(CommandLine, BadArgumentsNameWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        // Looked up anywhere in the message, so the wording around it can change without touching
        // the case.
        std::string errorPart;
    };
    // The size cases cover a missing x, a zero width, a negative height and text after the height.
    // The two bad frame counts come with --screenshot, so that the number is the only thing wrong
    // with them.
    const std::vector<Case> cases = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"level.json"}, "unknown option 'level.json'"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", ""}, "--scene needs a value"},
        {{"--size", "1280"}, "not '1280'"},
        {{"--size", "0x720"}, "not '0x720'"},
        {{"--size", "12x-4"}, "not '12x-4'"},
        {{"--size", "800x600px"}, "not '800x600px'"},
        {{"--screenshot", "a.png", "--frames", "0"}, "not '0'"},
        {{"--screenshot", "a.png", "--frames", "ten"}, "not 'ten'"},
        {{"--frames", "5"}, "--frames goes with --screenshot"},
        {{"--input", "a.txt", "--record", "b.txt"}, "--record and --input do not go together"},
    };
    for (const auto& c : cases) {
        const auto r = CommandLine::Parse(c.args);
        // EXPECT lets the remaining cases run after a failure, and args[0] tells which case it
        // was. An empty error fails here too, since each errorPart has text.
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << "args[0] " << c.args[0] << ": " << r.error;
        // Not even a line end is allowed at the end of the message.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

} // namespace
