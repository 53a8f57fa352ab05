#pragma once
// What camera adjustment zones offer the camera: a shift of the followed aim. The level controller's
// InputControl uses the one on its own object; a level without one follows its aim unchanged.

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace engine {
class Camera;
}

namespace game {

class CameraAdjustHook : public engine::Component {
public:
    virtual void Initialise() = 0;
    // The aim after each zone, in order, has added its adjustment; every zone sees the aim as the zones
    // before it left it.
    virtual engine::Vec3 AdjustAim(engine::Vec3 followedPosition, engine::Vec3 aim,
                                   const engine::Camera& levelCamera) = 0;
};

} // namespace game
