#pragma once
// The level's exit, a trigger area: the robot entering it completes the level. The completion hides the
// robot, so the exit fires once.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class SceneController;

class LevelExit final : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::AudioSource> teleportSound;
    engine::Ref<SceneController> sceneControl;
};

} // namespace game
