/*
 * Runs the checker over program and exception zone texts for several actor kinds and compares what
 * it reports with the expected wording. Check takes the kind, the program and the zones, and
 * returns problems that carry the text's field name, an index and a message. The first tests cover
 * single steps and zone items; the loop test covers how steps follow one another, including
 * through a zone's target. The messages also state what the actor does with a bad text, so the
 * tests pin both the diagnosis and that fallback.
 */
#include "game/enemies/ProgramChecker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::ProgramActorKind;
using game::ProgramChecker;
using game::ProgramProblem;

namespace {

// Flattens the problems to plain strings, so one comparison covers their number, order and exact
// wording.
std::vector<std::string> Described(const std::vector<ProgramProblem>& problems) {
    std::vector<std::string> lines;
    for (const ProgramProblem& p : problems) lines.push_back(p.field + " " + p.Describe());
    return lines;
}

} // namespace

TEST(ProgramChecker, SoundTextsAndEmptyTextsHaveNoProblems) {
    struct Case {
        ProgramActorKind kind;
        const char* program;
        const char* zones;
    };
    // Limits that still pass: in the first case the second zone item starts with a space, which
    // number reading ignores, and its target 6 is the last of seven steps, counted from 0. Text
    // behind destruct is ignored. The zarboAutoRobot case shows that this kind's zone text is not
    // examined, since "ignored:text" would otherwise lack five fields. An entirely empty program
    // passes, unlike an empty step between commas.
    const Case cases[] = {
        {ProgramActorKind::enemyRobot, "move1:2:3,wait2.5,jump4:5:1,fire90,goto0,speed5,destruct",
         "10:-5:20:5:2:3:0, 0:0:1:1:0:0:6"},
        {ProgramActorKind::enemyScorpion, "move 1 : 2 :3,fire-45", ""},
        {ProgramActorKind::robotDragonfly, "move1:2:3,readytofire,wait1,fire30,goto0,destructanything", ""},
        {ProgramActorKind::zarboAutoRobot, "jumpright1:2:3,jump1:2:3,move0:0:1,speed15,goto2",
         "ignored:text"},
        {ProgramActorKind::robotTracker, "", ""},
        {ProgramActorKind::enemyScorpion, "left0:0:5,right0:0:5", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Described(ProgramChecker::Check(c.kind, c.program, c.zones)), std::vector<std::string>{})
            << c.program;
}

TEST(ProgramChecker, ReportsEachBadStepWithItsIndexAndText) {
    // Two fallbacks differ here. A step without a usable verb or without enough numbers idles for
    // 10 units, while a step with an unreadable number keeps its verb and takes 0, or step 0 for a
    // goto. The gotos back to step 0 add no loop problem, because that step idles and so lasts.
    const auto problems = ProgramChecker::Check(
        ProgramActorKind::enemyRobot, "wiat3,move1:2, wait2,,waitx,move1:y:3,gotox,goto9,fire9o", "");
    EXPECT_EQ(
        Described(problems),
        (std::vector<std::string>{
            "moveProgram step 0 \"wiat3\": not a verb of this actor (move, fire, wait, jump, goto, speed, "
            "destruct); the step idles for 10 units",
            "moveProgram step 1 \"move1:2\": \"move\" needs three numbers x:y:r; the step idles for 10 units",
            "moveProgram step 2 \" wait2\": begins with white space, which is not trimmed; the step idles "
            "for 10 units",
            "moveProgram step 3 \"\": empty step; the step idles for 10 units",
            "moveProgram step 4 \"waitx\": \"x\" does not read as a number; it counts as 0",
            "moveProgram step 5 \"move1:y:3\": y \"y\" does not read as a number; it counts as 0",
            "moveProgram step 6 \"gotox\": \"x\" does not read as a whole number; it goes to step 0",
            "moveProgram step 7 \"goto9\": there is no step 9; it goes to step 0",
            "moveProgram step 8 \"fire9o\": \"9o\" does not read as a number; it counts as 0",
        }));
}

TEST(ProgramChecker, VerbsAreTheActorsOwn) {
    struct Case {
        ProgramActorKind kind;
        const char* step;
        bool known;
    };
    // The same word can be sound for one kind and unknown to another: jump is known to the
    // scorpion kind but not to the dragonfly kind, and readytofire the other way round for the
    // scorpion and the tracker.
    const Case cases[] = {
        {ProgramActorKind::zarboAutoRobot, "fire90", false},
        {ProgramActorKind::zarboAutoRobot, "destruct", false},
        {ProgramActorKind::robotDragonfly, "jump1:2:3", false},
        {ProgramActorKind::robotTracker, "speed3", false},
        {ProgramActorKind::enemyScorpion, "readytofire", false},
        {ProgramActorKind::enemyScorpion, "jump1:2:3", true},
        {ProgramActorKind::robotTracker, "readytofire", true},
    };
    // The lasting wait1 keeps the loop check from adding a problem, so an empty result depends on
    // the verb alone.
    for (const Case& c : cases)
        EXPECT_EQ(ProgramChecker::Check(c.kind, std::string(c.step) + ",wait1", "").empty(), c.known)
            << c.step;
}

TEST(ProgramChecker, ReportsExceptionItemsWithoutSevenFieldsOrWithBadNumbers) {
    // Items count from 0 but fields within an item from 1, so the "a" of item 2 is field 1. The
    // first five fields may have decimals, or at least x1 may, while the sixth must be whole. The
    // closing comma makes a fifth, empty item, which counts as having one field. Item 3 is
    // reported because a program of two steps ends at step 1.
    const auto problems = ProgramChecker::Check(ProgramActorKind::robotDragonfly, "wait1,wait2",
                                                "0:0:1:1:0:1,0:0:1:1:0:1:0:5,a:0:1:1:0:1.5:0,0:0:1:1:0:1:2,");
    EXPECT_EQ(
        Described(problems),
        (std::vector<std::string>{
            "exceptionZones item 0 \"0:0:1:1:0:1\": has 6 fields, not seven "
            "(x1:y1:x2:y2:lowest:highest:step); "
            "it is skipped",
            "exceptionZones item 1 \"0:0:1:1:0:1:0:5\": has 8 fields, not seven; only the first seven count",
            "exceptionZones item 2 \"a:0:1:1:0:1.5:0\": field 1 \"a\" does not read as a number; it counts "
            "as 0",
            "exceptionZones item 2 \"a:0:1:1:0:1.5:0\": field 6 \"1.5\" does not read as a whole number; it "
            "counts as 0",
            "exceptionZones item 3 \"0:0:1:1:0:1:2\": goes to step 2, which the program does not have; it "
            "goes "
            "to step 0",
            "exceptionZones item 4 \"\": has 1 field, not seven (x1:y1:x2:y2:lowest:highest:step); it is "
            "skipped",
        }));
}

// Programs whose steps all end at once go round for ever within a physics step; any lasting step on
// the way breaks the loop. Only loops the program can reach count.
TEST(ProgramChecker, ReportsLoopsThatNeverReachALastingStepAtTheirFirstStep) {
    struct Case {
        ProgramActorKind kind;
        const char* program;
        const char* zones;
        std::vector<std::string> loops; // "step: steps" of each loop reported
    };
    // The counter wraps after the last step, so "speed1,speed2" is a loop even without a goto. In
    // the last case step 0 leads to the jump at step 2; if that jump fails, the actor steps back
    // to step 1, a goto to itself.
    const Case cases[] = {
        {ProgramActorKind::enemyRobot, "goto0", "", {"0: step 0"}},
        {ProgramActorKind::enemyRobot, "speed1,speed2", "", {"0: steps 0, 1"}},
        {ProgramActorKind::enemyScorpion, "fire0,fire90", "", {"0: steps 0, 1"}},
        // A wait of one countdown step ends in the step that loads it.
        {ProgramActorKind::enemyRobot, "wait0.02,goto0", "", {"0: steps 0, 1"}},
        {ProgramActorKind::enemyRobot, "wait0.03,goto0", "", {}},
        {ProgramActorKind::enemyRobot, "move1:2:3,speed5,goto1", "", {"1: steps 1, 2"}},
        {ProgramActorKind::enemyRobot, "destruct,goto0", "", {}},
        // Flying actors load one step a physics step: only gotos chain.
        {ProgramActorKind::robotDragonfly, "fire30,wait0", "", {}},
        {ProgramActorKind::robotTracker, "wait1,goto2,goto1", "", {"1: steps 1, 2"}},
        // Unreachable, then reachable through a zone and through a failed jump's step back.
        {ProgramActorKind::enemyRobot, "wait1,goto0,speed3,goto2", "", {}},
        {ProgramActorKind::enemyRobot, "wait1,goto0,speed3,goto2", "0:0:1:1:0:1:2", {"2: steps 2, 3"}},
        {ProgramActorKind::zarboAutoRobot, "goto2,goto1,jump1:1:1,wait1", "", {"1: step 1"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> loops;
        for (const ProgramProblem& p : ProgramChecker::Check(c.kind, c.program, c.zones)) {
            // Other problems are passed over, so a case lists nothing but its loops. This ties the
            // test to the wording of the message.
            if (p.message.find("a loop that never reaches") == std::string::npos) continue;
            // The message opens with the steps of the loop, so cutting before " form" leaves for
            // example "0: steps 0, 1", whether the verb is singular or plural.
            loops.push_back(std::to_string(p.index) + ": " + p.message.substr(0, p.message.find(" form")));
        }
        EXPECT_EQ(loops, c.loops) << c.program << " " << c.zones;
    }
}

TEST(ProgramChecker, ReportsZoneBoxesWithSwappedCornersAndEmptyStepRanges) {
    // One swapped axis is enough to empty a box: in item 0, x runs from 5 to 1 although y rises
    // from 0 to 4. Equal bounds are valid, so the range 1 to 1 of item 2 and the single point box
    // of item 3 are not reported.
    const auto problems = ProgramChecker::Check(ProgramActorKind::enemyScorpion, "wait1,wait2",
                                                "5:0:1:4:0:1:0,0:0:5:5:1:0:0,0:0:5:5:1:1:0,2:2:2:2:0:1:1");
    EXPECT_EQ(Described(problems),
              (std::vector<std::string>{
                  "exceptionZones item 0 \"5:0:1:4:0:1:0\": the box's first corner (5, 0) is not below and "
                  "left of its second (1, 4), so the box holds no point; the item never applies",
                  "exceptionZones item 1 \"0:0:5:5:1:0:0\": its step range 1 to 0 is empty; the item never "
                  "applies",
              }));
}

// Several component types share one kind and thereby one set of verbs. A type outside these
// families gives no kind, so a caller has to test the result before using it.
TEST(ProgramChecker, ComponentTypesMapToTheirFamilysKind) {
    EXPECT_EQ(game::ProgramProfile::KindOfComponent("EnemySlug"), ProgramActorKind::enemyScorpion);
    EXPECT_EQ(game::ProgramProfile::KindOfComponent("RobotWasp"), ProgramActorKind::robotDragonfly);
    EXPECT_EQ(game::ProgramProfile::KindOfComponent("ZarboAutoRobot"), ProgramActorKind::zarboAutoRobot);
    EXPECT_EQ(game::ProgramProfile::KindOfComponent("RotatePlatform"), std::nullopt);
}
