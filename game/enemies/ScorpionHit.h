#pragma once
// The scorpion family's hit state: plays the hit sound, ends the state with "stunFinished" once the stun
// is over (a "stunFinished" left over from an earlier hit is cleared on entry, so it never ends this one
// at once), and clears "respondToHit" when it is left.

#include "game/enemies/EnemyScorpion.h"
#include "game/enemies/HitStateHook.h"

namespace game {

class ScorpionHit final : public HitStateHook<EnemyScorpion> {
public:
    void OnStateExit(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
