#pragma once
// The player's chosen difficulty, stored under the settings key "difficulty" (1 when absent).
// StartScreenController offers these; enemies, pickups and damage scale with them.

#include "engine/core/FieldVisitor.h"

#include <array>
#include <string_view>

namespace game {

enum class DifficultyLevels : int { youngChild = 0, easy = 1, medium = 2, hard = 3 };

} // namespace game

// Scene data may name the values.
template <> struct engine::EnumNames<game::DifficultyLevels> {
    static constexpr std::array<std::string_view, 4> names{"youngChild", "easy", "medium", "hard"};
};
