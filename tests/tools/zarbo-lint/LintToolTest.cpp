// zarbo-lint as a program: one line per problem and its exit status.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tools::test::ToolRun;

const std::string kFixtures = ZARBO_TEST_FIXTURES;

// EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
// function that returns one. With the tool missing, the run still goes ahead and its status fails
// the caller's check too.
ToolRun Lint(const std::vector<std::string>& args) {
    const std::string lint = ToolRun::Beside("zarbo-lint");
    EXPECT_TRUE(std::filesystem::exists(lint)) << "build zarbo-lint first: " << lint;
    return ToolRun::Of(lint, args);
}

TEST(LintTool, ExitsOneWithALinePerProblemAndZeroWhenClean) {
    // Covers both ways to name an input: a scene name looked up in the --assets folder, and a path
    // to a template file.
    const ToolRun clean =
        Lint({"--assets", kFixtures + "/sim", "Sim", kFixtures + "/sim/templates/Crate.json"});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_EQ(clean.out, "");

    // The fixture's component types exist only inside the test program.
    const ToolRun bad = Lint({"--assets", kFixtures + "/scene-data", "TwoBroken"});
    EXPECT_EQ(bad.status, 1);
    // The whole output is compared, so the order of the lines counts as well. Loop/Inner is the
    // path of the object inside the template, parent first.
    EXPECT_EQ(bad.out,
              kFixtures + "/scene-data/templates/Broken.json: Broken: LoaderProbe: unknown component type\n" +
                  kFixtures +
                  "/scene-data/templates/Loop.json: Loop/Inner: SceneObject.template: template \"Loop\" "
                  "contains itself\n");
}

