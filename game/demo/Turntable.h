#pragma once
// Turns its object about the depth axis at a steady rate of game time, so it stands still while the
// game is paused. Positive rates turn counter-clockwise.

#include "engine/core/Component.h"

namespace game {

class Turntable final : public engine::Component {
public:
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    float degreesPerSecond = 30.0f;
};

} // namespace game
