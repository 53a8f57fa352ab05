#pragma once
// Where a level stands for the player, as LevelStatsToPersist names it; stored in its record as the
// integer value.

namespace game {

enum class LevelStatuses : int { locked = 0, notAttempted = 1, attempted = 2, completed = 3 };

} // namespace game
