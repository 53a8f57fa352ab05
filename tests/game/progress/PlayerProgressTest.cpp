/*
 * Checks the player's progress record: saving makes its hash, stores the record as JSON text in
 * the settings and logs that text. Reading gives a record or nothing, and judging the hash is a
 * separate step that the caller has to take. The tests that save each use their own in-memory
 * store.
 */
#include "game/progress/PlayerProgress.h"

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <regex>
#include <string>

using engine::LogCapture;
using engine::SettingsStore;
using game::PlayerProgress;
using Json = nlohmann::ordered_json;

namespace {

TEST(PlayerProgress, SavingAFreshRecordStoresZerosWithAValidHashAndLogsTheText) {
    SettingsStore settings(":memory:");
    PlayerProgress progress;
    // Set up before the save, so that the line with the full stored text is caught.
    LogCapture log;
    progress.SaveProgress(settings);

    const std::string text = settings.GetString("PlayerProgress");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"QK: " + text});
    const Json stored = Json::parse(text);
    std::vector<std::string> names;
    for (const auto& [name, value] : stored.items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"jewelsAvailableToUnlockLevels", "totalJewelsEver",
                                               "levelSelectionPosition", "sha1Hash"}));
    EXPECT_EQ(stored["jewelsAvailableToUnlockLevels"], 0);
    EXPECT_EQ(stored["totalJewelsEver"], 0);
    EXPECT_EQ(stored["levelSelectionPosition"], 0.0);
    EXPECT_TRUE(std::regex_match(progress.sha1Hash, std::regex("([0-9A-F]{2}-){19}[0-9A-F]{2}")));

    const std::optional<PlayerProgress> back = PlayerProgress::FromJsonText(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->EvaluateHash());
}

TEST(PlayerProgress, RoundTripsExactlyAndDetectsEdits) {
    SettingsStore settings(":memory:");
    PlayerProgress progress;
    progress.jewelsAvailableToUnlockLevels = 7;
    progress.totalJewelsEver = 31;
    progress.levelSelectionPosition = 0.7f;
    progress.SaveProgress(settings);
    const std::string text = settings.GetString("PlayerProgress");

    std::optional<PlayerProgress> back = PlayerProgress::FromJsonText(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->EvaluateHash());
    EXPECT_EQ(back->jewelsAvailableToUnlockLevels, 7);
    EXPECT_EQ(back->totalJewelsEver, 31);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->levelSelectionPosition), std::bit_cast<std::uint32_t>(0.7f));
    // Writing the record again gives the same text, hash included, so reading loses nothing that
    // is stored.
    EXPECT_EQ(back->ToJsonText(), text);

    Json edited = Json::parse(text);
    edited["jewelsAvailableToUnlockLevels"] = 70;
    // The edited text still reads as a record with 70 jewels; only EvaluateHash shows that the
    // hash was made for 7. Code that skips it would take the edited count.
    back = PlayerProgress::FromJsonText(edited.dump());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->jewelsAvailableToUnlockLevels, 70);
    EXPECT_FALSE(back->EvaluateHash());
}

TEST(PlayerProgress, ReadsNothingFromAnEmptyTextAndSaysWhyForABadOne) {
    EXPECT_FALSE(PlayerProgress::FromJsonText(""));
    // Capture starts after the empty text has been read, so the single line expected below belongs
    // to the cut-off record alone.
    LogCapture log;
    EXPECT_FALSE(PlayerProgress::FromJsonText("{\"totalJewelsEver\": "));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "QK: Stored progress record is not a JSON object: {\"totalJewelsEver\": "});
}

} // namespace
