// zarbo-lint on scenes with mechanisms: each platform program is checked against the verbs of the
// platform that carries it (a ring's in whole seconds); platforms, rings and bridges without their flag,
// empty switch targets and door flags, bridges of one piece, pieceless rings and bridges, teleport timeouts
// shorter than the transit, fire launchers without a cycle or a flame, and cog machines' parts driven
// twice, moved by physics too or moving with nothing to carry riders, and Cogs nothing can touch are
// reported; the mechanisms' test scenes and templates are clean.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using tools::test::ToolRun;

const std::string kScenes = ZARBO_TEST_FIXTURES "/mechanisms/";

ToolRun Lint(const std::vector<std::string>& args) {
    const std::string lint = ToolRun::Beside("zarbo-lint");
    EXPECT_TRUE(std::filesystem::exists(lint)) << "build zarbo-lint first: " << lint;
    return ToolRun::Of(lint, args);
}

TEST(LintMechanisms, ReportsProgramsFlagsTargetsAndValuesTheMechanismsReplace) {
    const std::string file = kScenes + "BadMechanisms.json";
    const ToolRun r = Lint({file});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> lines = {
        "slider: RotatePlatform.moveProgram: step 1 \"wiat2\": not a verb of this platform (up, down, left, "
        "right, clockwise, anticlockwise, wait, fastup, switchoff, accelerateclockwise, "
        "accelerateanticlockwise); the platform holds still for 10 s",
        "slider: RotatePlatform.moveProgram: step 2 \"switchoff1\": \"switchoff\" takes no number; \"1\" is "
        "ignored",
        "glider: SmoothMovePlatform.moveProgram: step 0 \"move1:2\": \"move\" needs three numbers x:y:t; the "
        "platform holds still for 10 s",
        "loose: SmoothMovePlatform: needs a SwitchableObject on its object; the platform never runs",
        "plate: ContactSwitch.objectsToBeSwitched: entry 0 is empty; it is skipped",
        "target: EnemyShotSwitch.objectsToBeSwitched: entry 1 is empty; it is skipped",
        "hasty: Teleporter.teleportTimeout: 1.5 is under the 2 s transit; the pair rests until the traveller "
        "is out",
        "stalled: FireLauncher.cycleLength: -1 is not above 0; 10 seconds are used",
        "unlit: FireLauncher.flameThrower: is empty: no flames are let off",
        "gappy: DoorController.switchables: entry 1 is empty; it is skipped",
        "wobbly: CircularPlatform.moveProgram: step 0 \"clockwise2.5\": \"2.5\" does not read as a whole "
        "number; it counts as 0",
        "wobbly: CircularPlatform.moveProgram: step 1 \"spin3\": not a verb of this platform (clockwise, "
        "anticlockwise, inwards, outwards, wait); the platform holds still for 10 s",
        "wobbly: CircularPlatform.moveProgram: step 2 \"outwards\": \"\" does not read as a whole number; it "
        "counts as 0",
        "bare-ring: CircularPlatform.segmentTemplate: is empty; the ring has no pieces",
        "bare-ring: CircularPlatform: needs a SwitchableObject on its object; the ring never turns",
        "plank: BridgeControl.numOfBridgeSegments: 1 is below 2; no bridge is built",
        "bare-bridge: BridgeControl.bridgeSegmentTemplate: is empty; no bridge is built",
        "bare-bridge: BridgeControl: needs a SwitchableObject on its object; the bridge stays folded",
    };
    std::string expected;
    for (const std::string& line : lines) expected += file + ": " + line + "\n";
    EXPECT_EQ(r.out, expected);
}

TEST(LintMechanisms, TheTestLevelsAreClean) {
    const ToolRun r = Lint(
        {kScenes + "Platforms.json", kScenes + "PlatformScorpions.json", kScenes + "SwitchScorpions.json",
         kScenes + "Cogs.json", kScenes + "CogsLevel10.json", kScenes + "Meshes.json",
         ZARBO_ASSETS_DIR "/templates/DoorController.json", ZARBO_ASSETS_DIR "/templates/BridgeControl.json",
         ZARBO_ASSETS_DIR "/templates/CircularPlatform.json"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(LintMechanisms, ReportsCogPartsDrivenTwiceMovedByPhysicsOrCarryingNobody) {
    const std::string file = kScenes + "BadCogs.json";
    const ToolRun r = Lint({file});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> lines = {
        "ghost: Cog: has no solid collider on its object; nothing can ride it",
        "twice: CogShifter.bigCog3: \"wheel\" is bigCog too; it would move twice each step",
        "twice: CogShifter.smallCog: \"loose\" has a body that is not kinematic; physics would move it too",
        "twice: CogShifter.linearCog2: \"bare\" has no Cog; nothing that stands on it is carried",
    };
    std::string expected;
    for (const std::string& line : lines) expected += file + ": " + line + "\n";
    EXPECT_EQ(r.out, expected);
}

} // namespace
