#pragma once
// Lets off a flame from its template every cycleLength seconds, half a unit along the launcher's own up
// and turned with it. The first flame comes one cycle after the start; each flame ends itself.

#include "engine/core/Component.h"
#include "engine/data/Template.h"

namespace game {

class FireLauncher final : public engine::Component {
public:
    static constexpr float defaultCycleLength = 10.0f;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    engine::AssetRef<engine::Template> flameThrower;
    float cycleLength = defaultCycleLength;
    float nextFlameAt = 0.0f;

private:
    void LaunchFlame();
};

} // namespace game
