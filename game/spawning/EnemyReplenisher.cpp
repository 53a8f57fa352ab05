#include "game/spawning/EnemyReplenisher.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/TextCheckRegistry.h"
#include "game/common/DifficultyLevels.h"
#include "game/spawning/FixedGun.h"
#include "game/spawning/Squidrin.h"

namespace game {

ZARBO_COMPONENT(EnemyReplenisher);

namespace {
// Every enemy component carries its kind in thisEnemyType. Squidrins neither learn the difficulty nor are
// rebuilt, so they may stand anywhere.
bool IsHostedEnemy(engine::Component& component) {
    if (dynamic_cast<const Squidrin*>(&component)) return false;
    engine::Json fields;
    engine::JsonFieldWriter writer(fields);
    writer.OnlyField("thisEnemyType");
    component.Fields(writer);
    return fields.contains("thisEnemyType");
}

bool IsHost(const engine::SceneObject* object) {
    return object && object->Find<EnemyReplenisher>();
}

// An enemy is a direct child of the host; a fixed gun sits on a mount that is.
bool UnderHost(const engine::Component& enemy) {
    const engine::SceneObject* object = &enemy.Owner();
    if (!dynamic_cast<const FixedGun*>(&enemy)) return IsHost(object->Parent());
    for (; object; object = object->Parent())
        if (IsHost(object->Parent())) return true;
    return false;
}

[[maybe_unused]] const bool kPlacesChecked = engine::TextCheckRegistry::Instance().AddSceneCheck(
    [](const engine::Scene& scene, const std::string&, const engine::TextCheckRegistry::SceneReport& report) {
        scene.ForEachObject([&](engine::SceneObject& object) {
            for (const auto& component : object.Components()) {
                if (!IsHostedEnemy(*component) || UnderHost(*component)) continue;
                const bool gun = dynamic_cast<const FixedGun*>(component.get()) != nullptr;
                report(object.Path() + ": " + std::string(component->TypeName()),
                       std::string(gun ? "its mount is not a direct child" : "not a direct child") +
                           " of the enemy host (the object with the EnemyReplenisher); it gets no difficulty "
                           "level and is never rebuilt");
            }
        });
    });
} // namespace

void EnemyReplenisher::Fields(engine::FieldVisitor& v) {
    v.EnumField<DifficultyLevels>("currentDifficultyLevel", currentDifficultyLevel);
}

void EnemyReplenisher::OnCreate() {
    currentDifficultyLevel = GetWorld().Settings().GetInt("difficulty", defaultDifficultyLevel);
}

} // namespace game
