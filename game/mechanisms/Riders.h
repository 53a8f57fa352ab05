#pragma once
// Riding what moves by placement: the robot and the scorpion family are made children of the platform,
// cog or rack that carries them, so that its moves and turns take them along with their own velocity
// kept, at their own size on screen (a scorpion-family rider at its enemyScale, facing the way it faced).
// Setting the same parent again changes nothing. A rider touching two carriers is let go only by the one
// that carries it, so leaving one never drops it off the other.

#include "engine/core/Vec3.h"

namespace engine {
class SceneObject;
}

namespace game {

class Riders {
public:
    // The robot or a scorpion-family enemy.
    static bool IsRider(const engine::SceneObject& object);
    static bool Carries(const engine::SceneObject& carrier, const engine::SceneObject& rider);
    // Made the carrier's child at the size it keeps.
    static void Carry(engine::SceneObject& carrier, engine::SceneObject& rider);
    // Set down at the top level at that size, when the carrier carries it; false when it does not. A rider
    // on its way out for its own sake goes as it is.
    static bool SetDown(const engine::SceneObject& carrier, engine::SceneObject& rider);
    // Every rider among the carrier's children.
    static void SetDownAll(engine::SceneObject& carrier);

private:
    // The robot its own 1, a scorpion-family enemy its enemyScale, facing as it faces now.
    static engine::Vec3 Size(const engine::SceneObject& rider);
};

} // namespace game
