// A stored level record: read as the game reads it (the text, its hash, the level's load of it), written
// back, and then the stored result that a completed and a failed run are compared with and saved over.

#include "game/progress/LevelStatsToPersist.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/fuzz/LevelRun.h"

ZARBO_FUZZ_TARGET(data, size) {
    fuzz::Silence();
    const std::string text(fuzz::Text(data, size));
    if (auto record = game::LevelStatsToPersist::FromJsonText(text)) {
        record->ValidHash();
        const std::string written = record->ToJsonText();
        const auto again = game::LevelStatsToPersist::FromJsonText(written);
        fuzz::Require(again && again->ToJsonText() == written, "a record written reads back the same");
    }
    for (bool complete : {true, false}) {
        engine::SettingsStore store(":memory:");
        store.SetString("Level-4", text);
        game::LevelStatsToPersist::LoadLevelStats(store, "Level-4", "Level-4");
        fuzz::PlayLevel(store, "Level-4", 3, complete);
    }
}
