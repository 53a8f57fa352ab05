/*
 * Checks the per-level record from its defaults, through hashing and its JSON text, to saving and
 * loading in an in-memory settings store. Saving makes the hash and stores the text under the
 * level's key; loading reads it back and checks the hash. Text that can't be read, or a hash that
 * doesn't match, gives the defaults of the level that the scene name chooses. Many tests start
 * from one played record whose values differ from the defaults, so that a reset or a lost value
 * shows.
 */
#include "game/progress/LevelStatsToPersist.h"

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>

using engine::LogCapture;
using engine::SettingsStore;
using game::LevelStatsToPersist;
using game::LevelStatuses;
using Json = nlohmann::ordered_json;

namespace {

constexpr char duffHashLine[] = "QK: Level stats didn't validate - duff hash probably";

// A record from the middle of a run, with floats whose shortest text is long or unusual.
LevelStatsToPersist PlayedRecord() {
    // The defaults of level 4 come first because they would overwrite the name, status, counts and
    // medals set below. The hash is left unmade, so a caller needs SetHash or SaveLevelStats
    // before ValidHash can pass.
    LevelStatsToPersist r;
    r.PopulateWithDefaults(4, SettingsStore(":memory:"));
    r.unlockTime = 0.1f;
    // One float step above 123.456f, about 0.0000076 more: text cut to 123.456 would read back as
    // the neighbouring float.
    r.completionTime = std::nextafter(123.456f, 1000.0f);
    r.levelName = "An \"inverted\" dream \\ \u00e9t\u00e9";
    r.levelStatus = LevelStatuses::completed;
    r.jewelsCollected = 9;
    r.enemiesKilled = {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 7, 3};
    r.pickupsCollected = {1, 2, 3, 4, 5, 0};
    // The reverse of the default medals {true, false, true}, so a reset shows in each slot.
    r.medalsWon = {false, true, false};
    r.shotsFiredByPlayer = 30;
    r.shotsMissedByPlayer = 4;
    r.jewelsToUnlockLevel = 0;
    return r;
}

// Compares bit patterns because == on floats takes -0.0 and 0.0 as equal, which would hide a lost
// sign.
void ExpectSameBits(float a, float b) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b));
}

// The level indexes the default tables directly, so it must be 0 to 11. The unlock time is zero
// only for records built from new, since PopulateWithDefaults keeps the old one.
void ExpectDefaultsOfLevel(const LevelStatsToPersist& r, int level) {
    EXPECT_EQ(r.levelNumber, level);
    EXPECT_EQ(r.levelName, LevelStatsToPersist::defaultLevelName[level]);
    EXPECT_EQ(r.totalJewels, LevelStatsToPersist::defaultTotalJewels[level]);
    EXPECT_EQ(r.unlockTime, 0.0f);
    EXPECT_EQ(r.jewelsCollected, 0);
}

TEST(LevelStatsToPersistDefaults, SpecimenLevels) {
    struct Case {
        int level;
        const char* name;
        int totalJewels, category, toUnlock;
        LevelStatuses status;
    };
    const Case cases[] = {
        {0, "Tutorial", 2, 0, 0, LevelStatuses::notAttempted},
        {5, "Gear traversal", 15, 2, 16, LevelStatuses::locked},
        {10, "The burden of understanding", 20, 2, 16, LevelStatuses::locked},
        {11, "new 2", 99, 0, 10, LevelStatuses::locked},
    };
    SettingsStore settings(":memory:");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelStatsToPersist r;
        r.PopulateWithDefaults(c.level, settings);
        EXPECT_EQ(r.levelNumber, c.level);
        EXPECT_EQ(r.levelName, c.name);
        EXPECT_EQ(r.totalJewels, c.totalJewels);
        EXPECT_EQ(r.levelCategory, c.category);
        EXPECT_EQ(r.jewelsToUnlockLevel, c.toUnlock);
        EXPECT_EQ(r.levelStatus, c.status);
        EXPECT_EQ(r.difficultyLevelWasPlayedAt, 1);
        EXPECT_EQ(r.completionTime, 0.0f);
        EXPECT_EQ(r.enemiesKilled, (std::array<int, 12>{}));
        EXPECT_EQ(r.pickupsCollected, (std::array<int, 6>{}));
        EXPECT_EQ(r.medalsWon, (std::array<bool, 3>{true, false, true}));
    }
}

