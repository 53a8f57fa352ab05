// A stored level record: read as the game reads it (the text, its hash, the level's load of it) and
// written back; then stored as it is and with its hash made again (the hash is no secret: an edited
// record can carry a good one), for the level controller to compare a completed and a failed run with and
// save over, and for the level-selection screen to show and unlock.

#include "game/progress/LevelStatsToPersist.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/game/level/PlayedLevel.h"

ZARBO_FUZZ_TARGET(data, size) {
    fuzz::Silence();
    const std::string text(fuzz::Text(data, size));
    std::string rehashed = text;
    if (auto record = game::LevelStatsToPersist::FromJsonText(text)) {
        record->ValidHash();
        const std::string written = record->ToJsonText();
        const auto again = game::LevelStatsToPersist::FromJsonText(written);
        fuzz::Require(again && again->ToJsonText() == written, "a record written reads back the same");
        record->SetHash();
        rehashed = record->ToJsonText();
    }
    for (const std::string& stored : {text, rehashed}) {
        for (bool complete : {true, false}) {
            engine::SettingsStore store(":memory:");
            store.SetString("Level-4", stored);
            game::LevelStatsToPersist::LoadLevelStats(store, "Level-4", "Level-4");
            game::test::PlayLevel(store, "Level-4", 3, complete);
        }
    }
    fuzz::FuzzWorld game;
    // The row centred on level 5, which has no scene yet, so that no level loads behind the screen.
    game.store.SetString("PlayerProgress", R"({"jewelsAvailableToUnlockLevels":50,"totalJewelsEver":50,)"
                                           R"("levelSelectionPosition":0.5})");
    game.store.SetString("Level-4", text);
    game.store.SetString("Level-5", rehashed);
    game.VisitLevelSelection({4, 5});
}
