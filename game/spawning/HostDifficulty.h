#pragma once
// The difficulty level an enemy learns before its first frame from the enemy host (the EnemyReplenisher
// on its parent), and the row of an enemy's difficulty table that the level picks.

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {
class Component;
}

namespace game {

class HostDifficulty {
public:
    // The host's level. An enemy that is not a child of the host is logged with its place and plays at
    // the host's default level.
    static int Of(const engine::Component& enemy);

    // The row of youngChild to hard; any other value plays as medium.
    template <class Row> static const Row& Pick(const std::array<Row, 4>& rows, int level) {
        return rows[level >= 0 && level < 4 ? static_cast<std::size_t>(level) : otherLevelsRow];
    }

private:
    static constexpr std::size_t otherLevelsRow = 2;
};

} // namespace game
