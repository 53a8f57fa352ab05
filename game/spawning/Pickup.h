#pragma once
// A magnet, speed, health, superjump, ammunition or crystal item waiting in the level. The robot takes it
// by touching it, if the level controller grants it; otherwise it stays for a later touch. Crystals hop
// twice after every 7 s of rest.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SoundSource;
}

namespace game {

class SceneController;

class Pickup final : public engine::Component {
public:
    static constexpr float restBetweenHops = 7.0f;

    void BeforeFirstFrame() override;
    void OnTriggerBegin(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& v) override;

    int pickupType = 0;
    // The object that carries the level's SceneController.
    engine::Ref<engine::SceneObject> sceneControl;
    engine::Ref<SceneController> scene;
    float startYPosition = 0.0f;
    engine::Ref<engine::SoundSource> pickupSound;

private:
    engine::Sequence BounceJewels();
    void PlaceAtHopHeight(float hopHeight);
};

} // namespace game
