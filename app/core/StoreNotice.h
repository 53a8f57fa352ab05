#pragma once
// What the player is told when the settings store could not use its file and keeps everything in memory:
// this session's progress and settings will not be kept. Nothing when the store saves to its file, or
// was asked to keep to memory (a screenshot, a recording, a played input file).

#include "engine/data/SettingsStore.h"

#include <string>

namespace app {

class StoreNotice {
public:
    // How long the notice stays on screen after the start, in seconds.
    static constexpr double kSeconds = 10.0;

    // The notice's text; empty when there is nothing to tell.
    static std::string Text(const engine::SettingsStore& store);
};

} // namespace app
