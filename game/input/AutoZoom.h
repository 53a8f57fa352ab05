#pragma once
// Automatic zoom for a level: presence zones, each with the share of the screen the robot should fill
// in it. Sits on the level controller's object beside InputControl, whose camera step asks, each physics
// step, which zone the robot has just entered and takes that zone's zoom. A zone is reported once, in
// the step the robot enters it, so the player can still zoom by hand inside it.

#include "engine/core/Component.h"
#include "game/input/PresenceZone.h"

#include <string>
#include <vector>

namespace game {

class InputControl;

class AutoZoom final : public engine::Component {
public:
    // What an unknown zone asks for; the camera clamps it into its limits (the closest zoom).
    static constexpr float noZoneCameraZ = 30.0f;

    void Fields(engine::FieldVisitor& v) override;

    // Reads the zones and works out their zooms; needs the InputControl beside it with its zoom limits.
    void Initialise();
    // The zooms again, for a new screen size, once initialised; the zones stay.
    void ReflectNewScreenSituation();
    // The zone the point has just entered (the first in list order that contains it), else -1: also -1
    // while it stays in the zone it was last found in.
    int PresenceZoneThatObjectIsIn(engine::Vec2 objectToTest);
    float TargetCameraZPositionForPresenceZone(int presenceZone) const;

    std::vector<std::string> presenceZoneStringList;
    std::vector<float> targetPlayerProportionOfScreenList;
    std::vector<PresenceZone> presenceZoneList;
    std::vector<float> targetCameraZPositions;
    int zoneObjectIsAlreadyIn = -1;

private:
    void FindTargetCameraZPositions();

    bool initialised_ = false;
};

} // namespace game
