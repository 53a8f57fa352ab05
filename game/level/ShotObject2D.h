#pragma once
// A piece of debris that spins only about the depth axis; gone after 10 s.

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace game {

class ShotObject2D final : public engine::Component {
public:
    static constexpr float lifetime = 10.0f;

    void BeforeFirstFrame() override;

    // Called right after the piece is created.
    void SetVelocityAndPosition(engine::Vec3 velocity, engine::Vec3 position);

private:
    engine::Sequence DestroyWhenOld();
};

} // namespace game
