#pragma once
// A bolt's impact effect: comes forward of the game plane, plays the sound for what was hit and is gone
// after 0.2 s.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SoundSource;
}

namespace game {

class Explosion final : public engine::Component {
public:
    static constexpr float lifetime = 0.2f;

    void BeforeFirstFrame() override;
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::SoundSource> laserBoltImpact;
    engine::Ref<engine::SoundSource> laserBoltImpactOnNothingInteresting;
    // Set by the bolt before the first frame when it hit nothing shootable.
    bool hitNothingInteresting = false;
};

} // namespace game
