#pragma once
// What a carrier does with whatever rides it (bridge pieces, ring pieces, cogs): the rider becomes the
// carrier's child at its own size on screen, so that the carrier's moves carry it, and is set down at the
// top level again only by the carrier it rides. A rider touching two carriers at once is thus never
// dropped by the one it has already left for the other.

#include "engine/core/Vec3.h"

namespace engine {
class SceneObject;
}

namespace game {

class Rider {
public:
    // Made the carrier's child, keeping its world placement, at world scale `size` in x and y (the robot's
    // own size is 1). Boarding the carrier it already rides changes nothing.
    static void Board(engine::SceneObject& rider, engine::SceneObject& carrier,
                      engine::Vec3 size = {1.0f, 1.0f, 1.0f});
    // Set down at the top level with local scale `size`, when `carrier` is the one it rides; true then.
    static bool SetDown(engine::SceneObject& rider, const engine::SceneObject& carrier,
                        engine::Vec3 size = {1.0f, 1.0f, 1.0f});
    static bool Rides(const engine::SceneObject& rider, const engine::SceneObject& carrier);
};

} // namespace game
