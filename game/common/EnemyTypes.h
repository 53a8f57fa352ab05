#pragma once
// Kinds of enemy, as LevelStats names them: each enemy carries its value in `thisEnemyType`, and the
// statistics record counts kills per kind at that index.

#include "engine/core/FieldVisitor.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace game {

enum class EnemyTypes : int {
    bat = 0,
    breeder = 1,
    cockroach = 2,
    enemyRobot = 3,
    dragonfly = 4,
    scorpion = 5,
    fixedGun = 6,
    iceBreeder = 7,
    slug = 8,
    squidrin = 9,
    tracker = 10,
    wasp = 11,
};

inline constexpr std::size_t enemyTypeCount = 12;

} // namespace game

// Scene data may name the values.
template <> struct engine::EnumNames<game::EnemyTypes> {
    static constexpr std::array<std::string_view, game::enemyTypeCount> names{
        "bat",      "breeder",    "cockroach", "enemyRobot", "dragonfly", "scorpion",
        "fixedGun", "iceBreeder", "slug",      "squidrin",   "tracker",   "wasp"};
};