TEST(LevelStatsToPersistDefaults, OnlyTheFirstThreeLevelsStartUnlocked) {
    SettingsStore settings(":memory:");
    for (int level = 0; level < 12; ++level) {
        LevelStatsToPersist r;
        r.PopulateWithDefaults(level, settings);
        EXPECT_EQ(r.levelStatus, level <= 2 ? LevelStatuses::notAttempted : LevelStatuses::locked) << level;
    }
}

// PopulateWithDefaults resets the run but not the unlock time, the shots or the hash. The kept
// hash belongs to the values before the reset, so it has to be made again before it can match.
TEST(LevelStatsToPersistDefaults, StartsARunOnALoadedRecordAndKeepsUnlockTimeShotsAndHash) {
    SettingsStore settings(":memory:");
    settings.SetInt("difficulty", 3);
    LevelStatsToPersist r = PlayedRecord();
    r.SetHash();
    const std::string hash = r.sha1Hash;

    r.PopulateWithDefaults(4, settings);

    EXPECT_EQ(r.difficultyLevelWasPlayedAt, 3);
    EXPECT_EQ(r.levelName, "An inverted dream");
    EXPECT_EQ(r.completionTime, 0.0f);
    EXPECT_EQ(r.jewelsCollected, 0);
    EXPECT_EQ(r.enemiesKilled, (std::array<int, 12>{}));
    EXPECT_EQ(r.pickupsCollected, (std::array<int, 6>{}));
    EXPECT_EQ(r.medalsWon, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(r.jewelsToUnlockLevel, 13);
    EXPECT_EQ(r.levelStatus, LevelStatuses::locked);
    EXPECT_EQ(r.unlockTime, 0.1f);
    EXPECT_EQ(r.shotsFiredByPlayer, 30);
    EXPECT_EQ(r.shotsMissedByPlayer, 4);
    EXPECT_EQ(r.sha1Hash, hash);
}

TEST(LevelStatsToPersistDefaults, ALevelWithoutDefaultsIsLoggedNotIndexed) {
    SettingsStore settings(":memory:");
    // One past each end of the default tables, which run from 0 to 11.
    for (int level : {12, -1}) {
        LogCapture log;
        LevelStatsToPersist r;
        r.PopulateWithDefaults(level, settings);
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{"QK: No default values for level " + std::to_string(level)});
        // The number is taken over even without defaults, and the medals are still reset; the name
        // stays empty and 12 is not locked, although levels 3 to 11 are.
        EXPECT_EQ(r.levelNumber, level);
        EXPECT_EQ(r.levelName, "");
        EXPECT_EQ(r.levelStatus, LevelStatuses::notAttempted);
        EXPECT_EQ(r.medalsWon, (std::array<bool, 3>{true, false, true}));
    }
}

TEST(LevelStatsToPersistHash, IsTwentyUpperCaseHexPairsJoinedByHyphens) {
    LevelStatsToPersist fresh;
    LevelStatsToPersist played = PlayedRecord();
    // A SHA-1 digest has 20 bytes: 20 pairs of digits and 19 hyphens make 40 + 19 = 59 characters.
    const std::regex form("([0-9A-F]{2}-){19}[0-9A-F]{2}");
    for (LevelStatsToPersist* r : {&fresh, &played}) {
        r->SetHash();
        EXPECT_EQ(r->sha1Hash.size(), 59u);
        EXPECT_TRUE(std::regex_match(r->sha1Hash, form)) << r->sha1Hash;
        EXPECT_TRUE(r->ValidHash());
    }
    EXPECT_NE(fresh.sha1Hash, played.sha1Hash);
}

