/*
 * Overwrites the interval table before the base class starts its sequences, because those read
 * their waiting times from it.
 */
#include "game/spawning/TutorialPickupReplenisher.h"

#include "engine/core/TypeRegistry.h"

namespace game {

ZARBO_COMPONENT(TutorialPickupReplenisher);

void TutorialPickupReplenisher::BeforeFirstFrame() {
    for (size_t list = 0; list < replenishTimes.size(); ++list)
        replenishTimes[list].fill(list == 0 ? 0.0f : tutorialInterval);
    PickupReplenisher::BeforeFirstFrame();
}

} // namespace game
