#pragma once
// The slug's block state: it lasts blockDuration after entry, or after the last shot that bounced off
// (each sets "unblockTime" afresh), then "unblock" ends it. An "unblock" left over from an earlier block
// is cleared on entry, so it never ends this one at once.

#include "engine/animation/StateHook.h"

namespace game {

class UnblockSlug final : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void Fields(engine::FieldVisitor& v) override;

    float blockDuration = 2.5f;
};

} // namespace game
