#pragma once
// Kinds of pickup, as Pickup names them; the statistics record counts pickups per kind at that index.
// A jewel is what the player sees as a crystal.

#include "engine/core/FieldVisitor.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace game {

enum class PickupTypes : int { magnet = 0, speed = 1, health = 2, superjump = 3, ammo = 4, jewel = 5 };

inline constexpr std::size_t pickupTypeCount = 6;

} // namespace game

// Scene data may name the values.
template <> struct engine::EnumNames<game::PickupTypes> {
    static constexpr std::array<std::string_view, game::pickupTypeCount> names{"magnet",    "speed", "health",
                                                                               "superjump", "ammo",  "jewel"};
};
