// zarbo-lint on scenes with enemies: each bad step and zone item on its own line, with the object, the
// field, the step or item and its text, and each field of another kind of enemy; the enemies' test
// scenes and their templates are clean.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using tools::test::ToolRun;

const std::string kScenes = ZARBO_TEST_FIXTURES "/enemies/";

ToolRun Lint(const std::vector<std::string>& args) {
    const std::string lint = ToolRun::Beside("zarbo-lint");
    // An ASSERT cannot be used in a function that returns a value. A missing tool is therefore
    // reported here with a hint, and the run still goes ahead.
    EXPECT_TRUE(std::filesystem::exists(lint)) << "build zarbo-lint first: " << lint;
    return ToolRun::Of(lint, args);
}

TEST(LintEnemyPrograms, ReportsEachBadStepAndZoneItemOfEachRobot) {
    const std::string file = kScenes + "BadPrograms.json";
    const ToolRun r = Lint({file});
    // Findings give status 1 and go to standard output. The error stream is only shown to explain
    // a failure.
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string verbs = "not a verb of this actor (move, fire, wait, jump, goto, speed, destruct)";
    // Flying robots neither jump nor change their speed.
    const std::string flyingVerbs =
        "not a verb of this actor (move, readytofire, fire, wait, goto, destruct)";
    const std::string idles = "; the step idles for 10 units\n";
    // The whole output is compared, so an extra line or another order fails too. Steps and items
    // count from 0: step 1 is the second in the program. Each line also tells what the actor will
    // do with the fault: an unknown verb or a verb short of numbers idles, an unreadable number
    // counts as 0, a short zone item is skipped, and a goto without a target goes to step 0.
    EXPECT_EQ(
        r.out,
        file + ": enemies/typist: EnemyRobot.moveProgram: step 1 \"wiat3\": " + verbs +
            "; the step idles for 10 units\n" + file +
            ": enemies/typist: EnemyRobot.moveProgram: step 2 \"wait2x\": \"2x\" does not read as a number; "
            "it counts as 0\n" +
            file +
            ": enemies/typist: EnemyRobot.moveProgram: step 3 \"jump1:2\": \"jump\" needs three numbers "
            "x:y:r; the step idles for 10 units\n" +
            file +
            ": enemies/zoned: EnemyRobot.exceptionZones: item 1 \"1:2:3\": has 3 fields, not seven "
            "(x1:y1:x2:y2:lowest:highest:step); it is skipped\n" +
            file +
            ": enemies/zoned: EnemyRobot.exceptionZones: item 2 \"0:0:5:5:0:1:9\": goes to step 9, which "
            "the program does not have; it goes to step 0\n" +
            file + ": enemies/bat: RobotBat.moveProgram: step 1 \"jump1:2:1\": " + flyingVerbs + idles +
            file +
            ": enemies/bat: RobotBat.moveProgram: step 3 \"fire1x\": \"1x\" does not read as a number; "
            "it counts as 0\n" +
            file +
            ": enemies/bat: RobotBat.moveProgram: step 4 \"goto7\": there is no step 7; it goes to step 0\n" +
            file + ": enemies/tracker: RobotTracker.moveProgram: step 1 \"speed3\": " + flyingVerbs + idles +
            file +
            ": enemies/tracker: RobotTracker.exceptionZones: item 1 \"0:0:5:5:0:1\": has 6 fields, not seven "
            "(x1:y1:x2:y2:lowest:highest:step); it is skipped\n");
}

