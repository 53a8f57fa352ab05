#pragma once
// Drives a geared machine back and forth for ever: four large cogs turning slowly one way, two small
// cogs meshed with them turning twice as fast the other way, and three racks sliding along as the cogs
// turn. Parts left empty are skipped. It runs from the first physics step, with no switch.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mechanisms/CogSweep.h"

namespace engine {
class SoundSource;
}

namespace game {

class CogShifter final : public engine::Component {
public:
    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void Fields(engine::FieldVisitor& v) override;

    const CogSweep& Sweep() const { return sweep_; }

    // Scene data.
    engine::Ref<engine::SceneObject> bigCog, bigCog2, bigCog3, bigCog4;
    engine::Ref<engine::SceneObject> smallCog, smallCog2;
    // Along x against the turning direction, along y, along x with it.
    engine::Ref<engine::SceneObject> linearCog, linearCog2, linearCog3;
    // Its pitch follows the speed.
    engine::Ref<engine::SoundSource> cogMotionSound;
    // The racks' coordinates, in double precision so that the back-and-forth does not drift.
    double linearCogXPosition = 0.0;
    double linearCog2YPosition = 0.0;
    double linearCog3XPosition = 0.0;

private:
    void SlideRacks();

    CogSweep sweep_;
};

} // namespace game