TEST(LevelStatsToPersistStore, SavedRecordLoadsInItsSceneUnchanged) {
    SettingsStore settings(":memory:");
    LevelStatsToPersist saved = PlayedRecord();
    saved.unlockTime = std::numeric_limits<float>::denorm_min();
    saved.completionTime = std::numeric_limits<float>::max();
    saved.SaveLevelStats(settings);
    const std::string text = settings.GetString("Level-4");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text, saved.ToJsonText());

    LogCapture log;
    LevelStatsToPersist loaded = LevelStatsToPersist::LoadLevelStats(settings, "Level-4", "Level-4");

    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(loaded.ValidHash());
    EXPECT_EQ(loaded.ToJsonText(), text);
    ExpectSameBits(loaded.unlockTime, saved.unlockTime);
    ExpectSameBits(loaded.completionTime, saved.completionTime);
    EXPECT_EQ(loaded.levelName, saved.levelName);
    EXPECT_EQ(loaded.enemiesKilled, saved.enemiesKilled);
    EXPECT_EQ(loaded.medalsWon, saved.medalsWon);
    loaded.SaveLevelStats(settings);
    EXPECT_EQ(settings.GetString("Level-4"), text);
}

TEST(LevelStatsToPersistStore, AwkwardFloatsReadBackExactly) {
    // 16777217 is 2^24 + 1, which a float can't hold and rounds to 16777216. Also here: the
    // smallest subnormal, the smallest normal and the largest float, a negative zero and the next
    // float above 1.
    const float values[] = {0.1f,   1.0f / 3.0f,     16777217.0f,
                            1e-45f, 1.17549435e-38f, 3.4028235e38f,
                            -0.0f,  1e10f,           std::nextafter(1.0f, 2.0f),
                            2.5e-7f};
    for (float v : values) {
        LevelStatsToPersist r;
        r.unlockTime = v;
        r.completionTime = -v;
        // No hash was made for this record: FromJsonText reads the values without judging it,
        // which is left to ValidHash.
        const std::optional<LevelStatsToPersist> back = LevelStatsToPersist::FromJsonText(r.ToJsonText());
        ASSERT_TRUE(back) << v;
        ExpectSameBits(back->unlockTime, v);
        ExpectSameBits(back->completionTime, -v);
    }
}

TEST(LevelStatsToPersistStore, StoredTextHasThePersistedMembersInOrder) {
    LevelStatsToPersist r = PlayedRecord();
    r.SetHash();
    // The ordered JSON type keeps the members as they stand in the text; the plain one would sort
    // them by name and hide a change of order.
    const Json stored = Json::parse(r.ToJsonText());
    std::vector<std::string> names;
    for (const auto& [name, value] : stored.items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"unlockTime", "levelNumber", "difficultyLevelWasPlayedAt",
                                               "levelName", "levelCategory", "levelStatus", "completionTime",
                                               "totalJewels", "jewelsCollected", "enemiesKilled",
                                               "pickupsCollected", "medalsWon", "shotsFiredByPlayer",
                                               "shotsMissedByPlayer", "jewelsToUnlockLevel", "sha1Hash"}));
    // The status is stored as its number, so renumbering LevelStatuses would change the meaning of
    // records already stored.
    EXPECT_EQ(stored["levelStatus"], 3);
    EXPECT_EQ(stored["medalsWon"], Json::parse("[false, true, false]"));
    EXPECT_EQ(stored["sha1Hash"], r.sha1Hash);
}

// Saves the played record under "Level-4", edits its stored text, and loads it in the level's scene.
class LevelStatsToPersistTamper : public ::testing::Test {
protected:
    void SetUp() override {
        LevelStatsToPersist r = PlayedRecord();
        r.SaveLevelStats(settings);
        stored = Json::parse(settings.GetString("Level-4"));
    }
    LevelStatsToPersist LoadEdited(const std::string& text) {
        settings.SetString("Level-4", text);
        return LevelStatsToPersist::LoadLevelStats(settings, "Level-4", "Level-4");
    }

    SettingsStore settings{":memory:"};
    Json stored;
};

