#pragma once
// The game's first scene: it opens the start screen at once.

#include "engine/core/Component.h"

namespace game {

class Preload final : public engine::Component {
public:
    static constexpr const char* startScreen = "StartScreen";

    void BeforeFirstFrame() override;
};

} // namespace game
