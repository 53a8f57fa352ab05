#pragma once
// Keeps its object over a target at the end of every frame, at its own depth.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class FollowCam final : public engine::Component {
public:
    void LateFrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::SceneObject> target;
};

} // namespace game
