#pragma once
// What automatic zoom offers the camera: the presence zone the robot has just entered and the zoom that
// zone wants. The level controller's InputControl asks the one set in its autoZoomController; a level
// without one never zooms by itself.

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace game {

class AutoZoomHook : public engine::Component {
public:
    virtual void Initialise() = 0;
    // A zone number only in the step in which the position enters that zone, else -1.
    virtual int PresenceZoneThatObjectIsIn(engine::Vec2 position) = 0;
    virtual float TargetCameraZPositionForPresenceZone(int zone) = 0;
};

} // namespace game
