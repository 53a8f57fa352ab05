#pragma once
// The player's chosen difficulty, stored under the settings key "difficulty" (1 when absent).
// StartScreenController offers these; enemies, pickups and damage scale with them.

namespace game {

enum class DifficultyLevels : int { youngChild = 0, easy = 1, medium = 2, hard = 3 };

} // namespace game
