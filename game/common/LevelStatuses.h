#pragma once
// Where a level stands for the player, as LevelStatsToPersist names it; stored in its record as the
// integer value.

#include "engine/core/FieldVisitor.h"

#include <array>
#include <string_view>

namespace game {

enum class LevelStatuses : int { locked = 0, notAttempted = 1, attempted = 2, completed = 3 };

} // namespace game

// Scene data may name the values.
template <> struct engine::EnumNames<game::LevelStatuses> {
    static constexpr std::array<std::string_view, 4> names{"locked", "notAttempted", "attempted",
                                                           "completed"};
};
