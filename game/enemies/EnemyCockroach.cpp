/*
 * Turns a scorpion into a cockroach at start-up by overwriting its values. The base start-up has
 * to run first, so that the difficulty row and the fixed values below it are the ones that stand.
 */
#include "game/enemies/EnemyCockroach.h"

#include "engine/core/TypeRegistry.h"
#include "game/spawning/HostDifficulty.h"

#include <array>

namespace game {

ZARBO_COMPONENT(EnemyCockroach);

namespace {
// youngChild, easy, medium, hard.
constexpr std::array<EnemyScorpion::DifficultyRow, 4> kDifficulty{
    {{6, 2.0f, 50.0f}, {8, 1.2f, 55.0f}, {10, 0.75f, 60.0f}, {12, 0.5f, 70.0f}}};
} // namespace

void EnemyCockroach::BeforeFirstFrame() {
    EnemyScorpion::BeforeFirstFrame();
    ApplyDifficulty(HostDifficulty::Pick(kDifficulty, DifficultyLevel()));
    groundProxity = 1.5f;
    // The flipped scale, muzzle and aim focus mirror the unflipped ones: only x changes sign.
    scaleWhenNotFlipped = {0.75f, 0.75f, 0.75f};
    scaleWhenFlipped = {-0.75f, 0.75f, 0.75f};
    enemyScale = {0.75f, 0.75f, 1.0f};
    recoilWhenHit = 30.0f;
    positionOfMuzzel = {-2.4f, 0.6f, 0.0f};
    positionOfMuzzelWhenFlipped = {2.4f, 0.6f, 0.0f};
    aimWidth = 80.0f;
    aimFocus = {-1.0f, 0.0f};
    aimFocusWhenFlipped = {1.0f, 0.0f};
}

} // namespace game
