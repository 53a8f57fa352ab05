// The statistics panel from the game's own template (assets/templates/LevelStats.json): the status line,
// the static render of a level icon and the counting render of the completion screen, and the two
// pop-ups with their timed hides.

#include "game/progress/LevelStats.h"
#include "tests/game/progress/GameRun.h"

#include "engine/audio/SoundSource.h"
#include "engine/data/CreateInstance.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace game;

namespace {

// Fills a record with the defaults for the level, read against an empty throwaway store, then sets
// the status. The unlock price is cleared unless the level is locked, so only locked records keep
// one, such as the 13 crystals of level 4.
LevelStatsToPersist Record(int level, LevelStatuses status) {
    LevelStatsToPersist r;
    r.PopulateWithDefaults(level, engine::SettingsStore(":memory:"));
    r.levelStatus = status;
    if (status != LevelStatuses::locked) r.jewelsToUnlockLevel = 0;
    return r;
}

// An empty scene holding one statistics panel. Nothing is rendered on construction: the test calls
// the static or the dynamic render itself, then lets time pass with Run.
class Panel : public test::GameRun {
public:
    // Null if the template could not be instantiated or holds no LevelStats.
    LevelStats* panel = nullptr;

    explicit Panel(const LevelStatsToPersist& record) {
        world.CreateScene("Level-4");
        engine::SceneObject* o = engine::CreateInstance(*world.ActiveScene(), std::string("LevelStats"));
        panel = o ? o->Find<LevelStats>() : nullptr;
        // The record is in place before any frame or render, so the panel never works from another
        // one.
        if (panel) panel->levelPersistedStats = record;
    }