TEST_F(LevelStatsToPersistTamper, AnEditedValueOrHashFallsBackToTheDefaults) {
    std::string hashOtherCase = stored["sha1Hash"];
    // Changing one letter to lower case keeps the same hexadecimal value, so this edit shows that
    // the hash is compared as exact text. A hash of digits alone would have no letter to change,
    // hence the assertion.
    const std::size_t letter = hashOtherCase.find_first_of("ABCDEF");
    ASSERT_NE(letter, std::string::npos);
    hashOtherCase[letter] = static_cast<char>(std::tolower(hashOtherCase[letter]));

    const std::pair<const char*, Json> edits[] = {
        {"jewelsCollected", 10},     {"levelName", "An inverted dream!"},
        {"levelStatus", 2},          {"enemiesKilled", Json::parse("[1,0,2,0,0,0,0,0,0,0,7,4]")},
        {"sha1Hash", hashOtherCase}, {"sha1Hash", ""},
    };
    for (const auto& [member, value] : edits) {
        SCOPED_TRACE(member);
        // A copy, so that only one member differs from the valid record: jewels go from 9 to 10,
        // for example, while the hash still covers 9.
        Json edited = stored;
        edited[member] = value;
        LogCapture log;
        const LevelStatsToPersist loaded = LoadEdited(edited.dump());
        ExpectDefaultsOfLevel(loaded, 4);
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{duffHashLine, "QK: Populating with defaults for level 4"}));
    }
}

// The hash is checked against the values read, not the stored characters, so indentation and other
// spellings of a number do no harm.
TEST_F(LevelStatsToPersistTamper, AnotherLayoutOfTheSameValuesStillPasses) {
    std::string relaid = stored.dump(4);
    // More decimal places for the same float.
    const std::string plain = "\"unlockTime\": " + stored["unlockTime"].dump();
    const std::size_t at = relaid.find(plain);
    ASSERT_NE(at, std::string::npos);
    // The exact decimal value of 0.1f, so it reads back as the same float and the hash still
    // matches.
    relaid.replace(at, plain.size(), "\"unlockTime\": 0.100000001490116119384765625");

    LogCapture log;
    const LevelStatsToPersist loaded = LoadEdited(relaid);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(loaded.jewelsCollected, 9);
    EXPECT_EQ(loaded.unlockTime, 0.1f);
}

// Calls FromJsonText directly because LoadLevelStats would reject these edits by their hash before
// the arrays could be seen.
TEST_F(LevelStatsToPersistTamper, ShortArraysArePaddedAndSurplusEntriesDropped) {
    Json edited = stored;
    edited["enemiesKilled"] = Json::parse("[5, 6]");
    edited["pickupsCollected"] = Json::parse("[1, 2, 3, 4, 5, 6, 7, 8]");
    edited["medalsWon"] = Json::parse("[true]");
    const std::optional<LevelStatsToPersist> r = LevelStatsToPersist::FromJsonText(edited.dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->enemiesKilled, (std::array<int, 12>{5, 6}));
    EXPECT_EQ(r->pickupsCollected, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
    // Missing medals become false, not the true, false, true of PopulateWithDefaults.
    EXPECT_EQ(r->medalsWon, (std::array<bool, 3>{true, false, false}));
}

TEST_F(LevelStatsToPersistTamper, TextThatIsNotARecordIsTreatedLikeABadHash) {
    // Nested too deeply to read (the message used to be made by writing the whole value out, which
    // overflowed the stack), and a number beyond double range.
    const std::string deep = "{\"levelName\": " + std::string(80000, '[') + std::string(80000, ']') + "}";
    // Broken syntax, valid JSON that is no object, a cut-off record, the deep nesting and the huge
    // number must take the same way out: no exception, three log lines, defaults of level 4.
    for (const std::string& text :
         {std::string("not json {"), std::string("[1, 2, 3]"), std::string("{\"levelNumber\": 4"), deep,
          std::string("{\"completionTime\": 1e400}")}) {
        SCOPED_TRACE(text.substr(0, 40));
        LogCapture log;
        const LevelStatsToPersist loaded = LoadEdited(text);
        ExpectDefaultsOfLevel(loaded, 4);
        EXPECT_EQ(log.Lines().size(), 3u);
        EXPECT_TRUE(log.Contains("QK: Stored level statistics record is not a JSON object: "));
        EXPECT_TRUE(log.Contains(duffHashLine));
        EXPECT_TRUE(log.Contains("QK: Populating with defaults for level 4"));
    }
}

TEST(LevelStatsToPersistLoad, SceneNameChoosesTheDefaults) {
    struct Case {
        const char* sceneName;
        int level;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"LevelSelection", 0, {duffHashLine}},
        {"Level-7", 7, {duffHashLine, "QK: Populating with defaults for level 7"}},
        {"Level-x", 0, {duffHashLine, "QK: Populating with defaults for level 0"}},
        {"Level-", 0, {duffHashLine, "QK: Populating with defaults for level 0"}},
        {"Level-1-2", 0, {duffHashLine}},
    };
    SettingsStore settings(":memory:");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneName);
        LogCapture log;
        const LevelStatsToPersist r = LevelStatsToPersist::LoadLevelStats(settings, c.sceneName, c.sceneName);
        // Level 0 can come about in two ways: LevelSelection and Level-1-2 give it without the
        // populating line, Level-x and Level- with it. Only the log tells them apart.
        ExpectDefaultsOfLevel(r, c.level);
        EXPECT_EQ(log.Lines(), c.lines);
    }
}

