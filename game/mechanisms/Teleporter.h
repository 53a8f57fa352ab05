#pragma once
// One of a linked pair of trigger areas: the robot or a shootable thing that enters it comes out of the
// other one two seconds later with the velocity it went in with. A crate waits out of the level meanwhile;
// the robot waits hidden at the far end, so the camera is already there. Both ends rest after a use.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {
class SoundSource;
}

namespace game {

class Teleporter final : public engine::Component {
public:
    static constexpr float transitTime = 2.0f;
    static constexpr engine::Vec2 parkedAt{-999.0f, -999.0f};

    void BeforeFirstFrame() override;
    void OnTriggerBegin(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<Teleporter> otherTeleporter;
    float timeWhenTeleportNextActive = 0.0f;
    float teleportTimeout = 5.0f;
    engine::Ref<engine::SoundSource> teleportSound;

private:
    engine::Sequence Teleport(engine::Ref<engine::SceneObject> traveller);
    void PlaySound();
};

} // namespace game
