#pragma once
// One level's saved state: whether it is locked, and the best result so far with its statistics. Stored as
// JSON text under "Level-<n>" with a SHA-1 hash of its own text, so that a record edited outside the game
// is noticed and replaced by the level's defaults when the level is played.

#include "game/common/EnemyTypes.h"
#include "game/common/LevelStatuses.h"
#include "game/common/MedalTypes.h"
#include "game/common/PickupTypes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

namespace game {

class LevelStatsToPersist {
public:
    using LevelStatuses = game::LevelStatuses;

    // Index = level number. Entry 11 belongs to no level but keeps the tables at twelve.
    static constexpr std::size_t levelCount = 12;
    static constexpr std::array<std::string_view, levelCount> defaultLevelName = {
        "Tutorial",
        "Rapid tunnel trail",
        "Laser tracker valley",
        "Help from your enemies",
        "An inverted dream",
        "Gear traversal",
        "One way trails",
        "The source",
        "Spiralling",
        "Shards of metal and glass",
        "The burden of understanding",
        "new 2",
    };
    static constexpr std::array<int, levelCount> defaultTotalJewels = {2,  10, 15, 12, 13, 15,
                                                                       12, 13, 10, 12, 20, 99};
    static constexpr std::array<int, levelCount> levelCategories = {0, 1, 3, 1, 4, 2, 1, 2, 1, 4, 2, 0};
    static constexpr std::array<int, levelCount> defaultJewelsToUnlockLevel = {0,  0,  0,  12, 13, 16,
                                                                               12, 13, 10, 14, 16, 10};

    // Persisted, in this order, which is also the order of the members of the stored text.
    float unlockTime = 0;
    int levelNumber = 0;
    int difficultyLevelWasPlayedAt = 0;
    std::string levelName;
    int levelCategory = 0;
    LevelStatuses levelStatus = LevelStatuses::locked;
    float completionTime = 0;
    int totalJewels = 0;
    int jewelsCollected = 0;
    std::array<int, enemyTypeCount> enemiesKilled{};
    std::array<int, pickupTypeCount> pickupsCollected{};
    std::array<bool, medalTypeCount> medalsWon{};
    int shotsFiredByPlayer = 0;
    int shotsMissedByPlayer = 0;
    int jewelsToUnlockLevel = 0;
    std::string sha1Hash;

    template <class V> void Fields(V& v) {
        v.Field("unlockTime", unlockTime);
        v.Field("levelNumber", levelNumber);
        v.Field("difficultyLevelWasPlayedAt", difficultyLevelWasPlayedAt);
        v.Field("levelName", levelName);
        v.Field("levelCategory", levelCategory);
        v.Field("levelStatus", levelStatus);
        v.Field("completionTime", completionTime);
        v.Field("totalJewels", totalJewels);
        v.Field("jewelsCollected", jewelsCollected);
        v.Field("enemiesKilled", enemiesKilled);
        v.Field("pickupsCollected", pickupsCollected);
        v.Field("medalsWon", medalsWon);
        v.Field("shotsFiredByPlayer", shotsFiredByPlayer);
        v.Field("shotsMissedByPlayer", shotsMissedByPlayer);
        v.Field("jewelsToUnlockLevel", jewelsToUnlockLevel);
        v.Field("sha1Hash", sha1Hash);
    }

    // Starts a run of level sceneNumber (0 to 11) from that level's defaults and the current difficulty.
    // Keeps unlockTime, the shot counters and the hash. Outside 0 to 11 there are no defaults: the record
    // keeps its name, category and crystal counts, and a line is logged.
    void PopulateWithDefaults(int sceneNumber, const engine::SettingsStore& settings);

    void SetHash();
    // True when sha1Hash matches what the record holds now (written afresh, so formatting does not count).
    bool ValidHash() const;

    // Hashes the record and stores it under "Level-<levelNumber>", committed.
    void SaveLevelStats(engine::SettingsStore& settings);
    // The same without the commit, for a caller that commits it together with another change.
    void PutLevelStats(engine::SettingsStore& settings);

    void CalculateIfSharpShooterMedalWon();

    // The record stored under `key` when its hash holds; nothing when there is none or it was edited.
    static std::optional<LevelStatsToPersist> StoredResult(const engine::SettingsStore& settings,
                                                           const std::string& key);

    // One more kill of that enemy type, which costs the pacifist medal; a type outside the enemy types
    // counts nothing.
    void CountKill(int enemyType);

    // The record stored under the active scene's name when its hash holds, else the defaults of the level
    // that sceneName ("Level-<n>") names. From the selection screen the active scene holds no record, so
    // that gives the defaults.
    static LevelStatsToPersist LoadLevelStats(const engine::SettingsStore& settings,
                                              const std::string& activeSceneName,
                                              const std::string& sceneName);

    // The level number a scene name gives when it splits at "-" into exactly two pieces: the second read
    // as a decimal integer, 0 when it does not read. Nothing for any other number of pieces.
    static std::optional<int> LevelNumberOf(std::string_view sceneName);

    std::string ToJsonText() const;
    // The record a stored text holds, without checking its hash; nothing for an empty text, and nothing
    // with a logged reason for a text that is not such a record.
    static std::optional<LevelStatsToPersist> FromJsonText(const std::string& text);
};

} // namespace game
