#pragma once
// Drives a geared machine of one large cog and seven small ones back and forth for ever, with no racks:
// the first small cog and every other one after it turn twice as fast as the large cog the other way,
// the second and every other one after it twice as fast the same way. Parts left empty are skipped.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mechanisms/CogSweep.h"

namespace engine {
class SoundSource;
}

namespace game {

class CogShifterLevel10 final : public engine::Component {
public:
    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void Fields(engine::FieldVisitor& v) override;

    const CogSweep& Sweep() const { return sweep_; }

    // Scene data.
    engine::Ref<engine::SceneObject> bigCog;
    engine::Ref<engine::SceneObject> smallCog1, smallCog2, smallCog3, smallCog4, smallCog5, smallCog6,
        smallCog7;
    // Its pitch follows the speed.
    engine::Ref<engine::SoundSource> cogMotionSound;

private:
    CogSweep sweep_;
};

} // namespace game
