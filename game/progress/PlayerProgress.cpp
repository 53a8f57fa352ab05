/*
 * Writes the player's progress to the settings as hashed JSON text and reads such text back;
 * checking the hash is a separate call, EvaluateHash, left to the caller.
 */
#include "game/progress/PlayerProgress.h"

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"
#include "game/progress/StoredRecord.h"

namespace game {

namespace {
constexpr std::string_view logTag = "QK";
constexpr char storeKey[] = "PlayerProgress";
} // namespace

void PlayerProgress::SetHash() {
    sha1Hash = StoredRecord::Hash(*this);
}

bool PlayerProgress::EvaluateHash() const {
    return sha1Hash == StoredRecord::Hash(*this);
}

void PlayerProgress::SaveProgress(engine::SettingsStore& settings) {
    // Has to come before ToJsonText, which writes sha1Hash out with the other fields.
    SetHash();
    settings.SetString(storeKey, ToJsonText());
    settings.Commit();
    engine::Log::Write(logTag, settings.GetString(storeKey));
}

std::string PlayerProgress::ToJsonText() const {
    return engine::ToJsonText(*this);
}

std::optional<PlayerProgress> PlayerProgress::FromJsonText(const std::string& text) {
    return StoredRecord::Read<PlayerProgress>(text, "progress record");
}

} // namespace game
