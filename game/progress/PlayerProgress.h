#pragma once
// The player's crystals (to spend on unlocking levels, and gathered over all time) and where the
// level-selection view was last scrolled to. Stored as JSON text under "PlayerProgress" with a SHA-1 hash
// of its own text. A player without a stored record has no crystals.

#include <optional>
#include <string>

namespace engine {
class SettingsStore;
}

namespace game {

class PlayerProgress {
public:
    // Persisted, in this order, which is also the order of the members of the stored text.
    int jewelsAvailableToUnlockLevels = 0;
    int totalJewelsEver = 0;
    float levelSelectionPosition = 0;
    std::string sha1Hash;

    template <class V> void Fields(V& v) {
        v.Field("jewelsAvailableToUnlockLevels", jewelsAvailableToUnlockLevels);
        v.Field("totalJewelsEver", totalJewelsEver);
        v.Field("levelSelectionPosition", levelSelectionPosition);
        v.Field("sha1Hash", sha1Hash);
    }

    void SetHash();
    // True when sha1Hash matches what the record holds now.
    bool EvaluateHash() const;

    // Hashes the record, stores it under "PlayerProgress", commits, and logs the text read back.
    void SaveProgress(engine::SettingsStore& settings);

    std::string ToJsonText() const;
    // The record a stored text holds, without checking its hash; nothing for an empty text, and nothing
    // with a logged reason for a text that is not such a record.
    static std::optional<PlayerProgress> FromJsonText(const std::string& text);
};

} // namespace game