// Each rule on a small scene that breaks it: one line per problem, with its place; the objects named
// "fine" break nothing.
TEST(LintTool, EachRuleReportsItsFixtureWithThePlace) {
    // The paths handed to the tool come back at the start of every line it prints, so the same
    // string serves as argument and as expected prefix.
    const std::string dir = kFixtures + "/lint/";
    struct Case {
        const char* file;
        std::vector<std::string> lines; // after "file: "
    };
    // Shared by the circle and the box in Colliders.json: the same limit applies to both shapes,
    // and an object's scale can bring a collider under it.
    const std::string tooSmall =
        "a piece is too small for the physics at this scale (under 0.005 units) and is "
        "left out";
    // Follows the component name for an enemy, but the words "its mount is" for a gun, because a
    // gun is judged by the object it is mounted on.
    const std::string noHost = "not a direct child of the enemy host (the object with the EnemyReplenisher); "
                               "it gets no difficulty level and is never rebuilt";
    // Starts with a space because each row puts its step numbers and "form" or "forms" in front.
    // The loop need not include step 0: in the "later" row it is steps 1 to 4, in "zoned" steps 2
    // and 3.
    const std::string walkingLoop =
        " a loop that never reaches a step that takes time (a move, a jump, a wait of more than 0.02, a step "
        "the actor does not know); the actor goes round it on every physics step";
    // Values run from 0 to 11, so 12 and -1 are the nearest ones refused. The Ranges.json row
    // spells the same list out for itself, so a new enemy type means changing both.
    const std::string enemyTypes = "0 bat, 1 breeder, 2 cockroach, 3 enemyRobot, 4 dragonfly, 5 scorpion, "
                                   "6 fixedGun, 7 iceBreeder, 8 slug, 9 squidrin, 10 tracker, 11 wasp";
    // Some rows hang on their numbers. The mask 520 is 512 + 8, bits 9 and 3, and only layer 3 is
    // reported, as it has no name. The zone 5:0:1:4 has its first corner at x 5, right of the
    // second at x 1, so it is empty. Pickup slots are numbered differently from pickup types: slot
    // 1 rebuilds ammo, which is type 4, so a magnet template of type 0 does not belong there.
    // Lines within a row stand in the order the tool prints them.
    const Case cases[] = {
        {"Colliders.json",
         {"flat box: BoxCollider: size must be above 0 on both axes",
          "no ball: CircleCollider: radius must be above 0", "dust: CircleCollider: " + tooSmall,
          "shrunk: BoxCollider: " + tooSmall, "line: PolygonCollider: paths.0: fewer than three corners",
          "dot: EdgeCollider: points: at least two are needed"}},
        {"TagsAndLayers.json",
         {"shiny: SceneObject.tag: no tag \"Metal\" in the project's tags (assets/project.json)",
          "floor: SceneObject.layer: no layer \"Platform\"",
          "nowhere: SceneObject.layer: layer 3 has no name in the project (assets/project.json)",
          "masked: PlayerControl.platformLayers: 520 includes layer 3, which has no name in the project "
          "(assets/project.json)"}},
        {"ExceptionZones.json",
         {"Enemies/guard: EnemyRobot.exceptionZones: item 0 \"5:0:1:4:0:1:0\": the box's first corner (5, 0) "
          "is "
          "not below and left of its second (1, 4), so the box holds no point; the item never applies",
          "Enemies/guard: EnemyRobot.exceptionZones: item 1 \"0:4:5:0:1:1:0\": the box's first corner (0, 4) "
          "is "
          "not below and left of its second (5, 0), so the box holds no point; the item never applies",
          "Enemies/guard: EnemyRobot.exceptionZones: item 2 \"0:0:5:5:2:1:0\": its step range 2 to 1 is "
          "empty; "
          "the item never applies"}},
        {"Programs.json",
         {"Enemies/spinner: EnemyRobot.moveProgram: step 0 \"goto0\": step 0 forms" + walkingLoop,
          "Enemies/racer: EnemyRobot.moveProgram: step 0 \"speed1\": steps 0, 1 form" + walkingLoop,
          "Enemies/later: EnemyRobot.moveProgram: step 1 \"fire90\": steps 1, 2, 3, 4 form" + walkingLoop,
          "Enemies/zoned: EnemyRobot.moveProgram: step 2 \"speed3\": steps 2, 3 form" + walkingLoop}},
        // Enemies and guns the scene leaves disabled are on show and held to none of this.
        {"EnemyHost.json",
         {"stray: EnemyRobot: " + noHost, "Enemies/squad/buried: EnemyRobot: " + noHost,
          "LooseMount/FixedGun: FixedGun: its mount is " + noHost}},
        {"PickupSlots.json",
         {"Pickups: PickupReplenisher.pickupTemplate.1: template \"Pickup-magnet\" makes pickups of type 0 "
          "(magnet), but slot 1 rebuilds type 4 (ammo) (slots: 1 ammo, 2 magnet, 3 speed, 4 superjump, 5 "
          "health)",
          "Pickups: PickupReplenisher.pickupTemplate.4: template \"LaserBolt\" has no Pickup on its root "
          "object"}},
        {"Level-1.json",
         {"crystals: the scene holds 2 (pickups of type 5, jewel), but the record of level 1 counts 10 "
          "(LevelStatsToPersist.defaultTotalJewels)"}},
        {"Ranges.json",
         {"controller: SceneController.levelStats.levelStatus: unknown value \"finished\" (known: 0 locked, "
          "1 "
          "notAttempted, 2 attempted, 3 completed); the default 0 stays",
          "controller: SceneController.currentDifficultyLevel: value 7 is out of range (known: 0 youngChild, "
          "1 "
          "easy, 2 medium, 3 hard); the default 1 stays",
          "Enemies/Mount/FixedGun: FixedGun.thisEnemyType: value 12 is out of range (known: 0 bat, 1 "
          "breeder, 2 "
          "cockroach, 3 enemyRobot, 4 dragonfly, 5 scorpion, 6 fixedGun, 7 iceBreeder, 8 slug, 9 squidrin, "
          "10 "
          "tracker, 11 wasp); the default 6 stays",
          "Enemies/Mount/FixedGun: FixedGun.activeZone: expected 4 elements, got 2",
          "gift: Pickup.pickupType: value 6 is out of range (known: 0 magnet, 1 speed, 2 health, 3 "
          "superjump, 4 "
          "ammo, 5 jewel); the default 4 stays"}},
        // The ends of each range are taken; one past them, below them, or an unknown name is not, and an
        // array too long is refused as one too short.
        {"RangeEnds.json",
         {"Enemies/Mount/FixedGun: FixedGun.thisEnemyType: value -1 is out of range (known: " + enemyTypes +
              "); the default 6 stays",
          "Enemies/Mount/FixedGun: FixedGun.activeZone: expected 4 elements, got 5",
          "Enemies/renamed: EnemyRobot.thisEnemyType: unknown value \"robot\" (known: " + enemyTypes +
              "); the default 3 stays",
          "Pickups/below: Pickup.pickupType: value -1 is out of range (known: 0 magnet, 1 speed, 2 health, 3 "
          "superjump, 4 ammo, 5 jewel); the default 4 stays"}},
        {"Guns.json", // the disabled robot and gun pass
         {"Enemies/blind: EnemyRobot._player: not set: the robot never fires and its kill is not counted",
          "Enemies/Bare/FixedGun: FixedGun._player: not set: the gun never aims or fires",
          "Enemies/Bare/FixedGun: FixedGun.parentForProjectiles: not set: its projectiles are made at the "
          "top "
          "level of the scene",
          "Enemies/Aimless/FixedGun: FixedGun._player: not set: the gun never aims or fires"}},
        {"Renamed.json",
         {"scene: \"Level-4\" differs from the file name; the scene is \"Renamed\" (the file "
          "name wins)"}},
    };
    // One run for each file, so a failure in one does not hide the others.
    for (const Case& c : cases) {
        const ToolRun r = Lint({dir + c.file});
        std::string expected;
        // Every expected line gets the file path in front and a newline behind, which is why the
        // rows hold only the part after "file: ".
        for (const auto& line : c.lines) expected += dir + c.file + ": " + line + "\n";
        EXPECT_EQ(r.status, 1) << c.file << r.err;
        // Equality also proves the silence: an extra line about one of the "fine" objects, or
        // about a disabled enemy or gun, fails the row.
        EXPECT_EQ(r.out, expected) << c.file;
    }
}

