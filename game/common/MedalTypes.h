#pragma once
// The medals a run can win, as LevelStats names them; the statistics record holds one flag per medal at
// that index.

#include <cstddef>

namespace game {

enum class MedalTypes : int { pacifist = 0, sharpShooter = 1, notAScratch = 2 };

inline constexpr std::size_t medalTypeCount = 3;

} // namespace game
