#pragma once
// A piece of debris that a broken thing throws out, free to fly out of the game plane. Gone after 7 s,
// or sooner once it is 100 units in front of or behind the plane.

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"

namespace engine {
class Random;
class Scene;
} // namespace engine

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

    // How a broken thing throws its debris: up to 2 each way in the plane, carried along the bolt that
    // broke it (a fifth of its x, a twentieth of its y), and 10 to 30 out toward the viewer.
    static engine::Vec3 ThrowVelocity(engine::Random& random, engine::Vec2 bulletVelocity);
    // A piece made from the template in that scene and started at position; nullptr (logged by the
    // creation) without a template, and nothing started when the template carries no ShotObject.
    static engine::SceneObject* Throw(engine::Scene& scene, const engine::AssetRef<engine::Template>& piece,
                                      engine::Vec3 velocity, engine::Vec3 position);

    // Flat debris spins only about the depth axis.
    bool shape2d = false;
    float creationTime = 0.0f;
};

} // namespace game
