#include "game/spawning/Pickup.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/common/PickupTypes.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"

#include <cmath>
#include <numbers>

namespace game {

ZARBO_COMPONENT(Pickup);

void Pickup::Fields(engine::FieldVisitor& v) {
    v.Field("pickupType", pickupType);
    v.Field("sceneControl", sceneControl);
    v.Field("scene", scene);
    v.Field("startYPosition", startYPosition);
    v.Field("pickupSound", pickupSound);
}

void Pickup::BeforeFirstFrame() {
    scene = sceneControl ? sceneControl->Find<SceneController>() : nullptr;
    if (!scene)
        engine::Log::Write("QK", "Pickup " + Owner().Path() +
                                     ": sceneControl carries no SceneController, so it cannot be taken");
    startYPosition = GetTransform().Position().y;
    if (pickupType == static_cast<int>(PickupTypes::jewel)) StartSequence(BounceJewels());
}

// Two hops of one unit within a second, then a rest.
engine::Sequence Pickup::BounceJewels() {
    for (;;) {
        co_await engine::WaitSeconds{restBetweenHops};
        float t = 0.0f;
        do {
            PlaceAtHopHeight(std::abs(std::sin(2.0f * std::numbers::pi_v<float> * t)));
            co_await engine::NextFrame{};
            t += GetTime().deltaTime;
        } while (t < 1.0f);
        PlaceAtHopHeight(0.0f);
    }
}

void Pickup::PlaceAtHopHeight(float hopHeight) {
    GetTransform().SetPosition({GetTransform().Position().x, startYPosition + hopHeight, 0.0f});
}

void Pickup::OnTriggerBegin(engine::Collider& other) {
    if (!other.Find<PlayerControl>() || !scene || !scene->AttemptPickup(pickupType)) return;
    if (pickupSound) pickupSound->Play();
    GetWorld().Destroy(&Owner());
}

} // namespace game
