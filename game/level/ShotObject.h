#pragma once
// A piece of debris that a broken thing throws out, free to fly out of the game plane. Gone after 7 s,
// or sooner once it is 100 units in front of or behind the plane.

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace game {

class ShotObject final : public engine::Component {
public:
    static constexpr float lifetime = 7.0f;
    static constexpr float farFromPlane = 100.0f;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    // Called right after the piece is created.
    void SetVelocityAndPosition(engine::Vec3 velocity, engine::Vec3 position);

    // Flat debris spins only about the depth axis.
    bool shape2d = false;
    float creationTime = 0.0f;
};

} // namespace game