TEST(LintEnemyPrograms, TestScenesAndTemplatesAreClean) {
    const std::string templates = ZARBO_ASSETS_DIR "/templates/";
    // Templates are passed in the same way as scenes, each as a file of its own.
    std::vector<std::string> files = {
        kScenes + "EnemyRobotPatrol.json",      kScenes + "FlyingRobots.json",
        templates + "EnemyRobot.json",          templates + "Flamethrower-EnemyRobot.json",
        templates + "EnemyRobotExplosion.json", templates + "ShotObject-enemyRobot.json",
        templates + "EnemyProjectile-orb.json", templates + "FlyingRobotExplosion.json",
        templates + "TrackerExplosion.json",    templates + "TrackerBeamFlash.json"};
    for (const char* kind : {"Dragonfly", "Bat", "Wasp", "Tracker"}) {
        files.push_back(templates + "Robot" + kind + ".json");
        std::string debris = kind;
        // The debris templates start with a small letter: "Dragonfly" becomes "dragonfly", which
        // gives ShotObject-dragonfly.json. The sum holds only for a capital from A to Z.
        debris[0] = static_cast<char>(debris[0] - 'A' + 'a');
        files.push_back(templates + "ShotObject-" + debris + ".json");
    }
    // One run covers the whole list, so a finding in any file breaks both checks below. The output
    // is printed with the status because it names the file.
    const ToolRun r = Lint(files);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(LintCrawlersAndBreeders, ReportsFieldsOfAnotherKindAndBadStepsOfTheFamilysPrograms) {
    const std::string file = kScenes + "BadCrawlersAndBreeders.json";
    const ToolRun r = Lint({file});
    EXPECT_EQ(r.status, 1) << r.err;
    // The list for crawlers has no readytofire, though the flying robots' list does. That is why
    // the scorpion's step 0 is reported below.
    const std::string verbs = "not a verb of this actor (move, fire, wait, jump, goto, speed, destruct)";
    // The order is part of the check: unknown fields of all objects come first, then the faults in
    // programs and zones, object by object. Each kind is held to its own fields, so
    // breederTemplate is unknown to BreederIce and iceBreederTemplate to Breeder. The slug has two
    // faults that build on each other: goto7 has no target and falls back to step 0, which closes
    // a loop of fire90 and goto where no step takes time.
    const std::vector<std::string> lines = {
        "enemies/slug: EnemySlug.hitWhenBlock: unknown field",
        "enemies/scorpion: EnemyScorpion.hitWhenBlocking: unknown field",
        "enemies/ice: BreederIce.breederTemplate: unknown field",
        "enemies/breeder: Breeder.iceBreederTemplate: unknown field",
        "squidrin: Squidrin.hitpoints: unknown field",
        "crate: ShootableCrate.shotCrate: unknown field",
        "enemies/cockroach: EnemyCockroach.moveProgram: step 0 \"move1:2\": \"move\" needs three numbers "
        "x:y:r; "
        "the step idles for 10 units",
        "enemies/cockroach: EnemyCockroach.moveProgram: step 1 \"wiat3\": " + verbs +
            "; the step idles for 10 units",
        "enemies/cockroach: EnemyCockroach.moveProgram: step 2 \"jump\": \"jump\" needs three numbers x:y:r; "
        "the "
        "step idles for 10 units",
        "enemies/cockroach: EnemyCockroach.exceptionZones: item 0 \"1:2:3\": has 3 fields, not seven "
        "(x1:y1:x2:y2:lowest:highest:step); it is skipped",
        "enemies/slug: EnemySlug.moveProgram: step 1 \"goto7\": there is no step 7; it goes to step 0",
        "enemies/slug: EnemySlug.moveProgram: step 0 \"fire90\": steps 0, 1 form a loop that never reaches a "
        "step "
        "that takes time (a move, a jump, a wait of more than 0.02, a step the actor does not know); the "
        "actor goes "
        "round it on every physics step",
        "enemies/scorpion: EnemyScorpion.moveProgram: step 0 \"readytofire\": " + verbs +
            "; the step idles for 10 units",
    };
    std::string expected;
    // Each line gets the file in front and a line break behind, as the tool prints them, so the
    // lists can be compared as one text.
    for (const std::string& line : lines) expected += file + ": " + line + "\n";
    EXPECT_EQ(r.out, expected);
}

TEST(LintCrawlersAndBreeders, TheTestScenesAndTemplatesAreClean) {
    const std::string templates = ZARBO_ASSETS_DIR "/templates/";
    std::vector<std::string> files = {kScenes + "ScorpionFamilyAndBreeders.json", kScenes + "Arena.json"};
    // The names are written out because the debris names do not follow from the kinds: BreederIce
    // leaves ShotObject-iceBreeder, which a change of the first letter would not give.
    for (const char* name : {"EnemyScorpion", "EnemyCockroach", "EnemySlug", "Breeder", "BreederIce",
                             "Squidrin", "ShootableCrate", "CreatureExplosion", "ShotObject-scorpion",
                             "ShotObject-cockroach", "ShotObject-slug", "ShotObject-breeder",
                             "ShotObject-iceBreeder", "ShotObject-squidrin", "ShotObject-crate"})
        files.push_back(templates + name + ".json");
    const ToolRun r = Lint(files);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, ""); // the animators load without a complaint either
}

} // namespace
