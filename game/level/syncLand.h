#pragma once
// Robot animation hook: once the landing state has begun, the request to get ready for it is spent.

#include "engine/animation/StateHook.h"

namespace game {

class syncLand final : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