TEST(LevelStatsToPersistLoad, ReadsUnderTheActiveSceneNotTheGivenName) {
    SettingsStore settings(":memory:");
    LevelStatsToPersist unlocked;
    unlocked.PopulateWithDefaults(3, settings);
    unlocked.unlockTime = 42.5f;
    unlocked.jewelsToUnlockLevel = 0;
    unlocked.levelStatus = LevelStatuses::notAttempted;
    unlocked.SaveLevelStats(settings);

    // The active scene is the key to read and the other name only chooses the defaults, so the
    // record saved under Level-3 is not found and the level looks locked again.
    const LevelStatsToPersist fromSelection =
        LevelStatsToPersist::LoadLevelStats(settings, "LevelSelection", "Level-3");
    ExpectDefaultsOfLevel(fromSelection, 3);
    EXPECT_EQ(fromSelection.levelStatus, LevelStatuses::locked);

    const LevelStatsToPersist inLevel = LevelStatsToPersist::LoadLevelStats(settings, "Level-3", "Level-3");
    EXPECT_EQ(inLevel.unlockTime, 42.5f);
    EXPECT_EQ(inLevel.levelStatus, LevelStatuses::notAttempted);
}

// The medal needs more than 10 shots and misses x 2.5 below the shots: 20 fired with 7 missed
// gives 17.5 and wins, with 8 missed it gives 20, which is not below 20.
TEST(LevelStatsToPersistMedals, SharpShooterNeedsElevenShotsAndFewerThanTwoMissesInFive) {
    struct Case {
        int fired, missed;
        bool won;
    };
    const Case cases[] = {
        {10, 0, false},
        {11, 4, true},
        {11, 5, false},
        {20, 7, true},
        {20, 8, false},
        {0, 0, false},
        // 6710887 x 2.5 rounds up to 16777218 in single precision, so it is not below.
        {16777218, 6710887, false},
    };
    for (const Case& c : cases) {
        LevelStatsToPersist r;
        // The middle slot starts as the opposite of the expected result, so the method has to
        // write it when the medal is lost as well as when it is won; the outer slots must stay.
        r.medalsWon = {true, !c.won, true};
        r.shotsFiredByPlayer = c.fired;
        r.shotsMissedByPlayer = c.missed;
        r.CalculateIfSharpShooterMedalWon();
        EXPECT_EQ(r.medalsWon, (std::array<bool, 3>{true, c.won, true})) << c.fired << " fired, " << c.missed;
    }
}

} // namespace
