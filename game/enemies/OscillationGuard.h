#pragma once
// An enemy that keeps overshooting its move destination steers back and forth; each turn-about builds up
// flipflopfactor, steady steering wears it down, and past 25 the move step makes the enemy destroy itself.

#include <algorithm>

namespace game {

struct OscillationGuard {
    static constexpr int limit = 25;

    // Every steering call, with the way it steered.
    void Steered(bool right) {
        if (right != lastDirectionWasRight)
            flipflopfactor += 5;
        else
            flipflopfactor = std::clamp(flipflopfactor - 1, 0, 50);
        lastDirectionWasRight = right;
    }
    // A physics step in which the enemy did not steer at all.
    void Reset() { flipflopfactor = 0; }
    bool Tripped() const { return flipflopfactor > limit; }

    int flipflopfactor = 0;
    bool lastDirectionWasRight = false;

    template <class V> void Fields(V& v) {
        v.Field("flipflopfactor", flipflopfactor);
        v.Field("lastDirectionWasRight", lastDirectionWasRight);
    }
};

} // namespace game