    std::string TextOf(const engine::Ref<engine::Text>& text) const {
        return text ? text->GetText() : "<none>";
    }
    // Crystal icons now in the row: coloured and grey.
    std::pair<int, int> Jewels() const {
        int colour = 0, grey = 0;
        for (const auto& child : panel->jewelLayoutGroup->Children()) {
            // Inactive children are passed over, since only the icons on show are counted.
            if (!child->ActiveSelf()) continue;
            (child->Name() == "ColourJewel" ? colour : grey) += 1;
        }
        return {colour, grey};
    }
    std::string Counter(const engine::Ref<engine::SceneObject>& counter) const {
        // A counter that was removed and one that was switched off look the same to the player, so
        // both read "gone".
        if (!counter || !counter->ActiveSelf()) return "gone";
        return counter->Find<engine::Text>()->GetText();
    }
};

TEST(LevelStatsStatusLine, TimesDifficultiesAndStatuses) {
    struct Case {
        LevelStatuses status;
        float time;
        int difficulty;
        const char* line;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Seconds are cut off, not rounded: 125.7 gives 02:05 and 59.9 stays 59 secs. The format
    // changes at 60, and minutes may pass two digits, as 6000 gives 100:00. Difficulties 7 and -1
    // read as MEDIUM. The huge time is held at 2147483647 seconds, which is 35791394 minutes and 7
    // seconds.
    const Case cases[] = {
        {LevelStatuses::completed, 125.7f, 2, "Completed on HARD in 02:05"},
        {LevelStatuses::completed, 42.0f, 0, "Completed on EASY in 42 secs"},
        {LevelStatuses::completed, 59.9f, 1, "Completed on MEDIUM in 59 secs"},
        {LevelStatuses::completed, 60.0f, 3, "Completed on EXTREME in 01:00"},
        {LevelStatuses::completed, 3.0f, 7, "Completed on MEDIUM in 03 secs"},
        {LevelStatuses::completed, 6000.0f, -1, "Completed on MEDIUM in 100:00"},
        // Broken times: nothing negative, no overflow.
        {LevelStatuses::completed, -30.0f, 1, "Completed on MEDIUM in 00 secs"},
        {LevelStatuses::completed, nan, 1, "Completed on MEDIUM in 00 secs"},
        {LevelStatuses::completed, 1e30f, 1, "Completed on MEDIUM in 35791394:07"},
        {LevelStatuses::attempted, 0.0f, 1, "Attempted"},
        {LevelStatuses::notAttempted, 0.0f, 1, "Not attempted"},
        {LevelStatuses::locked, 0.0f, 1, "13 crystals to unlock"},
    };
    for (const Case& c : cases) {
        LevelStatsToPersist r = Record(4, c.status);
        r.completionTime = c.time;
        r.difficultyLevelWasPlayedAt = c.difficulty;
        EXPECT_EQ(LevelStats::StatusLine(r), c.line) << c.time << " at " << c.difficulty;
    }
}

TEST(LevelStatsStatic, TheTutorialsNumberNameCategoryAndCrystals) {
    LevelStatsToPersist r = Record(0, LevelStatuses::completed);
    r.jewelsCollected = 1;
    Panel p(r);
    ASSERT_TRUE(p.panel);
    p.panel->PrepareToRenderStatic();
    EXPECT_EQ(p.TextOf(p.panel->levelNumberUI), "T");
    EXPECT_EQ(p.TextOf(p.panel->levelNameUI), "Tutorial");
    EXPECT_EQ(p.TextOf(p.panel->levelCategoryUI), "Transit to mission");
    // Checked without running a frame: the static render puts all icons in place at once. One of
    // the tutorial's two crystals was collected, so one is coloured and one grey.
    EXPECT_EQ(p.Jewels(), std::make_pair(1, 1));
    EXPECT_FALSE(p.panel->padlock->ActiveSelf());
}

// Counters show their counts and go when there is nothing to count; medals only on a completed level.
TEST(LevelStatsStatic, CountersAndMedals) {
    // Both passes use the same counts and medals, so the status alone accounts for the difference
    // in medals.
    for (const LevelStatuses status : {LevelStatuses::completed, LevelStatuses::attempted}) {
        LevelStatsToPersist r = Record(5, status);
        r.enemiesKilled[static_cast<int>(EnemyTypes::bat)] = 2;
        r.enemiesKilled[static_cast<int>(EnemyTypes::wasp)] = 11;
        r.pickupsCollected[static_cast<int>(PickupTypes::ammo)] = 4;
        r.medalsWon = {true, false, true};
        Panel p(r);
        p.panel->PrepareToRenderStatic();
        // Three frames pass before the counters and medals are examined.
        p.Run(0.05);
        EXPECT_EQ(p.Counter(p.panel->enemyStats[0]), "2");
        EXPECT_EQ(p.Counter(p.panel->enemyStats[11]), "11");
        EXPECT_EQ(p.Counter(p.panel->enemyStats[3]), "gone");
        EXPECT_EQ(p.Counter(p.panel->pickupStats[4]), "4");
        EXPECT_EQ(p.Counter(p.panel->pickupStats[0]), "gone");
        const bool completed = status == LevelStatuses::completed;
        EXPECT_EQ(static_cast<bool>(p.panel->medalUI[0]), completed);
        // The reference itself must be empty, so a medal that was not won is removed and not
        // merely hidden.
        EXPECT_FALSE(p.panel->medalUI[1]);
        EXPECT_EQ(static_cast<bool>(p.panel->medalUI[2]), completed);
    }
}

TEST(LevelStatsStatic, ALockedLevelShowsItsPadlockAndPriceAndNoCrystalsOrMedals) {
    LevelStatsToPersist r = Record(4, LevelStatuses::locked);
    // Every medal is marked as won, to show that the locked status overrides the record.
    r.medalsWon = {true, true, true};
    Panel p(r);
    p.panel->PrepareToRenderStatic();
    p.Run(0.05);
    EXPECT_TRUE(p.panel->padlock->ActiveSelf());
    EXPECT_EQ(p.TextOf(p.panel->levelStatusUI), "13 crystals to unlock");
    EXPECT_EQ(p.Jewels(), std::make_pair(0, 0));
    for (const auto& medal : p.panel->medalUI) EXPECT_FALSE(medal);
}

// Edited records: a category that names none, crystal counts past any level's, negative counts.
TEST(LevelStatsStatic, RecordsOutsideTheirRangesShowSafely) {
    struct Case {
        int category, total, collected;
        std::pair<int, int> jewels;
        const char* categoryText;
    };
    // The row holds at most 100 icons: 5000 crystals with 20 collected give 20 coloured and 80
    // grey. A negative count is taken as 0. Collecting 9 of 3 shows all 9 coloured with no grey
    // ones, as the grey count stops at 0. Categories 7 and -1 give an empty text.
    const Case cases[] = {
        {7, 10, 3, {3, 7}, ""},
        {-1, 5000, 20, {20, 80}, ""},
        {2, 1000000, 1000000, {100, 0}, "Arthrorexian machinery "},
        {4, 3, -5, {0, 3}, "Giant cavern"},
        {1, 3, 9, {9, 0}, "Tunnel complex"},
    };
    for (const Case& c : cases) {
        LevelStatsToPersist r = Record(2, LevelStatuses::attempted);
        r.levelCategory = c.category;
        r.totalJewels = c.total;
        r.jewelsCollected = c.collected;
        Panel p(r);
        p.panel->PrepareToRenderStatic();
        EXPECT_EQ(p.TextOf(p.panel->levelCategoryUI), c.categoryText) << c.category;
        EXPECT_EQ(p.Jewels(), c.jewels) << c.total << " " << c.collected;
    }
}

// 3 of 10 crystals light up one at a time, 0.25 s apart with a sound each; each counter counts up by one
// every 0.1 s.
TEST(LevelStatsDynamic, CrystalsLightUpAndCountersCountUp) {
    LevelStatsToPersist r = Record(1, LevelStatuses::completed);
    r.jewelsCollected = 3;
    r.enemiesKilled[static_cast<int>(EnemyTypes::enemyRobot)] = 3;
    r.pickupsCollected[static_cast<int>(PickupTypes::health)] = 1;
    Panel p(r);
    p.panel->PrepareToRenderDynamic();
    // A counter with something to count already stands at 1 when the render returns, before any
    // time has passed.
    EXPECT_EQ(p.Counter(p.panel->enemyStats[3]), "1");
    EXPECT_EQ(p.Counter(p.panel->enemyStats[0]), "gone");
    // The first crystal is lit at once and the others at 0.25 and 0.5 seconds. The fourth entry
    // repeats the third, to show that the lighting stops at the number collected.
    const std::pair<int, int> lit[] = {{1, 9}, {2, 8}, {3, 7}, {3, 7}};
    // Read after each quarter second. The steps at 0.1 and 0.2 seconds bring the robots from 1 to
    // 3 within the first one, and they stay there.
    const char* robots[] = {"3", "3", "3", "3"};
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(p.Jewels(), lit[step]) << "at " << step * 0.25;
        // One sound for each coloured crystal, so the count stops at 3 and the grey ones are
        // silent.
        EXPECT_EQ(p.Started("crystal-appears"), std::min(step + 1, 3)) << "at " << step * 0.25;
        p.Run(0.25);
        EXPECT_EQ(p.Counter(p.panel->enemyStats[3]), robots[step]);
    }
    EXPECT_EQ(p.Counter(p.panel->pickupStats[2]), "1");
    EXPECT_TRUE(p.log.Contains("QK:  max no of a pickup collected is1"));
}

TEST(LevelStatsDynamic, TheCountersPassThroughEveryValue) {
    LevelStatsToPersist r = Record(1, LevelStatuses::completed);
    r.enemiesKilled[static_cast<int>(EnemyTypes::tracker)] = 4;
    Panel p(r);
    p.panel->PrepareToRenderDynamic();
    // The first reading is taken before any time passes. The count of 4 is reached after 0.3
    // seconds and the last two readings show that it goes no higher.
    std::vector<std::string> seen = {p.Counter(p.panel->enemyStats[10])};
    for (int i = 0; i < 5; ++i) {
        p.Run(0.1);
        seen.push_back(p.Counter(p.panel->enemyStats[10]));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4", "4", "4"}));
}

TEST(LevelStatsDynamic, ALockedLevelDoesNotCount) {
    LevelStatsToPersist r = Record(4, LevelStatuses::locked);
    // Crystals and kills are set so that a render which ignored the lock would have something to
    // light up and count.
    r.jewelsCollected = 2;
    r.enemiesKilled[0] = 2;
    Panel p(r);
    p.panel->PrepareToRenderDynamic();
    p.Run(1.0);
    EXPECT_EQ(p.Jewels(), std::make_pair(0, 0));
    EXPECT_EQ(p.Started("crystal-appears"), 0);
    EXPECT_EQ(p.Counter(p.panel->enemyStats[0]), "0") << "the template's text, untouched";
}

// Each pop-up hides itself 5 s after it was first shown; showing it again does not restart the time;
// hiding stops the timed hide, so a later show gets its full 5 s.
TEST(LevelStatsPopUps, TimedHides) {
    Panel p(Record(3, LevelStatuses::locked));
    p.panel->PrepareToRenderStatic();
    p.panel->ShowUnlockMenu();
    p.Run(3.0);
    // The pop-up has been up for 3 seconds. The check comes at 5.1, where it must be gone; had
    // this call restarted the time, it would stay until 8.
    p.panel->ShowUnlockMenu();
    p.Run(2.1);
    EXPECT_FALSE(p.panel->unlockLevelUI->ActiveSelf());

    p.panel->ShowNotEnoughCrystalsToUnlock();
    p.Run(4.0);
    // This one call hides the crystals message as well as the unlock menu, and stops its timed
    // hide.
    p.panel->HideUnlockMenu();
    EXPECT_FALSE(p.panel->notEnoughCrystalsUI->ActiveSelf());
    p.panel->ShowNotEnoughCrystalsToUnlock();
    // Now 4 seconds after the second show and 8 after the first. The first timed hide would have
    // struck 1 second into this run, so a visible message proves that it was stopped.
    p.Run(4.0);
    EXPECT_TRUE(p.panel->notEnoughCrystalsUI->ActiveSelf()) << "the first timed hide was stopped";
    // Reaches 5.1 seconds after the second show, just past its own limit.
    p.Run(1.1);
    EXPECT_FALSE(p.panel->notEnoughCrystalsUI->ActiveSelf());
}

} // namespace
