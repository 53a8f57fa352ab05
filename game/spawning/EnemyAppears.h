#pragma once
// The mark where a destroyed enemy is about to come back: it grows and comes toward the camera for a
// second, when the enemy appears at its largest size, then shrinks back and is gone another second later.

#include "engine/core/Component.h"
#include "game/common/AppearancePulse.h"

namespace game {

class EnemyAppears final : public engine::Component {
public:
    static constexpr float initialScale = AppearancePulse::initialScale;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    float startTime = 0.0f;
    float scalingFactor = initialScale;
};

} // namespace game
