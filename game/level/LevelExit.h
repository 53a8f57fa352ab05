#pragma once
// The level's exit, a trigger area: the robot entering it completes the level, through sceneControl or,
// when that is left empty, through the robot's own. The completion hides the robot, so the exit fires
// once.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SoundSource;
}

namespace game {

class SceneController;

class LevelExit final : public engine::Component {
public:
    void OnTriggerBegin(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::SoundSource> teleportSound;
    engine::Ref<SceneController> sceneControl;
};

} // namespace game
