#pragma once
// A mirror that laser bolts bounce off, turned one degree a time by two switch flags, at most 50 degrees
// either way from where it started. A flag is cleared once read, so each activation is one step; a flag
// set while the mirror is at its limit is simply cleared.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class SwitchableObject;

class Mirror final : public engine::Component {
public:
    static constexpr float maxMirrorDefection = 50.0f;

    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<SwitchableObject> turnClockwise;
    engine::Ref<SwitchableObject> turnAnticlockwise;
    float rotationStep = 1.0f;
    float mirrorStartAngle = 0.0f;

private:
    // Whole steps from the start angle, so that many small turns add up exactly.
    int stepsTurned = 0;

    bool Served(SwitchableObject* flag, int direction);
};

} // namespace game
