/*
 * Builds, hashes, stores and reads back the record of one level's results. LoadLevelStats gives
 * the stored record when its hash fits and otherwise a new one filled with the level's defaults.
 * Saving hashes the record first and then writes it as JSON text, so no field may change between
 * those two steps. Medals and kill counts change in memory alone until SaveLevelStats or
 * PutLevelStats runs.
 */
#include "game/progress/LevelStatsToPersist.h"

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"
#include "game/progress/StoredRecord.h"

#include <charconv>
#include <vector>

namespace game {

namespace {

constexpr std::string_view logTag = "QK";

std::size_t Medal(MedalTypes medal) {
    return static_cast<std::size_t>(medal);
}

// The pieces are views into the text, so they must not outlive it. A text without a hyphen comes
// back whole as one piece, and "Level--1" makes three, the middle one empty.
std::vector<std::string_view> SplitAtHyphens(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t hyphen = text.find('-', from);
        // For the last piece hyphen is npos; npos - from is still longer than what is left, and
        // substr stops at the end of the text.
        pieces.push_back(text.substr(from, hyphen - from));
        if (hyphen == std::string_view::npos) return pieces;
        from = hyphen + 1;
    }
}

// The whole text as a decimal integer, else 0.
int DecimalOrZero(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Both tests count: from_chars stops without an error at the first non-digit, so "7a" would
    // pass as 7, while a number too large for int gives an error.
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

} // namespace

void LevelStatsToPersist::PopulateWithDefaults(int sceneNumber, const engine::SettingsStore& settings) {
    levelNumber = sceneNumber;
    const bool hasDefaults = sceneNumber >= 0 && static_cast<std::size_t>(sceneNumber) < levelCount;
    if (hasDefaults) {
        levelName = defaultLevelName[sceneNumber];
        levelCategory = levelCategories[sceneNumber];
        totalJewels = defaultTotalJewels[sceneNumber];
    } else {
        engine::Log::Write(logTag, "No default values for level " + std::to_string(sceneNumber));
    }
    completionTime = 0;
    jewelsCollected = 0;
    difficultyLevelWasPlayedAt = settings.GetInt("difficulty", 1);
    enemiesKilled.fill(0);
    pickupsCollected.fill(0);
    medalsWon.fill(false);
    if (hasDefaults) jewelsToUnlockLevel = defaultJewelsToUnlockLevel[sceneNumber];
    // Uses the price set just above: levels 0 to 2 cost 0 and start as notAttempted, level 3 costs
    // 12 and starts locked. Without defaults, the price the record already had decides.
    levelStatus = jewelsToUnlockLevel == 0 ? LevelStatuses::notAttempted : LevelStatuses::locked;
    // These two count as won from the start, so they are set after the fill; CountKill takes the
    // pacifist one away.
    medalsWon[Medal(MedalTypes::notAScratch)] = true;
    medalsWon[Medal(MedalTypes::pacifist)] = true;
}

// The hash must not depend on the present value of sha1Hash: it is computed here with the old
// value in place and in ValidHash with the new one.
void LevelStatsToPersist::SetHash() {
    sha1Hash = StoredRecord::Hash(*this);
}

bool LevelStatsToPersist::ValidHash() const {
    return sha1Hash == StoredRecord::Hash(*this);
}

void LevelStatsToPersist::SaveLevelStats(engine::SettingsStore& settings) {
    PutLevelStats(settings);
    settings.Commit();
}

void LevelStatsToPersist::PutLevelStats(engine::SettingsStore& settings) {
    SetHash();
    // The key comes from levelNumber, so a caller has to set the right number before saving.
    settings.SetString("Level-" + std::to_string(levelNumber), ToJsonText());
}

void LevelStatsToPersist::CalculateIfSharpShooterMedalWon() {
    // Single precision on purpose: the boundary cases must come out as the game has always judged them.
    const float misses = static_cast<float>(shotsMissedByPlayer);
    const float fired = static_cast<float>(shotsFiredByPlayer);
    // With 20 shots fired, 7 misses win (17.5 < 20) and 8 do not (20 < 20 fails). Ten shots or
    // fewer never win, and a medal set earlier is cleared when the test fails.
    medalsWon[Medal(MedalTypes::sharpShooter)] = shotsFiredByPlayer > 10 && misses * 2.5f < fired;
}

std::optional<LevelStatsToPersist> LevelStatsToPersist::StoredResult(const engine::SettingsStore& settings,
                                                                     const std::string& key) {
    std::optional<LevelStatsToPersist> stored = FromJsonText(settings.GetString(key));
    if (stored && !stored->ValidHash()) return std::nullopt;
    return stored;
}

LevelStatsToPersist LevelStatsToPersist::LoadLevelStats(const engine::SettingsStore& settings,
                                                        const std::string& activeSceneName,
                                                        const std::string& sceneName) {
    if (auto stored = StoredResult(settings, activeSceneName)) return *stored;
    // Also reached when no record is stored at all, not just when the hash fails.
    engine::Log::Write(logTag, "Level stats didn't validate - duff hash probably");

    const std::optional<int> named = LevelNumberOf(sceneName);
    const int number = named.value_or(0);
    if (named) engine::Log::Write(logTag, "Populating with defaults for level " + std::to_string(number));
    LevelStatsToPersist defaults;
    defaults.PopulateWithDefaults(number, settings);
    return defaults;
}

std::optional<int> LevelStatsToPersist::LevelNumberOf(std::string_view sceneName) {
    const std::vector<std::string_view> pieces = SplitAtHyphens(sceneName);
    if (pieces.size() != 2) return std::nullopt;
    // "Level-7" gives 7 and "Level-" gives 0. The piece before the hyphen is not looked at.
    return DecimalOrZero(pieces[1]);
}

void LevelStatsToPersist::CountKill(int enemyType) {
    if (enemyType < 0 || enemyType >= static_cast<int>(enemyTypeCount)) return;
    enemiesKilled[static_cast<std::size_t>(enemyType)] += 1;
    medalsWon[Medal(MedalTypes::pacifist)] = false;
}

std::string LevelStatsToPersist::ToJsonText() const {
    return engine::ToJsonText(*this);
}

std::optional<LevelStatsToPersist> LevelStatsToPersist::FromJsonText(const std::string& text) {
    return StoredRecord::Read<LevelStatsToPersist>(text, "level statistics record");
}

} // namespace game
