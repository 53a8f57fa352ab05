#pragma once
// A door that swings 90 degrees open while all of its switches are on (also when it has none) and swings
// shut otherwise. It follows the switches at every step, so switching back mid-swing swings it back.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class SoundSource;
}

namespace game {

class SwitchableObject;

class DoorController final : public engine::Component {
public:
    static constexpr float doorOpeningTime = 0.75f;

    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void Fields(engine::FieldVisitor& v) override;

    bool clockwiseNotAnticlockwise = false;
    std::vector<engine::Ref<SwitchableObject>> switchables;
    engine::Ref<engine::SoundSource> moving;
    float startAngle = 0.0f;
    float finishAngle = 0.0f;
    float rotationalVelocity = 0.0f;

private:
    bool AllSwitchesOn() const;
    void SnapTo(float angle);
    void SwingToward(float current, float target);
    void PlayMoving();
    void StopMoving();
};

} // namespace game
