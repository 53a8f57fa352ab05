// Values in the settings store, one KEY=VALUE a line, typed as zarbo-sim's --pref types them; a value
// "bits:XXXXXXXX" is a float given by its bit pattern, for what an edited file can hold (NaN,
// infinities). Then every scene of the game runs for a second on them, and the level controller, where
// there is one, completes and saves its run.

#include "engine/data/SettingValue.h"
#include "game/level/SceneController.h"
#include "tests/fuzz/FuzzAssets.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorld.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace {
constexpr std::string_view kBits = "bits:";

void Store(std::string_view line, engine::SettingsStore& store) {
    const auto value = engine::SettingValue::Parse(line);
    if (!value) return;
    const std::string* text = std::get_if<std::string>(&value->value);
    uint32_t bits = 0;
    if (text && text->starts_with(kBits) &&
        std::from_chars(text->data() + kBits.size(), text->data() + text->size(), bits, 16).ec == std::errc())
        store.SetFloat(value->key, std::bit_cast<float>(bits));
    else
        value->WriteTo(store);
}
} // namespace

ZARBO_FUZZ_TARGET(data, size) {
    const std::string_view text = fuzz::Text(data, size);
    const fuzz::FuzzAssets& assets = fuzz::FuzzAssets::Get();
    for (const std::string& scene : assets.Scenes()) {
        fuzz::FuzzWorld game;
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find('\n', start), text.size());
            Store(text.substr(start, end - start), game.store);
            start = end + 1;
        }
        fuzz::Require(game.Load(scene) != nullptr, "the game's scene loads");
        game.Run(1.0f);
        if (auto* controller = game.world.FindFirst<game::SceneController>()) {
            controller->LevelComplete();
            controller->SaveResultsAndReturnToLevelSelection();
            game.Run(0.1f);
        }
    }
}
