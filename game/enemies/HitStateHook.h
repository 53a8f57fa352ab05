#pragma once
// The hit state of an enemy that its hits stun: plays the enemy's hit sound when entered and, once the
// stun that the hit set is over, ends the state with "stunFinished". A "stunFinished" left over from an
// earlier hit is cleared on entering, so it never ends this one at once. The enemy type needs
// `robotStunnedUntil` and a `hit` sound source.

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHook.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"

#include <optional>

namespace game {

template <class Enemy> class HitStateHook : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) override {
        animator.ResetTrigger("stunFinished");
        const Enemy* enemy = animator.Find<Enemy>();
        if (!enemy) return;
        exitTime_ = enemy->robotStunnedUntil;
        if (enemy->hit) enemy->hit->Play();
    }
    void OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo&) override {
        if (exitTime_ && animator.GetTime().Now() > *exitTime_) animator.SetTrigger("stunFinished");
    }

protected:
    // When the enemy's stun ends; empty on an animation that carries no such enemy, which then never
    // leaves the state this way.
    std::optional<float> exitTime_;
};

} // namespace game
