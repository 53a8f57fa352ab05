/*
 * Supplies the wasp's numbers to RobotDragonfly, which carries the behaviour.
 */
#include "game/enemies/RobotWasp.h"

#include "engine/core/TypeRegistry.h"
#include "game/common/EnemyTypes.h"

namespace game {

ZARBO_COMPONENT(RobotWasp);

namespace {

// With a rotation offset of 90, a left-facing wasp's bolt stays unturned when fired at 90,
// straight left.
const RobotDragonfly::DragonflyKind& WaspKind() {
    static const RobotDragonfly::DragonflyKind kind{
        static_cast<int>(EnemyTypes::wasp),
        {{{8, 2.0f, 1.2f, 40.0f, 65.0f},
          {9, 1.3f, 1.0f, 45.0f, 70.0f},
          {10, 0.9f, 0.6f, 50.0f, 75.0f},
          {11, 0.6f, 0.4f, 50.0f, 75.0f}}},
        {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-4.2f, -5.5f, 0.0f}, {4.2f, -5.5f, 0.0f}, 13.0f, 0.3f, 24.0f},
        90.0f};
    return kind;
}

} // namespace

RobotWasp::RobotWasp() : RobotDragonfly(WaspKind()) {}

} // namespace game
