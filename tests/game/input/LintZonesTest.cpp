// zarbo-lint on presence zones and camera adjustment zones: texts that do not read, zones that can never
// act, and zone and share lists of different lengths, one line each; the shipped scenes are clean.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using tools::test::ToolRun;

// Runs the lint program on a fixture full of faulty zones and then on three shipped scenes,
// judging it by exit status and printed text. The faulty file must give status 1 and an exact
// report, the shipped scenes status 0.
TEST(LintZones, ReportsUnreadableAndInertZonesAndUnmatchedShares) {
    const std::string lint = ToolRun::Beside("zarbo-lint");
    // Stops here when the program is not there, so that the later checks don't fail for a less
    // obvious reason.
    ASSERT_TRUE(std::filesystem::exists(lint)) << lint;
    const std::string file = ZARBO_TEST_FIXTURES "/lint/BadZones.json";
    const ToolRun r = ToolRun::Of(lint, {file});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string zoom = file + ": controller: AutoZoom.";
    const std::string adjust =
        file + ": controller: CameraAdjustmentZones.serialisedCameraAdjustZones: entry ";
    // The whole output is one string, so the order of the lines counts as well as their wording.
    // Entries are numbered from 0, and the 3 presence zones include the unreadable entry 1 and the
    // empty entry 2.
    EXPECT_EQ(
        r.out,
        zoom + "presenceZoneStringList: entry 1 is not a JSON object: \"zone two\"\n" + zoom +
            "presenceZoneStringList: entry 2 has no boxes, so it is never entered: "
            "\"{\"listOfBounds\":[]}\"\n" +
            zoom +
            "targetPlayerProportionOfScreenList: 3 presence zones and 2 target shares: a zone without a "
            "share zooms all the way in\n" +
            adjust + "0 is not a JSON object: \"{oops\"\n" + adjust +
            "1 has actionDirection 5, which never moves the camera (0 up, 1 down, 2 left, 3 right): "
            "\"{\"actionDirection\":5,\"lineStart\":{\"x\":0,\"y\":0},\"lineEnd\":{\"x\":10,\"y\":0},"
            "\"minimumPlayerProportionOfScreenHeight\":0.05}\"\n" +
            adjust +
            "2 guards a line of no length, so it never acts: \"{\"actionDirection\":0,\"lineStart\":{\"x\":3,"
            "\"y\":3},\"lineEnd\":{\"x\":3,\"y\":3},\"minimumPlayerProportionOfScreenHeight\":0.05}\"\n");

    const std::string scenes = ZARBO_ASSETS_DIR "/scenes/";
    const ToolRun shipped =
        ToolRun::Of(lint, {scenes + "Level-0.json", scenes + "StartScreen.json", scenes + "Preload.json"});
    // Only the status is checked; the output is shown on failure.
    EXPECT_EQ(shipped.status, 0) << shipped.out << shipped.err;
}

} // namespace
