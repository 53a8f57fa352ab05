/*
 * Feeds a guard strings of left and right steering: a change of side adds 5 to its factor, a
 * repeat takes 1 off down to 0, and it trips at 30.
 */
#include "game/enemies/OscillationGuard.h"

#include <gtest/gtest.h>

#include <string>

using game::OscillationGuard;

TEST(OscillationGuard, TurnAboutsBuildUpAndSteadySteeringWearsDown) {
    struct Case {
        const char* steering; // L, R, or - for a physics step without steering
        int factor;
        bool tripped;
    };
    // A fresh guard counts as steering left, so RRR gives 5, 4, 3.
    const Case cases[] = {
        {"LLLL", 0, false},   {"R", 5, false},       {"RRR", 3, false},          {"RLRLR", 25, false},
        {"RLRLRL", 30, true}, {"RLRLRL-", 0, false}, {"RLRLRLLLLLL", 25, false},
    };
    for (const Case& c : cases) {
        OscillationGuard guard;
        for (char s : std::string(c.steering)) {
            if (s == '-')
                guard.Reset();
            else
                guard.Steered(s == 'R');
        }
        EXPECT_EQ(guard.flipflopfactor, c.factor) << c.steering;
        EXPECT_EQ(guard.Tripped(), c.tripped) << c.steering;
    }
}
