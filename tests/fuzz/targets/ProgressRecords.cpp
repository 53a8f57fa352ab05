// A stored progress record: read as the game reads it (the text and its hash), written back, and then
// the record that a completed run adds its new crystals to.

#include "game/progress/PlayerProgress.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/fuzz/LevelRun.h"

ZARBO_FUZZ_TARGET(data, size) {
    fuzz::Silence();
    const std::string text(fuzz::Text(data, size));
    if (auto record = game::PlayerProgress::FromJsonText(text)) {
        record->EvaluateHash();
        const std::string written = record->ToJsonText();
        const auto again = game::PlayerProgress::FromJsonText(written);
        fuzz::Require(again && again->ToJsonText() == written, "a record written reads back the same");
    }
    engine::SettingsStore store(":memory:");
    store.SetString("PlayerProgress", text);
    fuzz::PlayLevel(store, "Level-2", 5, true);
    fuzz::PlayLevel(store, "Level-2", 7, true);
}
