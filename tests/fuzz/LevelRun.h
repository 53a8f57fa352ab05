#pragma once
// One run of a level through the level controller's own paths, in a scene built in code: the level
// starts from what the store holds, crystals are picked up, and the run is completed and saved from
// the completion screen, or failed (which saves an attempt). For the stored-record targets.

#include "engine/data/SettingsStore.h"

#include <string>

namespace fuzz {

void PlayLevel(engine::SettingsStore& store, const std::string& scene, int crystals, bool complete);

} // namespace fuzz
