/*
 * Supplies the bat's numbers to RobotDragonfly, which carries the behaviour.
 */
#include "game/enemies/RobotBat.h"

#include "engine/core/TypeRegistry.h"
#include "game/common/EnemyTypes.h"

namespace game {

ZARBO_COMPONENT(RobotBat);

namespace {

// The base class keeps a reference to this object, so it must be static and outlive each bat.
const RobotDragonfly::DragonflyKind& BatKind() {
    static const RobotDragonfly::DragonflyKind kind{
        static_cast<int>(EnemyTypes::bat),
        {{{5, 2.5f, 2.0f, 40.0f, 70.0f},
          {7, 1.5f, 1.4f, 45.0f, 70.0f},
          {8, 1.25f, 1.0f, 50.0f, 75.0f},
          {10, 1.0f, 0.7f, 50.0f, 80.0f}}},
        {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.2f, -2.4f, 0.0f}, {1.2f, -2.4f, 0.0f}, 7.0f, 1.0f, 16.0f},
        135.0f};
    return kind;
}

} // namespace

RobotBat::RobotBat() : RobotDragonfly(BatKind()) {}

} // namespace game