// What the game ships lints clean, levels added later included.
TEST(LintTool, TheShippedScenesAndTemplatesAreClean) {
    // Collected from the folders at run time, so a new level or template is checked without
    // touching this test. Directory order is unspecified, which does no harm because the expected
    // output is empty.
    std::vector<std::string> files;
    for (const char* folder : {"/scenes", "/templates"})
        for (const auto& entry : std::filesystem::directory_iterator(ZARBO_ASSETS_DIR + std::string(folder)))
            if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    // Without this, an empty list would show up only as the tool's exit status 2 for missing
    // arguments, which says nothing about the folders.
    ASSERT_FALSE(files.empty());
    // All files go to one run, so the output lists the problems of all of them when the check
    // fails.
    const ToolRun r = Lint(files);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(LintTool, HelpAndVersionAnswer) {
    const ToolRun help = Lint({"--help"});
    EXPECT_EQ(help.status, 0);
    // Only the beginning is fixed, so the help text can grow below the usage line.
    EXPECT_TRUE(help.out.starts_with("usage: zarbo-lint [--assets DIR] SCENE|PATH...")) << help.out;
    const ToolRun version = Lint({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("zarbo-lint ")) << version.out;
}

// Status 2 means the tool could not do its work, apart from 1, which means it found problems.
TEST(LintTool, BadArgumentsExitTwo) {
    // In order: no scene at all, an unknown option, --assets without its folder, and a scene name
    // that the given folder does not hold.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--strict", "Sim"}, {"--assets"}, {"--assets", kFixtures + "/sim", "Nowhere"}}) {
        const ToolRun r = Lint(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        // These messages go to stderr with the tool's name in front, unlike lint problems, which
        // go to stdout.
        EXPECT_TRUE(r.err.starts_with("zarbo-lint: ")) << r.err;
    }
}

} // namespace
