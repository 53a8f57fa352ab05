/*
 * Takes the item out of the level once the level controller grants it to a touching robot, and
 * makes crystals hop until then. BeforeFirstFrame resolves the controller and the rest height,
 * which the trigger handler and the hop sequence then use for the rest of the item's life. A check
 * registered during static initialization compares the crystals of a level scene with the total
 * its statistics record expects.
 */
#include "game/spawning/Pickup.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Collider.h"
#include "game/common/PickupTypes.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/progress/LevelStatsToPersist.h"

#include <cmath>
#include <numbers>

namespace game {

ZARBO_COMPONENT(Pickup);

namespace {
// A level scene ("Level-3", one of the levels the statistics record knows) holds as many crystals as its
// record counts on, or the player can never collect them all, or collects more than the record holds.
[[maybe_unused]] const bool kCrystalsChecked = engine::TextCheckRegistry::Instance().AddSceneCheck(
    [](const engine::Scene& scene, const std::string& name,
       const engine::TextCheckRegistry::SceneReport& report) {
        constexpr std::string_view prefix = "Level-";
        if (!name.starts_with(prefix)) return;
        const std::string number = name.substr(prefix.size());
        // The number is compared as text, so "Level-03" or "Level-3b" matches no level, leaves -1
        // here and is not checked.
        int level = -1;
        // The record's last entry belongs to no level.
        for (int n = 0; n + 1 < static_cast<int>(LevelStatsToPersist::levelCount); ++n)
            if (number == std::to_string(n)) level = n;
        if (level < 0) return;
        int crystals = 0;
        scene.ForEachObject([&](engine::SceneObject& object) {
            for (const auto& component : object.Components())
                if (auto* pickup = dynamic_cast<const Pickup*>(component.get());
                    pickup && pickup->pickupType == static_cast<int>(PickupTypes::jewel))
                    ++crystals;
        });
        const int expected = LevelStatsToPersist::defaultTotalJewels[static_cast<std::size_t>(level)];
        if (crystals != expected)
            report({}, "crystals: the scene holds " + std::to_string(crystals) +
                           " (pickups of type 5, jewel), but the record of level " + std::to_string(level) +
                           " counts " + std::to_string(expected) +
                           " (LevelStatsToPersist.defaultTotalJewels)");
    });
} // namespace

void Pickup::Fields(engine::FieldVisitor& v) {
    v.EnumField<PickupTypes>("pickupType", pickupType);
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
    // Read before the sequence starts, because hop heights are measured from it. A crystal moved
    // vertically later is put back by its next hop.
    startYPosition = GetTransform().Position().y;
    if (pickupType == static_cast<int>(PickupTypes::jewel)) StartSequence(BounceJewels());
}

// Two hops of one unit within a second, then a rest.
engine::Sequence Pickup::BounceJewels() {
    for (;;) {
        co_await engine::WaitSeconds{restBetweenHops};
        float t = 0.0f;
        do {
            // The absolute sine peaks twice: t = 0.25 and 0.75 give height 1, t = 0.5 gives 0.
            PlaceAtHopHeight(std::abs(std::sin(2.0f * std::numbers::pi_v<float> * t)));
            co_await engine::NextFrame{};
            t += GetTime().deltaTime;
        } while (t < 1.0f);
        // The loop ends without placing the frame that reaches t = 1, so the last height drawn may
        // still be above the ground.
        PlaceAtHopHeight(0.0f);
    }
}

// Sets the height from the start position instead of adding to the current one, so hops cannot
// drift. It also puts z at 0.
void Pickup::PlaceAtHopHeight(float hopHeight) {
    GetTransform().SetPosition({GetTransform().Position().x, startYPosition + hopHeight, 0.0f});
}

void Pickup::OnTriggerBegin(engine::Collider& other) {
    // AttemptPickup stands last because it asks the controller to grant the item; a touch by
    // anything but the robot must not get that far.
    if (!other.Find<PlayerControl>() || !scene || !scene->AttemptPickup(pickupType)) return;
    if (pickupSound) pickupSound->Play();
    GetWorld().Destroy(&Owner());
}

} // namespace game
