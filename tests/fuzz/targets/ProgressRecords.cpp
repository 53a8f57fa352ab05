// A stored progress record: read as the game reads it (the text and its hash) and written back; then
// the record that completed runs add their new crystals to, and that the level-selection screen shows
// and spends on unlocking levels.

#include "game/progress/PlayerProgress.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/game/level/PlayedLevel.h"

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
    game::test::PlayLevel(store, "Level-2", 5, true);
    game::test::PlayLevel(store, "Level-2", 7, true);

    fuzz::FuzzWorld game;
    game.store.SetString("PlayerProgress", text);
    game.VisitLevelSelection({3, 4, 9});
}
