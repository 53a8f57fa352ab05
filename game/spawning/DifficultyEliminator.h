#pragma once
// Removes, when the level is created, the objects the level designer listed as absent at the run's
// difficulty level. They go before any object's first frame, so nothing that registers what it finds
// then (the enemy host, the pickups, the collider switch) sees them.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class DifficultyEliminator final : public engine::Component {
public:
    using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

    void OnCreate() override;
    void Fields(engine::FieldVisitor& v) override;

    // Scene data: what must not exist at each level. An object absent at two levels is in both lists.
    ObjectList notInYoungChild;
    ObjectList notInEasy;
    ObjectList notInMedium;
    ObjectList notInHard;

private:
    const ObjectList* ListFor(int difficulty) const;
};

} // namespace game
