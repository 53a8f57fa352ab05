#pragma once
// A level's camera adjustment zones, read from their texts in the scene data. The camera step of the
// InputControl beside it adds, each physics step, every zone's shift to the aim in order, so each zone
// sees the aim as the zones before it left it. Logs once a second that it and its zones are alive.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/input/CameraAdjustmentZone.h"

#include <string>
#include <vector>

namespace game {

class InputControl;

class CameraAdjustmentZones final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    // Reads the zones and measures them; needs inputControl with its zoom limits. Without one set in
    // the scene data, the InputControl beside it.
    void Initialise();
    // The zones measured again for a new screen size.
    void ReflectNewScreenSituation();

    engine::Ref<InputControl> inputControl;
    std::vector<std::string> serialisedCameraAdjustZones;
    std::vector<CameraAdjustmentZone> cameraAdjustZones;
    int numberOfCameraAdjustmentZones = 0;

private:
    engine::Sequence AmIStillAlive();

    engine::SequenceHandle aliveSequence_;
};

} // namespace game
