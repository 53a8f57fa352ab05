#pragma once
// The tutorial's pickup replenisher: every kind but crystals comes back after 8 s, at every difficulty.

#include "game/spawning/PickupReplenisher.h"

namespace game {

class TutorialPickupReplenisher final : public PickupReplenisher {
public:
    static constexpr float tutorialInterval = 8.0f;

    void BeforeFirstFrame() override;
};

} // namespace game
